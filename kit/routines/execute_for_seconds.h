#pragma once
// `ExecuteForSeconds`: an engine wait object that calls `_apply` with its progress (0 to 1) each
// time the engine polls it (at the yield, then once a frame) and goes on counting scaled time
// until `_duration` has passed: `_apply` receives 0 first and 1 last.
//
//   co_await ExecuteForSeconds(0.25f, [&](float t) { group.SetAlpha(t); });

#include <functional>

#include "engine/routine/routine.h"

class ExecuteForSeconds : public engine::WaitObject {
  public:
    ExecuteForSeconds(float duration, std::function<void(float)> apply);

    void Reset() { _timer = 0.0f; }
    bool keepWaiting() override;

  private:
    std::function<void(float)> _apply;
    float _timer = 0.0f;
    float _duration = 0.0f;
};
