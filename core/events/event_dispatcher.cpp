/*
 * Looks kinds up with find, not operator[], so dispatching or counting an unregistered kind adds
 * no empty list to the map.
 */
#include "core/events/event_dispatcher.h"

namespace Zorbel::Events {

void EventDispatcher::DispatchEvent(Message msg) const {
    auto it = m_events.find(msg.Type());
    if (it == m_events.end()) return;
    it->second.Invoke(msg);
}

std::size_t EventDispatcher::ListenerCount(GameEvents type) const {
    auto it = m_events.find(type);
    return it == m_events.end() ? 0 : it->second.ListenerCount();
}

}  // namespace Zorbel::Events
