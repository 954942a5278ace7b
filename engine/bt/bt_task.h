#pragma once
// The behaviour-tree task contract.
//
// Statuses: Inactive 0 (not run since the tree started, or aborted), Failure 1, Success 2,
// Running 3. Hooks, in the order the tree calls them:
// - OnAwake once, when the tree is built (not on a restart);
// - OnStart each time the task is entered, followed by OnUpdate in the same tick;
// - OnUpdate each tick while the task runs; its result is the task's status;
// - OnEnd when the task completes, is aborted, or the tree is disabled while it runs;
// - collision and trigger enter/exit while the task runs (forwarded by the tree's component).
//
// Task fields that designers set are BBParam members (shared variables: bound by name to a tree
// variable, or holding a local value) or plain fields, declared in a static Parameters function
// (see engine/graph/common/task_registry.h). Tasks are registered by name in the BtTaskRegistry.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"

namespace engine {

class BehaviorTree;
class SceneObject;
class Transform;

enum class TaskStatus { Inactive = 0, Failure = 1, Success = 2, Running = 3 };

class BtTask : public Lifetime {
  public:
    BtTask() = default;
    BtTask(const BtTask&) = delete;
    BtTask& operator=(const BtTask&) = delete;
    ~BtTask() override = default;

    TaskStatus Status() const { return status_; }
    bool IsRunning() const { return running_; }

    // The tree's component; set when the tree is built.
    BehaviorTree* Owner() const { return owner_; }
    void SetOwner(BehaviorTree* owner) { owner_ = owner; }
    SceneObject& GetSceneObject() const;
    Transform& GetTransform() const;
    // The default-object rule: an empty object means the tree's own object.
    SceneObject* GetDefaultObject(SceneObject* object) const;

    // Times of the tree's world: scaled frame delta and scaled time.
    float DeltaTime() const;
    double Time() const;

    // Runs after the loader applied the parameters; false refuses the tree with the reason.
    virtual bool Validate(std::string& error) { return true; }

    const std::string& TaskName() const { return taskName_; }
    void SetTaskName(std::string name) { taskName_ = std::move(name); }

  protected:
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
    virtual void OnEnd() {}
    virtual void OnCollisionEnter(SceneObject& other) {}
    virtual void OnCollisionExit(SceneObject& other) {}
    virtual void OnTriggerEnter(SceneObject& other) {}
    virtual void OnTriggerExit(SceneObject& other) {}

  private:
    friend class BtParentTask;
    friend class BehaviorTree;

    BehaviorTree* owner_ = nullptr;
    std::string taskName_;
    TaskStatus status_ = TaskStatus::Inactive;
    bool running_ = false;
};

// A task that acts (moves, spawns, fires...).
class BtAction : public BtTask {};

// A task that tests; conditional aborts re-evaluate these.
class BtConditional : public BtTask {};

// A task with children (composites and decorators). Its helpers run the contract on children.
class BtParentTask : public BtTask {
  public:
    std::vector<std::unique_ptr<BtTask>> children;

    // How many children the task takes: decorators one, composites one or more.
    virtual std::size_t MinChildren() const { return 1; }
    virtual std::size_t MaxChildren() const = 0;

    // Runs one tick of a task: enters it (OnStart) when it is not running, then updates it, and
    // ends it (OnEnd) when the update did not answer Running.
    static TaskStatus Run(BtTask& task);
    // Ends a running task and its running descendants (deepest first); it reads Inactive after.
    static void Abort(BtTask& task);
    // Asks a conditional that ran before for its answer again (OnUpdate only); true when the answer
    // differs from the one it gave.
    static bool AnswerChanged(BtTask& conditional);
    // Awake of the task and its subtree, parents first.
    static void AwakeTree(BtTask& task);
    // Visits every task of the subtree, parents first.
    static void ForEach(BtTask& task, const std::function<void(BtTask&)>& visit);
    // Contact forwarders, to the running tasks of the subtree.
    static void CollisionEnter(BtTask& task, SceneObject& other);
    static void CollisionExit(BtTask& task, SceneObject& other);
    static void TriggerEnter(BtTask& task, SceneObject& other);
    static void TriggerExit(BtTask& task, SceneObject& other);

  protected:
    // Sets the children back to Inactive, so that answers of an earlier run are not compared.
    void ResetChildren();

  private:
    static void Forward(BtTask& task, void (BtTask::*hook)(SceneObject&), SceneObject& other);
};

}  // namespace engine
