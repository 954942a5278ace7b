/*
 * Drives states made of actions and transitions, one tick at a time. StateMachine::Tick() first
 * lets the ActionList of the current state advance, then asks the ConditionList of each eligible
 * transition, and moves by Exit() followed by Enter(). Hooks of tasks may stop or restart the
 * machine from within these calls, so generation_ is compared after such calls to see whether the
 * state being worked on is still the current one. Tasks must be attached before Start(), as
 * entering a state runs them at once.
 */
#include "engine/graph/state_machine.h"

namespace engine {

// ---- ActionList ------------------------------------------------------------------------------

void ActionList::Begin() {
    status_ = ActionStatus::Running;
    if (actions.empty()) {
        status_ = ActionStatus::Success;
        return;
    }
    if (mode == ListMode::Sequential) {
        RunFrom(0);
        return;
    }
    for (const auto& action : actions) action->Execute();
    SettleParallel();
}

void ActionList::RunFrom(std::size_t index) {
    // current_ is left on the action that keeps running, which is where Tick() resumes.
    for (current_ = index; current_ < actions.size(); ++current_) {
        const ActionStatus s = actions[current_]->Execute();
        if (s == ActionStatus::Running) return;
        // Anything that neither runs nor succeeded counts as failure, including an action that was
        // interrupted back to Resting.
        if (s != ActionStatus::Success) {
            status_ = ActionStatus::Failure;
            return;
        }
    }
    status_ = ActionStatus::Success;
}

void ActionList::SettleParallel() {
    bool failed = false;
    for (const auto& action : actions) {
        // One running action keeps the whole list running, even after another has failed. With
        // Success, Failure and Running the list waits; when the last one succeeds, the list ends
        // as Failure.
        if (action->IsRunning()) return;
        if (action->Status() != ActionStatus::Success) failed = true;
    }
    status_ = failed ? ActionStatus::Failure : ActionStatus::Success;
}

void ActionList::Tick() {
    if (status_ != ActionStatus::Running) return;
    if (mode == ListMode::Parallel) {
        for (const auto& action : actions) action->Update();
        SettleParallel();
        return;
    }
    ActionTask& action = *actions[current_];
    // Does nothing if the action ended since the last tick; the switch then just picks up its
    // result.
    action.Update();
    switch (action.Status()) {
        case ActionStatus::Running:
            return;
        case ActionStatus::Success:
            // Followers start in the same tick. If action 0 ends here, action 1 is instantaneous
            // and action 2 keeps running, current_ becomes 2, and action 2 gets its first update
            // next tick.
            RunFrom(current_ + 1);
            return;
        default:
            status_ = ActionStatus::Failure;
            return;
    }
}

void ActionList::Interrupt() {
    for (const auto& action : actions) action->Interrupt();
    status_ = ActionStatus::Resting;
}

// ---- ConditionList ---------------------------------------------------------------------------

void ConditionList::Enable() {
    for (const auto& c : conditions) c->Enable();
}

void ConditionList::Disable() {
    for (const auto& c : conditions) c->Disable();
}

bool ConditionList::Check() {
    // Needed for Any, which would otherwise fall out of the loop and answer false for an empty
    // list.
    if (conditions.empty()) return true;
    for (const auto& c : conditions) {
        // Checking uses up a raised flag. Conditions behind the one that settles the answer are
        // not asked and keep theirs for a later check.
        const bool holds = c->Check();
        if (match == ConditionMatch::All && !holds) return false;
        if (match == ConditionMatch::Any && holds) return true;
    }
    return match == ConditionMatch::All;
}

// ---- StateMachine ----------------------------------------------------------------------------

StateMachine::~StateMachine() {
    // Leaving the state calls OnStop() and OnDisable(), so the blackboard, host and other objects
    // in the task context must still exist when the machine is destroyed.
    Stop();
}

FsmState& StateMachine::AddState(std::string name) {
    // Each state has its own allocation, so references returned earlier stay valid when the vector
    // grows.
    states_.push_back(std::make_unique<FsmState>());
    states_.back()->name = std::move(name);
    return *states_.back();
}

std::size_t StateMachine::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i]->name == name) return i;
    return states_.size();
}

// Reaches just the tasks present now; tasks added afterwards have no context until this is called
// again.
void StateMachine::Attach(const TaskContext& context) {
    for (const auto& state : states_) {
        for (const auto& action : state->actions.actions) action->Attach(context);
        for (FsmTransition& t : state->transitions)
            for (const auto& c : t.conditions.conditions) c->Attach(context);
    }
}

std::string_view StateMachine::CurrentStateName() const {
    const FsmState* s = CurrentState();
    return s ? std::string_view(s->name) : std::string_view();
}

void StateMachine::Start() {
    // A bad start index is ignored without a message. With two states, IndexOf() of an unknown
    // name gives 2, and a machine set to start there stays stopped.
    if (running_ || states_.empty() || start_ >= states_.size()) return;
    running_ = true;
    Enter(start_);
}

void StateMachine::Stop() {
    if (!running_) return;
    // Runs while running_ is still true, so CurrentState() still answers inside OnStop() and
    // OnDisable().
    Exit();
    running_ = false;
    ++generation_;
}

void StateMachine::Enter(std::size_t index) {
    current_ = index;
    ++generation_;
    // Remembers this entry's own number. If it is 5 and a hook calls Stop(), the counter becomes
    // 6, and starting again makes it 7, so the mismatch shows even though running_ is true again.
    const std::size_t entered = generation_;
    FsmState& state = *states_[index];
    for (FsmTransition& t : state.transitions) t.conditions.Enable();
    if (generation_ != entered) return;  // a condition's OnEnable stopped the machine
    state.actions.Begin();
}

void StateMachine::Exit() {
    FsmState& state = *states_[current_];
    state.actions.Interrupt();
    for (FsmTransition& t : state.transitions) t.conditions.Disable();
}

void StateMachine::Tick() {
    if (!running_) return;
    const std::size_t ticked = generation_;
    FsmState& state = *states_[current_];
    state.actions.Tick();
    if (!running_ || generation_ != ticked) return;  // an action stopped the machine or changed state
    const ActionStatus result = state.actions.Status();
    const bool finished = state.actions.IsFinished();
    for (FsmTransition& t : state.transitions) {
        switch (t.mode) {
            case TransitionMode::EveryTick:
                break;
            case TransitionMode::OnSuccess:
                // The mode is tested before the conditions, so an event raised while the actions
                // still run is kept until the list finishes and the conditions are checked.
                if (result != ActionStatus::Success) continue;
                break;
            case TransitionMode::OnFailure:
                if (result != ActionStatus::Failure) continue;
                break;
            case TransitionMode::OnFinish:
                if (!finished) continue;
                break;
        }
        if (!t.conditions.Check()) continue;
        if (!running_ || generation_ != ticked) return;
        const std::size_t target = t.target;
        Exit();
        if (!running_ || generation_ != ticked) return;  // an OnStop or OnDisable already moved on
        Enter(target);
        return;
    }
}

template <class F>
void StateMachine::ForEachCurrentCondition(F&& f) {
    if (!running_) return;
    const std::size_t seen = generation_;
    // Every condition of the current state is told, whatever the mode of its transition. No
    // transition is taken here; that is left to the next Tick().
    for (FsmTransition& t : states_[current_]->transitions) {
        for (const auto& c : t.conditions.conditions) {
            f(*c);
            if (!running_ || generation_ != seen) return;
        }
    }
}

void StateMachine::SendEvent(std::string_view name) {
    ForEachCurrentCondition([&](ConditionTask& c) { c.NotifyEvent(name); });
}

void StateMachine::NotifyTriggerEnter(SceneObject& other) {
    ForEachCurrentCondition([&](ConditionTask& c) { c.NotifyTriggerEnter(other); });
}

void StateMachine::NotifyTriggerExit(SceneObject& other) {
    ForEachCurrentCondition([&](ConditionTask& c) { c.NotifyTriggerExit(other); });
}

}  // namespace engine
