/*
 * Holds the life cycle rules that actions and conditions share, so that derived tasks only fill in
 * the On... hooks. The public calls guard on the status or the enabled flag and change it before
 * calling a hook, which makes repeated or nested calls harmless no-ops. Both kinds end by stopping
 * the routines they started on the host.
 */
#include "engine/graph/graph_task.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/scene/component.h"

namespace engine {

GraphTask::~GraphTask() = default;

RoutineHandle GraphTask::StartRoutine(Routine routine) {
    if (context_.host == nullptr || !context_.host->IsAlive()) {
        LogError("Task '{}' cannot start a routine: it has no host", taskName_);
        return {};
    }
    RoutineHandle handle = context_.host->StartRoutine(std::move(routine), taskName_);
    if (handle) routines_.push_back(handle);
    return handle;
}

void GraphTask::StopTaskRoutines() {
    // The loop walks a local list, so routines_ is already empty while the host stops them. If the
    // host is gone, the handles are simply forgotten.
    std::vector<RoutineHandle> routines = std::move(routines_);
    routines_.clear();
    Component* host = context_.host;
    if (host == nullptr || !host->IsAlive()) return;
    for (const RoutineHandle& h : routines) host->StopRoutine(h);
}

ActionStatus ActionTask::Execute() {
    if (status_ == ActionStatus::Running) return status_;
    // Set before OnExecute() because EndAction() is ignored unless running; EndAction(false)
    // inside the hook makes this call return Failure.
    status_ = ActionStatus::Running;
    OnExecute();
    return status_;
}

void ActionTask::Update() {
    if (status_ == ActionStatus::Running) OnUpdate();
}

void ActionTask::EndAction(bool success) {
    if (status_ != ActionStatus::Running) return;
    Stop(success ? ActionStatus::Success : ActionStatus::Failure);
}

void ActionTask::Interrupt() {
    if (status_ != ActionStatus::Running) return;
    Stop(ActionStatus::Resting);
}

void ActionTask::Stop(ActionStatus result) {
    // The status changes first, so that an EndAction or Interrupt from inside OnStop is ignored.
    status_ = result;
    OnStop();
    StopTaskRoutines();
}

void ConditionTask::Enable() {
    if (enabled_) return;
    enabled_ = true;
    // Cleared before OnEnable(), so a raise made inside that hook survives until the next Check().
    raised_ = false;
    OnEnable();
}

void ConditionTask::Disable() {
    if (!enabled_) return;
    enabled_ = false;
    raised_ = false;
    OnDisable();
    StopTaskRoutines();
}

bool ConditionTask::Check() {
    const bool raised = std::exchange(raised_, false);
    // A raised flag skips OnCheck(). With invert set, a raised condition answers false, and one
    // neither raised nor holding answers true.
    return invert != (raised || OnCheck());
}

void ConditionTask::Raise(bool result) {
    if (result && enabled_) raised_ = true;
}

void ConditionTask::NotifyTriggerEnter(SceneObject& other) {
    if (enabled_) OnTriggerEnter(other);
}

void ConditionTask::NotifyTriggerExit(SceneObject& other) {
    if (enabled_) OnTriggerExit(other);
}

void ConditionTask::NotifyEvent(std::string_view name) {
    if (enabled_) OnEvent(name);
}

}  // namespace engine
