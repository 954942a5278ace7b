/*
 * Listens for one event kind from construction until the first delivery, then unsubscribes and
 * sets the flag that the poll reads.
 */
#include "core/utils/wait_for_game_event.h"

#include "core/globals.h"

namespace Zorbel::Utils {

WaitForGameEvent::WaitForGameEvent(Events::GameEvents eventToWaitFor) : m_eventToWaitFor(eventToWaitFor) {
    Globals::EventDispatcher().AddListener(m_eventToWaitFor, this, &WaitForGameEvent::OnEvent);
}

WaitForGameEvent::~WaitForGameEvent() {
    // After a delivery OnEvent has already removed the listener.
    if (!m_hasReceivedEvent)
        Globals::EventDispatcher().RemoveListener(m_eventToWaitFor, this, &WaitForGameEvent::OnEvent);
}

void WaitForGameEvent::OnEvent(Events::Message) {
    Globals::EventDispatcher().RemoveListener(m_eventToWaitFor, this, &WaitForGameEvent::OnEvent);
    m_hasReceivedEvent = true;
}

}  // namespace Zorbel::Utils
