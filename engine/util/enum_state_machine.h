#pragma once
// `EnumStateMachine<E>`: states keyed by an enumeration, each with start, update and stop
// actions (any may be empty).
//
//     engine::EnumStateMachine<States> machine;
//     machine.AddState(States::Select, [&] { select.OnStart(); }, [&] { select.OnUpdate(); },
//                      [&] { select.OnStop(); });
//     machine.SetState(States::Select);   // runs Select's start
//     machine.Update();                   // runs Select's update
//
// There is no current state before the first `SetState`. A set runs the old state's stop, then
// makes the new state current and runs its start; setting the current state again stops and
// starts it again. Setting a state that was never added is refused (logged) and changes nothing.
// Actions may set another state or add states: each action is copied before it runs.

#include <functional>
#include <map>
#include <optional>
#include <type_traits>

#include "engine/core/log.h"

namespace engine {

template <class E>
requires std::is_enum_v<E>
class EnumStateMachine {
  public:
    using Action = std::function<void()>;

    // Adds the state, or replaces its actions when it exists.
    void AddState(E state, Action start, Action update, Action stop) {
        states_[state] = State{std::move(start), std::move(update), std::move(stop)};
    }

    bool HasState(E state) const { return states_.contains(state); }

    void SetState(E state) {
        if (!states_.contains(state)) {
            LogError("EnumStateMachine: state {} was never added; the state stays as it was",
                     static_cast<long long>(state));
            return;
        }
        if (current_) Run(states_.at(*current_).stop);
        current_ = state;
        Run(states_.at(state).start);
    }

    std::optional<E> CurrentState() const { return current_; }

    // Runs the current state's update; nothing before the first set.
    void Update() {
        if (current_) Run(states_.at(*current_).update);
    }

  private:
    struct State {
        Action start;
        Action update;
        Action stop;
    };

    static void Run(const Action& action) {
        if (!action) return;
        Action copy = action;
        copy();
    }

    std::map<E, State> states_;
    std::optional<E> current_;
};

}  // namespace engine
