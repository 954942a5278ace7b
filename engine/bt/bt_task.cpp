/*
 * Drives the life of tree tasks: Run starts, updates and ends a task, Abort ends a running one
 * early, and ForEach walks a subtree for waking and for contact hooks. running_ and status_ carry
 * the state from one call to the next; Run reads running_ again after OnStart and OnUpdate because
 * either may have led to an abort.
 */
#include "engine/bt/bt_task.h"

#include "engine/bt/behavior_tree.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

SceneObject& BtTask::GetSceneObject() const {
    return owner_->GetSceneObject();
}

Transform& BtTask::GetTransform() const {
    return owner_->GetTransform();
}

SceneObject* BtTask::GetDefaultObject(SceneObject* object) const {
    if (object) return object;
    return owner_ ? &owner_->GetSceneObject() : nullptr;
}

float BtTask::DeltaTime() const {
    return owner_ ? owner_->GetWorld().GetClock().deltaTime : 0.0f;
}

double BtTask::Time() const {
    return owner_ ? owner_->GetWorld().GetClock().time : 0.0;
}

namespace {

// A status that counts as an answer: anything but Running or Inactive from an update is a failure.
TaskStatus Settled(TaskStatus s) {
    return s == TaskStatus::Success ? s : TaskStatus::Failure;
}

}  // namespace

TaskStatus BtParentTask::Run(BtTask& task) {
    if (!task.running_) {
        // Set before OnStart, so that an abort from inside it finds a running task and takes
        // effect.
        task.running_ = true;
        task.status_ = TaskStatus::Running;
        // Wiping the children's old answers makes AnswerChanged ignore a child until it has
        // finished in this new run.
        if (auto* parent = dynamic_cast<BtParentTask*>(&task)) parent->ResetChildren();
        task.OnStart();
        if (!task.running_) return task.status_;  // aborted from inside OnStart
    }
    const TaskStatus s = task.OnUpdate();
    if (!task.running_) return task.status_;  // aborted from inside its own update
    if (s == TaskStatus::Running) return s;
    // Cleared before OnEnd, so an Abort called from inside OnEnd returns at once and does not end
    // the task twice.
    task.running_ = false;
    task.status_ = Settled(s);
    task.OnEnd();
    return task.status_;
}

void BtParentTask::Abort(BtTask& task) {
    if (!task.running_) return;
    if (auto* parent = dynamic_cast<BtParentTask*>(&task)) {
        // Children are aborted before their parent, so OnEnd runs from the deepest running task
        // upwards.
        for (const auto& child : parent->children) Abort(*child);
    }
    task.running_ = false;
    task.status_ = TaskStatus::Inactive;
    task.OnEnd();
}

bool BtParentTask::AnswerChanged(BtTask& conditional) {
    if (conditional.status_ == TaskStatus::Inactive || conditional.running_) return false;
    // Only OnUpdate is called, without OnStart or OnEnd, and status_ keeps the old answer. A
    // stored Success against a fresh Running counts as changed, since Settled turns Running into
    // Failure.
    return Settled(conditional.OnUpdate()) != conditional.status_;
}

void BtParentTask::ResetChildren() {
    for (const auto& child : children) {
        if (!child->running_) child->status_ = TaskStatus::Inactive;
    }
}

void BtParentTask::ForEach(BtTask& task, const std::function<void(BtTask&)>& visit) {
    visit(task);
    if (auto* parent = dynamic_cast<BtParentTask*>(&task)) {
        for (const auto& child : parent->children) ForEach(*child, visit);
    }
}

void BtParentTask::AwakeTree(BtTask& task) {
    ForEach(task, [](BtTask& t) { t.OnAwake(); });
}

void BtParentTask::Forward(BtTask& task, void (BtTask::*hook)(SceneObject&), SceneObject& other) {
    ForEach(task, [&](BtTask& t) {
        // running_ is read as the walk reaches each task, so one that an earlier hook aborted is
        // skipped.
        if (t.running_) (t.*hook)(other);
    });
}

void BtParentTask::CollisionEnter(BtTask& task, SceneObject& other) {
    Forward(task, &BtTask::OnCollisionEnter, other);
}
void BtParentTask::CollisionExit(BtTask& task, SceneObject& other) {
    Forward(task, &BtTask::OnCollisionExit, other);
}
void BtParentTask::TriggerEnter(BtTask& task, SceneObject& other) {
    Forward(task, &BtTask::OnTriggerEnter, other);
}
void BtParentTask::TriggerExit(BtTask& task, SceneObject& other) {
    Forward(task, &BtTask::OnTriggerExit, other);
}

}  // namespace engine
