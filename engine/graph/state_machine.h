#pragma once
// `StateMachine`: the graph runtime. States hold an action list and ordered transitions.
//
// - Entering a state enables the conditions of its transitions, then executes its action list;
//   instantaneous actions chain within the same call. A sequential list stops at the first failure
//   (the state finishes with failure); a parallel list finishes when every action has, with
//   failure when any failed; a state without actions finishes at once, with success.
// - Tick(): update the running actions (and advance the list past actions that ended since the
//   last tick), then take the first transition that holds: an every-tick transition when its
//   conditions hold, an on-finish transition when the list finished (with the result it asks for)
//   and its conditions hold. At most one transition per tick; the new state's transitions are
//   first checked on the next tick.
// - Leaving a state interrupts its running actions, then disables its conditions.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graph/graph_task.h"

namespace engine {

enum class ListMode { Sequential = 0, Parallel = 1 };

// The actions of one state.
class ActionList {
  public:
    ListMode mode = ListMode::Sequential;
    std::vector<std::unique_ptr<ActionTask>> actions;

    void Begin();
    void Tick();
    void Interrupt();

    // Resting before Begin and after Interrupt, running, then success or failure.
    ActionStatus Status() const { return status_; }
    bool IsFinished() const { return status_ == ActionStatus::Success || status_ == ActionStatus::Failure; }

  private:
    // Executes the actions of a sequential list from `index` until one keeps running or fails.
    void RunFrom(std::size_t index);
    void SettleParallel();

    std::size_t current_ = 0;
    ActionStatus status_ = ActionStatus::Resting;
};

enum class ConditionMatch { All = 0, Any = 1 };

// The conditions of one transition. An empty list holds.
class ConditionList {
  public:
    ConditionMatch match = ConditionMatch::All;
    std::vector<std::unique_ptr<ConditionTask>> conditions;

    void Enable();
    void Disable();
    // All: every condition holds (checked in order, stopping at the first that does not); Any: one
    // does (stopping at the first that does).
    bool Check();
};

enum class TransitionMode { EveryTick = 0, OnSuccess = 1, OnFailure = 2, OnFinish = 3 };

struct FsmTransition {
    ConditionList conditions;
    std::size_t target = 0;
    TransitionMode mode = TransitionMode::EveryTick;
};

struct FsmState {
    std::string name;
    ActionList actions;
    std::vector<FsmTransition> transitions;
};

class StateMachine {
  public:
    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;
    ~StateMachine();

    // Building. States keep their address; the first state added is the start state unless set.
    FsmState& AddState(std::string name);
    std::size_t StateCount() const { return states_.size(); }
    FsmState& StateAt(std::size_t index) { return *states_[index]; }
    // The index of the state with that name, or StateCount() when there is none.
    std::size_t IndexOf(std::string_view name) const;
    void SetStartState(std::size_t index) { start_ = index; }

    // Gives every task the context it runs against.
    void Attach(const TaskContext& context);

    void Start();
    void Tick();
    void Stop();
    bool IsRunning() const { return running_; }

    // The state being run, or null when stopped.
    const FsmState* CurrentState() const { return running_ ? states_[current_].get() : nullptr; }
    std::string_view CurrentStateName() const;

    // Forwarded to the enabled conditions of the current state.
    void SendEvent(std::string_view name);
    void NotifyTriggerEnter(SceneObject& other);
    void NotifyTriggerExit(SceneObject& other);

  private:
    void Enter(std::size_t index);
    void Exit();
    template <class F>
    void ForEachCurrentCondition(F&& f);

    std::vector<std::unique_ptr<FsmState>> states_;
    std::size_t start_ = 0;
    std::size_t current_ = 0;
    // Counts state entries and stops, so a tick notices when a task changed the state under it.
    std::size_t generation_ = 0;
    bool running_ = false;
};

}  // namespace engine
