#pragma once
// `WaitForGameEvent`: a wait object that keeps a routine waiting until one game event kind is
// dispatched after the wait was made.

#include "core/events/game_events.h"
#include "engine/core/lifetime.h"
#include "engine/routine/routine.h"

namespace Zorbel::Utils {

class WaitForGameEvent : public engine::WaitObject, public engine::Lifetime {
  public:
    // Registers on the bus at once.
    explicit WaitForGameEvent(Events::GameEvents eventToWaitFor);
    // Removes its registration when it goes away before the kind arrived (a stopped routine), so
    // the bus never holds a dead owner.
    ~WaitForGameEvent() override;
    WaitForGameEvent(const WaitForGameEvent&) = delete;
    WaitForGameEvent& operator=(const WaitForGameEvent&) = delete;

    bool keepWaiting() override { return !m_hasReceivedEvent; }
    bool HasRecievedEvent() const { return m_hasReceivedEvent; }

  private:
    void OnEvent(Events::Message msg);

    bool m_hasReceivedEvent = false;
    Events::GameEvents m_eventToWaitFor;
};

}  // namespace Zorbel::Utils
