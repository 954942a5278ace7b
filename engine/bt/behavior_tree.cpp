/*
 * Builds a tree of tasks from an asset and runs it from the component's callbacks. Build copies
 * the asset's variables, applies the bindings and creates the tasks against that copy; StartTree
 * only sets the status to Running, and Update then runs the root until it gives a result. A failed
 * build leaves root_ null, which the start, update and contact paths check, so the component stays
 * idle. StopTree aborts the running tasks and serves disabling, destroying and swapping the tree.
 */
#include "engine/bt/behavior_tree.h"

#include <utility>

#include "engine/bt/builtin_tasks.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"

namespace engine {

void BehaviorTree::Reflect(TypeBuilder<BehaviorTree>& t) {
    t.Field("m_tree", &BehaviorTree::m_tree)
        .Field("m_bindings", &BehaviorTree::m_bindings)
        .Field("m_resetValuesOnRestart", &BehaviorTree::m_resetValuesOnRestart)
        .Method("SendEvent", &BehaviorTree::SendEvent);
}

void BehaviorTree::SetTree(std::shared_ptr<const BehaviorTreeAsset> tree) {
    asset_ = std::move(tree);
    // Before Awake only the asset is kept; Awake then calls Build, which prefers it to m_tree.
    if (!HasAwoken()) return;
    // The old tree has to stop while root_ still owns its tasks, because Build destroys them first
    // and their OnEnd would then not run.
    StopTree();
    Build();
    if (IsActiveAndEnabled()) StartTree();
}

bool BehaviorTree::SetVariableValue(std::string_view name, const Variable& value) {
    Variable* v = variables_.Find(name);
    if (v == nullptr) return false;
    if (!v->Assign(value)) {
        LogWarning("Behaviour tree '{}': the variable '{}' is {}, not {}", GetSceneObject().Name(), name,
                   VariableTypeWithArticle(v->Type()), VariableTypeWithArticle(value.Type()));
        return false;
    }
    return true;
}

void BehaviorTree::SendEvent(std::string name) {
    events_.Invoke(name);
}

void BehaviorTree::NotifyCollisionEnter(SceneObject& other) {
    if (root_) BtParentTask::CollisionEnter(*root_, other);
}

void BehaviorTree::NotifyCollisionExit(SceneObject& other) {
    if (root_) BtParentTask::CollisionExit(*root_, other);
}

void BehaviorTree::NotifyTriggerEnter(SceneObject& other) {
    if (root_) BtParentTask::TriggerEnter(*root_, other);
}

void BehaviorTree::NotifyTriggerExit(SceneObject& other) {
    if (root_) BtParentTask::TriggerExit(*root_, other);
}

void BehaviorTree::OnCollisionEnter(const Collision& collision) {
    if (SceneObject* other = collision.GetSceneObject()) NotifyCollisionEnter(*other);
}

void BehaviorTree::OnCollisionExit(const Collision& collision) {
    if (SceneObject* other = collision.GetSceneObject()) NotifyCollisionExit(*other);
}

void BehaviorTree::OnTriggerEnter(Collider& other) {
    NotifyTriggerEnter(other.GetSceneObject());
}

void BehaviorTree::OnTriggerExit(Collider& other) {
    NotifyTriggerExit(other.GetSceneObject());
}

void BehaviorTree::Build() {
    root_.reset();
    startedBefore_ = false;
    if (!asset_ && !m_tree.empty()) {
        std::string error;
        if (!TryLoadBehaviorTreeAssetAt(m_tree, asset_, error)) {
            LogError("Behaviour tree on '{}': {}", GetSceneObject().Name(), error);
            return;
        }
    }
    if (!asset_) return;
    variables_ = asset_->InitialVariables();
    std::string error;
    if (!ApplyBindings(variables_, m_bindings, error)) {
        LogError("Behaviour tree on '{}': tree '{}': {}", GetSceneObject().Name(), asset_->Name(), error);
        return;
    }
    // The snapshot is taken after the bindings, so a restart brings back the bound values and not
    // the asset's bare defaults.
    startValues_ = variables_;
    std::unique_ptr<BtTask> root = asset_->Instantiate(variables_, error);
    if (!root) {
        LogError("Behaviour tree on '{}': {}", GetSceneObject().Name(), error);
        return;
    }
    // Owners are set across the whole tree before any OnAwake runs, because tasks reach their
    // object, world and clock through the owner.
    BtParentTask::ForEach(*root, [this](BtTask& task) { task.SetOwner(this); });
    root_ = std::move(root);
    BtParentTask::AwakeTree(*root_);
}

void BehaviorTree::StartTree() {
    if (!root_) return;
    // The first start skips the reset, so values set between Awake and the first enable survive.
    if (startedBefore_ && m_resetValuesOnRestart) variables_.ResetValues(startValues_);
    startedBefore_ = true;
    status_ = TaskStatus::Running;
}

// Can be called again on a stopped tree: Abort finds the root not running and returns without a
// second OnEnd.
void BehaviorTree::StopTree() {
    if (root_) BtParentTask::Abort(*root_);
    status_ = TaskStatus::Inactive;
}

void BehaviorTree::Awake() {
    Build();
}

void BehaviorTree::OnEnable() {
    StartTree();
}

void BehaviorTree::Update() {
    if (!root_ || status_ != TaskStatus::Running) return;
    const TaskStatus s = BtParentTask::Run(*root_);
    // A task may stop the tree from inside Run, for example by disabling this component; the
    // second test keeps that Inactive from being overwritten by the result.
    if (s != TaskStatus::Running && status_ == TaskStatus::Running) status_ = s;
}

void BehaviorTree::OnDisable() {
    StopTree();
}

void BehaviorTree::OnDestroy() {
    StopTree();
}

BehaviorTree* FindBehaviorTree(SceneObject& from, TreeSearch where, bool includeInactive) {
    switch (where) {
        case TreeSearch::Self:
            return from.GetComponent<BehaviorTree>();
        case TreeSearch::Parents:
            return from.GetComponentInParent<BehaviorTree>(includeInactive);
        case TreeSearch::Children:
            return from.GetComponentInChildren<BehaviorTree>(includeInactive);
    }
    // Reached only when the value is none of the enumerators.
    return nullptr;
}

void RegisterBehaviorTreeTypes(TypeRegistry& registry) {
    registry.Register<BehaviorTree, Component>("engine.BehaviorTree");
    // The tree tasks go into the registry that BtTaskRegistry::Global gives, not into the one
    // passed in.
    RegisterBuiltinBtTasks(BtTaskRegistry::Global());
}

}  // namespace engine
