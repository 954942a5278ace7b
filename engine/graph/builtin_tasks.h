#pragma once
// The graph tasks the engine supplies for scene flow (the game's own library has none of these).
//
// Actions (all end with success unless said otherwise; a null object parameter skips the effect):
//   engine.graph.CallMethod   target (object), method (text), argument (any, optional): calls the
//                             method by name on a component, on every component of a scene object
//                             that has it, or on an asset; fails with an error log when nothing
//                             had such a method. The argument is passed when the method takes one.
//   engine.graph.SetActive    target (scene object or component), active (bool, default true).
//   engine.graph.SetVariable  variable (output), value: copies the value into the variable.
//   engine.graph.Wait         waitTime (seconds), unscaled (bool): ends once the accumulated frame
//                             time (scaled, or unscaled) reaches the wait time.
//   engine.graph.Log          message (text), level (0 info, 1 warning, 2 error).
// Conditions:
//   engine.graph.CheckVariable variable, comparison (0 ==, 1 <, 2 >=), value: < and >= on bool,
//                             int, float and enumerations; == on every type (an object against
//                             null is the null test).
//   engine.graph.CheckEvent   eventName: true once the owner was sent that event while enabled.
//   engine.graph.Timeout      timeout (seconds), unscaled (bool): true once that long has passed
//                             since the condition was enabled.

#include <string>

#include "engine/core/log.h"
#include "engine/graph/common/bb_param.h"
#include "engine/graph/common/task_registry.h"
#include "engine/graph/graph_task.h"

namespace engine {

// Frame times are floats; sums that should reach a whole wait may fall short by this much.
inline constexpr double kWaitTolerance = 1e-5;

class CallMethodAction : public ActionTask {
  public:
    BBParam<Object*> target;
    BBParam<std::string> method;
    BBParam<Variable> argument;

    static void Parameters(TaskParams<CallMethodAction>& p);

  protected:
    void OnExecute() override;
};

class SetActiveAction : public ActionTask {
  public:
    BBParam<SceneObject*> target;
    BBParam<bool> active{true};

    static void Parameters(TaskParams<SetActiveAction>& p);

  protected:
    void OnExecute() override;
};

// Sets a trigger on the animator of `target` (the graph's own object when empty).
class SetAnimatorTriggerAction : public ActionTask {
  public:
    BBParam<SceneObject*> target;
    BBParam<std::string> parameter;

    static void Parameters(TaskParams<SetAnimatorTriggerAction>& p);

  protected:
    void OnExecute() override;
};

// Sets an integer parameter on the animator of `target` (the graph's own object when empty).
class SetAnimatorIntegerAction : public ActionTask {
  public:
    BBParam<SceneObject*> target;
    BBParam<std::string> parameter;
    BBParam<int> value;

    static void Parameters(TaskParams<SetAnimatorIntegerAction>& p);

  protected:
    void OnExecute() override;
};

class SetVariableAction : public ActionTask {
  public:
    BBParam<Variable> variable;
    BBParam<Variable> value;

    static void Parameters(TaskParams<SetVariableAction>& p);
    bool Validate(std::string& error) override;

  protected:
    void OnExecute() override;
};

class WaitAction : public ActionTask {
  public:
    BBParam<float> waitTime{1.0f};
    BBParam<bool> unscaled{false};

    static void Parameters(TaskParams<WaitAction>& p);

  protected:
    void OnExecute() override;
    void OnUpdate() override;

  private:
    double elapsed_ = 0.0;
};

class LogAction : public ActionTask {
  public:
    BBParam<std::string> message;
    LogLevel level = LogLevel::Info;

    static void Parameters(TaskParams<LogAction>& p);

  protected:
    void OnExecute() override;
};

enum class Comparison { Equal = 0, Less = 1, GreaterOrEqual = 2 };

// `a op b` for two variables of one type; false for types the operator does not apply to.
bool CompareVariables(const Variable& a, Comparison op, const Variable& b);

class CheckVariableCondition : public ConditionTask {
  public:
    BBParam<Variable> variable;
    Comparison comparison = Comparison::Equal;
    BBParam<Variable> value;

    static void Parameters(TaskParams<CheckVariableCondition>& p);
    bool Validate(std::string& error) override;

  protected:
    bool OnCheck() override;
};

class CheckEventCondition : public ConditionTask {
  public:
    BBParam<std::string> eventName;

    static void Parameters(TaskParams<CheckEventCondition>& p);

  protected:
    void OnEvent(std::string_view name) override;
};

class TimeoutCondition : public ConditionTask {
  public:
    BBParam<float> timeout{1.0f};
    BBParam<bool> unscaled{false};

    static void Parameters(TaskParams<TimeoutCondition>& p);

  protected:
    void OnEnable() override;
    bool OnCheck() override;

  private:
    double Now() const { return unscaled.Value() ? UnscaledTime() : Time(); }
    double enabledAt_ = 0.0;
};

// Registers the tasks above under their engine.graph.* names.
void RegisterBuiltinGraphTasks(TaskRegistry<GraphTask>& registry);

}  // namespace engine
