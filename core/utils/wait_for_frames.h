#pragma once
// `WaitForFrames(n)`: counts down once per poll and lets the routine go on once the count has run
// out, so n frames pass (the first poll is at the yield); 0 or less goes on at the first poll.

#include "engine/routine/routine.h"

namespace Zorbel::Utils {

class WaitForFrames : public engine::WaitObject {
  public:
    explicit WaitForFrames(int frames) : m_frames(frames) {}
    bool keepWaiting() override {
        if (m_frames <= 0) return false;
        --m_frames;
        return true;
    }

  private:
    int m_frames;
};

}  // namespace Zorbel::Utils
