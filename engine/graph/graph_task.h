#pragma once
// The task contracts of the graph runtime: `ActionTask` (does something, possibly over several
// ticks) and `ConditionTask` (answers a bool on demand, or raises a positive result event-style).
//
// Action: resting -> running -> success or failure.
// - Execute() sets running and calls OnExecute(). An action that ends inside OnExecute is
//   instantaneous and gets no OnUpdate; otherwise Update() calls OnUpdate() once per tick.
// - EndAction(success) is ignored unless running; it sets the status and calls OnStop() exactly
//   once. Interrupt() of a running action calls OnStop() once too and leaves it resting.
// - Ending outside a tick (inside an event dispatch, a plug-in callback) only marks the action
//   done; whatever runs the action notices on its next tick.
// - Routines started with StartRoutine are stopped right after OnStop().
//
// Condition:
// - Enable() and Disable() call OnEnable() and OnDisable(); routines the condition started are
//   stopped after OnDisable().
// - Check() answers invert XOR (raised || OnCheck()) and clears the raised flag.
// - RaiseTrue() (the event-style positive result) is remembered only while enabled, until the next
//   Check(); raising false does nothing; Disable() forgets it.
//
// Tasks read time through their context (DeltaTime, Time...), so that a harness can drive them
// with a clock of its own. Whatever owns tasks stops them (interrupts actions, disables conditions)
// before it destroys them, so no routine of a task outlives it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/lifetime.h"
#include "engine/graph/common/blackboard.h"
#include "engine/routine/routine.h"

namespace engine {

class Component;
class SceneObject;

// What a task runs against: the blackboard, the agent (the owner's object), the component that
// hosts the task's routines, and the clock.
struct TaskContext {
    Blackboard* blackboard = nullptr;
    SceneObject* agent = nullptr;
    Component* host = nullptr;
    const Clock* clock = nullptr;
};

// The base of both task kinds.
class GraphTask : public Lifetime {
  public:
    GraphTask() = default;
    GraphTask(const GraphTask&) = delete;
    GraphTask& operator=(const GraphTask&) = delete;
    ~GraphTask() override;

    void Attach(const TaskContext& context) { context_ = context; }
    const TaskContext& Context() const { return context_; }
    SceneObject* Agent() const { return context_.agent; }
    Blackboard* GetBlackboard() const { return context_.blackboard; }
    Component* Host() const { return context_.host; }

    // Times of the current frame (zero without a clock).
    float DeltaTime() const { return context_.clock ? context_.clock->deltaTime : 0.0f; }
    float UnscaledDeltaTime() const { return context_.clock ? context_.clock->unscaledDeltaTime : 0.0f; }
    double Time() const { return context_.clock ? context_.clock->time : 0.0; }
    double UnscaledTime() const { return context_.clock ? context_.clock->unscaledTime : 0.0; }

    // Runs after the loader applied the parameters; false refuses the asset with the reason.
    virtual bool Validate(std::string& error) { return true; }

    // The name the task was registered under, for messages.
    const std::string& TaskName() const { return taskName_; }
    void SetTaskName(std::string name) { taskName_ = std::move(name); }

  protected:
    // Starts a routine on the host; it is stopped when the task stops (actions) or is disabled
    // (conditions). An empty handle, with an error log, without a host.
    RoutineHandle StartRoutine(Routine routine);
    void StopTaskRoutines();

  private:
    TaskContext context_;
    std::string taskName_;
    std::vector<RoutineHandle> routines_;
};

enum class ActionStatus { Resting = 0, Running = 1, Success = 2, Failure = 3 };

class ActionTask : public GraphTask {
  public:
    ActionStatus Status() const { return status_; }
    bool IsRunning() const { return status_ == ActionStatus::Running; }
    bool IsFinished() const { return status_ == ActionStatus::Success || status_ == ActionStatus::Failure; }

    // Starts the action (again, when it had finished); returns the status after OnExecute. A
    // running action is left alone.
    ActionStatus Execute();
    // One tick of a running action.
    void Update();
    void EndAction(bool success = true);
    void Interrupt();

  protected:
    virtual void OnExecute() {}
    virtual void OnUpdate() {}
    virtual void OnStop() {}

  private:
    void Stop(ActionStatus result);

    ActionStatus status_ = ActionStatus::Resting;
};

class ConditionTask : public GraphTask {
  public:
    // Designer setting: answer the opposite.
    bool invert = false;

    void Enable();
    void Disable();
    bool IsEnabled() const { return enabled_; }

    bool Check();
    void RaiseTrue() { Raise(true); }
    void Raise(bool result);
    bool IsRaised() const { return raised_; }

    // Notifications that the owner forwards to enabled conditions.
    void NotifyTriggerEnter(SceneObject& other);
    void NotifyTriggerExit(SceneObject& other);
    void NotifyEvent(std::string_view name);

  protected:
    virtual bool OnCheck() { return false; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnTriggerEnter(SceneObject& other) {}
    virtual void OnTriggerExit(SceneObject& other) {}
    virtual void OnEvent(std::string_view name) {}

  private:
    bool enabled_ = false;
    bool raised_ = false;
};

}  // namespace engine
