#pragma once
// `BehaviorTree`: the component that runs a behaviour tree on its object.
//
// - Awake builds the tree (the asset at `m_tree`, through the script source, unless one was given
//   with SetTree): copies its variables, sets the object variables named in `m_bindings`, creates
//   the tasks and calls their OnAwake. A failure logs an error and the tree then does nothing.
// - OnEnable starts the tree; Update ticks it once a frame while the component is enabled and its
//   object active; when the root finishes, the tree stays finished until it is started again.
// - OnDisable ends the running tasks (OnEnd) and stops the tree, so a disable followed by an
//   enable restarts it from the root. With `m_resetValuesOnRestart`, that restart also gives every
//   variable back the value it had when the tree was built.
// - SendEvent(name) raises a named tree event (TreeEvents) for tasks that listen.
// - Collision and trigger enter/exit of the object (as a contact listener, or through the Notify
//   calls) reach the running tasks, with the other side's object.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bt/bt_task.h"
#include "engine/bt/tree_asset.h"
#include "engine/core/event.h"
#include "engine/graph/common/bb_param.h"
#include "engine/graph/common/blackboard.h"
#include "engine/physics/contact_listener.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace engine {

class TypeRegistry;

class BehaviorTree : public Component, public ContactListener {
  public:
    std::string m_tree;                       // asset path of the tree
    std::vector<VariableBinding> m_bindings;  // object variables set when built
    bool m_resetValuesOnRestart = false;

    static void Reflect(TypeBuilder<BehaviorTree>& t);

    // Uses this tree instead of `m_tree`. After Awake it is built at once (ending a running tree)
    // and started when the component is active and enabled.
    void SetTree(std::shared_ptr<const BehaviorTreeAsset> tree);
    const std::shared_ptr<const BehaviorTreeAsset>& Tree() const { return asset_; }

    // Shared variables by name; null when the tree has no such variable.
    Variable* GetVariable(std::string_view name) { return variables_.Find(name); }
    Blackboard& GetVariables() { return variables_; }
    // Sets a variable's value. A missing variable changes nothing (false); a value of another type
    // changes nothing and logs a warning (false).
    bool SetVariableValue(std::string_view name, const Variable& value);
    template <class T>
    bool SetVariableValue(std::string_view name, const T& value) {
        return SetVariableValue(name, BBTraits<T>::Make(value));
    }

    void SendEvent(std::string name);
    Event<const std::string&>& TreeEvents() { return events_; }

    // Running while the tree runs; the root's result once it finished; Inactive when stopped.
    TaskStatus ExecutionStatus() const { return status_; }
    BtTask* Root() const { return root_.get(); }

    void NotifyCollisionEnter(SceneObject& other);
    void NotifyCollisionExit(SceneObject& other);
    void NotifyTriggerEnter(SceneObject& other);
    void NotifyTriggerExit(SceneObject& other);
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Build();
    void StartTree();
    void StopTree();

    std::shared_ptr<const BehaviorTreeAsset> asset_;
    Blackboard variables_;
    Blackboard startValues_;  // the variables as they were when the tree was built
    std::unique_ptr<BtTask> root_;
    Event<const std::string&> events_;
    TaskStatus status_ = TaskStatus::Inactive;
    bool startedBefore_ = false;
};

enum class TreeSearch { Self = 0, Parents = 1, Children = 2 };

// The first tree on the object itself, on it or its parents (nearest first), or on it or its
// children (depth first).
BehaviorTree* FindBehaviorTree(SceneObject& from, TreeSearch where = TreeSearch::Self,
                               bool includeInactive = false);

// Registers the tree component ("engine.BehaviorTree") and the built-in tree tasks.
void RegisterBehaviorTreeTypes(TypeRegistry& registry);

}  // namespace engine
