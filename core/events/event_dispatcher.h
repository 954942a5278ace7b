#pragma once
// `EventDispatcher`: the game event bus. One listener list per kind, made on the first
// registration and never removed; dispatch is synchronous, in registration order, over the list as
// it stood when the dispatch began (see engine::Event for the listener rules).

#include <map>

#include "core/events/game_events.h"
#include "engine/core/event.h"

namespace Zorbel::Events {

class EventDispatcher {
  public:
    // The listener list of one kind.
    class BaseEvent : public engine::Event<Message> {};

    // Appends the (owner, handler) listener to the kind's list, making the list if it has none.
    template <class Owner>
    void AddListener(GameEvents type, Owner* owner, void (Owner::*handler)(Message)) {
        m_events[type].AddListener(owner, handler);
    }

    // Removes every registration of (owner, handler) from the kind's list, if it has one.
    template <class Owner>
    void RemoveListener(GameEvents type, Owner* owner, void (Owner::*handler)(Message)) {
        auto it = m_events.find(type);
        if (it != m_events.end()) it->second.RemoveListener(owner, handler);
    }

    // Calls every listener of the message's kind before returning; a kind without a list is ignored.
    void DispatchEvent(Message msg) const;

    // Whether the kind has a list (made by a first registration).
    bool HasList(GameEvents type) const { return m_events.count(type) != 0; }
    std::size_t ListenerCount(GameEvents type) const;

  private:
    // Node-based, so a list stays where it is while a handler registers for another kind.
    std::map<GameEvents, BaseEvent> m_events;
};

}  // namespace Zorbel::Events
