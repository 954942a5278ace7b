#pragma once
// `StateManager<T>`: a state machine over the defined values of an enumeration T, one `State` per
// value, each with enter and exit actions and routine slots.
//
// A change of state runs, in this order: the old state's OnExit, the stop of its slots, the new
// state's OnEnter, the start of its slots, then OnChanged with the new value. Writing the value
// whose state is current does nothing; writing an undefined value logs an error and is ignored.
// Entering a null state logs an error and keeps the current one.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "kit/routines/routine_manager.h"
#include "kit/utility/enum_values.h"

template <engine::NamedEnum T>
class StateManager {
  public:
    class State {
      public:
        explicit State(T s) : state(s) {}

        T state;
        engine::Event<> OnEnter;
        engine::Event<> OnExit;
        std::vector<std::shared_ptr<RoutineManager::Item>> routineItems;

        void StartRoutines() {
            const auto snapshot = routineItems;  // a started routine may change the list
            for (const auto& item : snapshot) item->Start();
        }
        void StopRoutines() {
            const auto snapshot = routineItems;
            for (const auto& item : snapshot) item->Stop();
        }

        // Adds a slot holding the routine as given (not wrapped in the step runner), with no host,
        // started whenever the state is entered.
        friend State& operator+(State& s, SlotRoutine routine) {
            s.routineItems.push_back(
                std::make_shared<RoutineManager::Item>(std::move(routine), true, nullptr));
            return s;
        }
        // Stops and removes the slot holding this routine.
        friend State& operator-(State& s, const SlotRoutine& routine) {
            for (auto it = s.routineItems.begin(); it != s.routineItems.end(); ++it) {
                if ((*it)->value() == routine) {
                    const std::shared_ptr<RoutineManager::Item> item = *it;
                    s.routineItems.erase(it);
                    item->Stop();
                    break;
                }
            }
            return s;
        }
    };

    static_assert(std::size(engine::EnumNames<T>::entries) >= 1,
                  "Enum provided to Initialize must have at least 1 visible definition");

    // A machine with one state per defined value, in value order, and no current state.
    static StateManager CreateNew() {
        StateManager m;
        for (T v : Utility::DefinedValues<T>()) m.values_.emplace(v, std::make_unique<State>(v));
        return m;
    }

    T value() const { return _value; }
    void SetValue(T v) {
        auto it = values_.find(v);
        if (it == values_.end()) {
            engine::LogError("StateManager: {} is not a defined value; the state is not changed",
                             static_cast<long long>(v));
            return;
        }
        if (it->second.get() == _state) return;
        _value = v;
        SetState(it->second.get());
    }

    State* state() const { return _state; }
    void SetState(State* next) {
        if (!next) {
            engine::LogError(
                "Attempting to enter null state. Ensure state has been constructed before assigning it to a "
                "StateManager.");
            return;
        }
        if (next == _state) {
            engine::LogInfo("Not performing redundant state change.");
            return;
        }
        if (State* previous = _state) {
            previous->OnExit.Invoke();
            previous->StopRoutines();
        }
        _state = next;
        next->OnEnter.Invoke();
        next->StartRoutines();
        OnChanged.Invoke(_value);
    }

    // The state of each defined value; attach actions through it (values().at(v)->OnEnter).
    const std::map<T, std::unique_ptr<State>>& values() const { return values_; }

    std::string displayedStateName;
    engine::Event<T> OnChanged;

  private:
    StateManager() = default;

    T _value{};
    std::map<T, std::unique_ptr<State>> values_;
    State* _state = nullptr;
};
