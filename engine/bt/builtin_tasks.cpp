/*
 * Implements the leaf tasks that wait, compare, set a variable and listen for an event, and
 * registers them with the composites and decorators. Parameters maps JSON names to members,
 * Validate checks that two values fit in type before the tree is accepted, and OnUpdate gives the
 * answer on a tick. The wait keeps its start time between ticks, and the event conditional keeps a
 * latch.
 */
#include "engine/bt/builtin_tasks.h"

#include "engine/bt/behavior_tree.h"
#include "engine/bt/composites.h"
#include "engine/bt/decorators.h"
#include "engine/graph/builtin_tasks.h"

namespace engine {

void BtWait::Parameters(TaskParams<BtWait>& p) {
    p.In("waitTime", &BtWait::waitTime);
}

// The wait time is read again on each tick. Entered at 10.0 with waitTime 1.5, the task succeeds
// on the first tick whose time reaches 11.5, less the tolerance.
TaskStatus BtWait::OnUpdate() {
    return Time() - startedAt_ + kWaitTolerance >= waitTime.Value() ? TaskStatus::Success
                                                                    : TaskStatus::Running;
}

void BtCompareSharedVariable::Parameters(TaskParams<BtCompareSharedVariable>& p) {
    p.In("variable", &BtCompareSharedVariable::variable).In("compareTo", &BtCompareSharedVariable::compareTo);
}

bool BtCompareSharedVariable::Validate(std::string& error) {
    return compareTo.ConformTo(variable.Value(), error);
}

TaskStatus BtCompareSharedVariable::OnUpdate() {
    return variable.Value().Equals(compareTo.Value()) ? TaskStatus::Success : TaskStatus::Failure;
}

void BtSetSharedVariable::Parameters(TaskParams<BtSetSharedVariable>& p) {
    p.Out("variable", &BtSetSharedVariable::variable).In("value", &BtSetSharedVariable::value);
}

bool BtSetSharedVariable::Validate(std::string& error) {
    return value.ConformTo(variable.Value(), error);
}

TaskStatus BtSetSharedVariable::OnUpdate() {
    variable.SetValue(value.Value());
    return TaskStatus::Success;
}

void BtHasReceivedEvent::Parameters(TaskParams<BtHasReceivedEvent>& p) {
    p.In("eventName", &BtHasReceivedEvent::eventName);
}

void BtHasReceivedEvent::OnAwake() {
    if (Owner()) Owner()->TreeEvents().AddListener(this, &BtHasReceivedEvent::OnTreeEvent);
}

void BtHasReceivedEvent::OnTreeEvent(const std::string& name) {
    if (name == eventName.Value()) received_ = true;
}

// The latch is read but not cleared here: a conditional abort re-checks through OnUpdate alone,
// and the task entered again afterwards must still find it set. OnEnd clears it.
TaskStatus BtHasReceivedEvent::OnUpdate() {
    return received_ ? TaskStatus::Success : TaskStatus::Failure;
}

void RegisterBuiltinBtTasks(TaskRegistry<BtTask>& registry) {
    registry.Register<BtSequence>("engine.bt.Sequence");
    registry.Register<BtSelector>("engine.bt.Selector");
    registry.Register<BtParallel>("engine.bt.Parallel");
    registry.Register<BtRepeater>("engine.bt.Repeater");
    registry.Register<BtInverter>("engine.bt.Inverter");
    registry.Register<BtWait>("engine.bt.Wait");
    registry.Register<BtCompareSharedVariable>("engine.bt.CompareSharedVariable");
    registry.Register<BtSetSharedVariable>("engine.bt.SetSharedVariable");
    registry.Register<BtHasReceivedEvent>("engine.bt.HasReceivedEvent");
}

}  // namespace engine
