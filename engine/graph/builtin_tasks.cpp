/*
 * Implements the built-in actions and conditions of the scene flow graphs. Each task lists its
 * parameters in Parameters; the variable tasks also check theirs in Validate, before their values
 * are relied on. An action does its work in OnExecute and reports the result through EndAction,
 * with Wait alone carrying on into OnUpdate. Conditions either answer OnCheck from current values
 * or, for events, raise their result when the event arrives. RegisterBuiltinGraphTasks ties each
 * class to its engine.graph name.
 */
#include "engine/graph/builtin_tasks.h"

#include "engine/anim/animator.h"

#include "engine/scene/component.h"
#include "engine/scene/messages.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// Maps a variable to the argument kinds a method call can carry. Enumerations travel as integers
// and transforms as object references; a Vector3 has no counterpart here and becomes no argument.
MethodArg ToMethodArg(const Variable& v) {
    switch (v.Type()) {
        case VariableType::Bool:
            return MethodArg::Bool(v.GetBool());
        case VariableType::Int:
        case VariableType::Enum:
            return MethodArg::Int(v.GetInt());
        case VariableType::Float:
            return MethodArg::Float(v.GetFloat());
        case VariableType::String:
            return MethodArg::String(v.GetString());
        case VariableType::Object:
        case VariableType::Transform:
            return MethodArg::ObjectRef(v.GetObject());
        case VariableType::Vector3:
            break;
    }
    return MethodArg::None();
}

// The argument as the found method wants it: nothing for a method without a parameter.
MethodArg ArgumentFor(const MethodInfo* method, const Variable& argument) {
    if (method == nullptr || method->arg == ArgKind::None) return MethodArg::None();
    return ToMethodArg(argument);
}

}  // namespace

// ---- CallMethod ------------------------------------------------------------------------------

void CallMethodAction::Parameters(TaskParams<CallMethodAction>& p) {
    p.In("target", &CallMethodAction::target)
        .In("method", &CallMethodAction::method)
        .In("argument", &CallMethodAction::argument);
}

// Chooses the call route by the target's real type: a scene object gets a message sent to its
// components, while any other object, such as a single component or an asset, has the method
// looked up on itself. The argument is shaped after the method found, and the action's success is
// whether something was called.
void CallMethodAction::OnExecute() {
    Object* o = target.Value();
    if (o == nullptr) {
        // An empty target counts as success, so the flow continues without an error log.
        EndAction(true);
        return;
    }
    const std::string name = method.Value();
    bool called = false;
    if (auto* so = dynamic_cast<SceneObject*>(o)) {
        // Each component may declare the method differently; SendMessage passes one argument to all.
        const MethodInfo* first = nullptr;
        // Stops at the first component that has the method; its declared parameter decides whether
        // the argument is passed. If none has it, `first` stays null and the message goes out
        // without an argument.
        for (std::size_t i = 0; i < so->ComponentCount() && !first; ++i) {
            if (Component* c = so->ComponentAt(i)) first = FindMethod(*c, name);
        }
        called = SendMessage(*so, name, ArgumentFor(first, argument.Value()));
    } else {
        const BoundMethod bound = FindBoundMethod(*o, name);
        // The lookup result is tested first, so an object without the method isn't called and the
        // failure is reported below.
        called = bound && CallMethodOn(*o, name, ArgumentFor(bound.method, argument.Value()));
    }
    if (!called) {
        LogError("CallMethod: '{}' has no method '{}' that takes {}", o->Name(), name,
                 VariableTypeName(argument.Value().Type()));
    }
    EndAction(called);
}

// ---- SetActive -------------------------------------------------------------------------------

void SetActiveAction::Parameters(TaskParams<SetActiveAction>& p) {
    p.In("target", &SetActiveAction::target).In("active", &SetActiveAction::active);
}

void SetActiveAction::OnExecute() {
    // With no target there is nothing to switch, and the action still succeeds.
    if (SceneObject* o = target.Value()) o->SetActive(active.Value());
    EndAction(true);
}

// ---- Animator parameters -------------------------------------------------------------------

namespace {
// The animator of the target object, or of the graph's own object when the target is empty.
Animator* AnimatorOf(SceneObject* target, SceneObject* agent) {
    // The fallback applies only to an empty target. A target that is set but has no Animator gives
    // null; the graph's own object isn't tried in its place.
    SceneObject* o = target ? target : agent;
    return o ? o->GetComponent<Animator>() : nullptr;
}
}  // namespace

void SetAnimatorTriggerAction::Parameters(TaskParams<SetAnimatorTriggerAction>& p) {
    p.In("target", &SetAnimatorTriggerAction::target).In("parameter", &SetAnimatorTriggerAction::parameter);
}

void SetAnimatorTriggerAction::OnExecute() {
    // Without an animator the trigger is skipped and the action still ends with success, so a
    // missing animator doesn't stop the flow.
    if (Animator* a = AnimatorOf(target.Value(), Agent())) a->SetTrigger(parameter.Value());
    EndAction(true);
}

void SetAnimatorIntegerAction::Parameters(TaskParams<SetAnimatorIntegerAction>& p) {
    p.In("target", &SetAnimatorIntegerAction::target)
        .In("parameter", &SetAnimatorIntegerAction::parameter)
        .In("value", &SetAnimatorIntegerAction::value);
}

void SetAnimatorIntegerAction::OnExecute() {
    if (Animator* a = AnimatorOf(target.Value(), Agent())) a->SetInteger(parameter.Value(), value.Value());
    EndAction(true);
}

// ---- SetVariable -----------------------------------------------------------------------------

void SetVariableAction::Parameters(TaskParams<SetVariableAction>& p) {
    // `variable` is the only parameter in these tasks declared as an output, since OnExecute
    // writes to it.
    p.Out("variable", &SetVariableAction::variable).In("value", &SetVariableAction::value);
}

// Fits the value to the variable's type up front, because OnExecute copies it without checking
// types itself.
bool SetVariableAction::Validate(std::string& error) {
    return value.ConformTo(variable.Value(), error);
}

void SetVariableAction::OnExecute() {
    variable.SetValue(value.Value());
    EndAction(true);
}

// ---- Wait ------------------------------------------------------------------------------------

void WaitAction::Parameters(TaskParams<WaitAction>& p) {
    p.In("waitTime", &WaitAction::waitTime).In("unscaled", &WaitAction::unscaled);
}

void WaitAction::OnExecute() {
    // Cleared on each execution, so a task that runs again waits its full time and doesn't start
    // from the previous total.
    elapsed_ = 0.0;
    // A zero or negative wait ends at once and doesn't cost a frame.
    if (waitTime.Value() <= 0.0f) EndAction(true);
}

void WaitAction::OnUpdate() {
    // Both parameters are read every frame, so a bound variable that changes during the wait
    // affects the rest of it.
    elapsed_ += unscaled.Value() ? UnscaledDeltaTime() : DeltaTime();
    // The tolerance absorbs rounding in the summed frame times: for a wait of 1 second, a total of
    // 0.999995 ends it now and not one frame later.
    if (elapsed_ + kWaitTolerance >= waitTime.Value()) EndAction(true);
}

// ---- Log -------------------------------------------------------------------------------------

void LogAction::Parameters(TaskParams<LogAction>& p) {
    // `level` is a plain member and not a BBParam, hence Field where the message uses In.
    p.In("message", &LogAction::message).Field("level", &LogAction::level);
}

void LogAction::OnExecute() {
    Log(level, message.Value());
    EndAction(true);
}

// ---- CheckVariable ---------------------------------------------------------------------------

bool CompareVariables(const Variable& a, Comparison op, const Variable& b) {
    // Differing types make every operator false, equality included; an Int 1 doesn't equal a Float
    // 1.
    if (a.Type() != b.Type()) return false;
    if (op == Comparison::Equal) return a.Equals(b);
    // Equal has already returned, so only Less and GreaterOrEqual are expected here. Any other
    // value would act as >=, which is why CheckVariableCondition::Validate refuses unknown
    // operators.
    auto order = [op](auto x, auto y) { return op == Comparison::Less ? x < y : x >= y; };
    switch (a.Type()) {
        case VariableType::Bool:
            // As integers false is 0 and true is 1, so false < true holds.
            return order(static_cast<int>(a.GetBool()), static_cast<int>(b.GetBool()));
        case VariableType::Int:
        case VariableType::Enum:
            return order(a.GetInt(), b.GetInt());
        case VariableType::Float:
            return order(a.GetFloat(), b.GetFloat());
        default:
            return false;
    }
}

void CheckVariableCondition::Parameters(TaskParams<CheckVariableCondition>& p) {
    p.In("variable", &CheckVariableCondition::variable)
        .Field("comparison", &CheckVariableCondition::comparison)
        .In("value", &CheckVariableCondition::value);
}

// Checks in order that the variable is bound, that the operator is known and that it suits the
// variable's type, and last fits the value to that type, so that OnCheck compares like with like.
bool CheckVariableCondition::Validate(std::string& error) {
    if (!variable.IsBound()) {
        error = "'variable' must be bound to a variable";
        return false;
    }
    if (comparison != Comparison::Equal && comparison != Comparison::Less &&
        comparison != Comparison::GreaterOrEqual) {
        error = "'comparison' must be 0 (==), 1 (<) or 2 (>=)";
        return false;
    }
    const VariableType type = variable.Value().Type();
    // These must stay the same types that CompareVariables can order; one listed only here would
    // pass validation and then compare as false.
    const bool ordered = type == VariableType::Bool || type == VariableType::Int ||
                         type == VariableType::Float || type == VariableType::Enum;
    if (comparison != Comparison::Equal && !ordered) {
        error = VariableTypeWithArticle(type) + " variable can only be compared with ==";
        return false;
    }
    return value.ConformTo(variable.Value(), error);
}

bool CheckVariableCondition::OnCheck() {
    return CompareVariables(variable.Value(), comparison, value.Value());
}

// ---- CheckEvent ------------------------------------------------------------------------------

void CheckEventCondition::Parameters(TaskParams<CheckEventCondition>& p) {
    p.In("eventName", &CheckEventCondition::eventName);
}

// The name is compared when the event arrives, against the value eventName has at that moment.
// Other events leave the condition as it was.
void CheckEventCondition::OnEvent(std::string_view name) {
    if (name == eventName.Value()) RaiseTrue();
}

// ---- Timeout ---------------------------------------------------------------------------------

void TimeoutCondition::Parameters(TaskParams<TimeoutCondition>& p) {
    p.In("timeout", &TimeoutCondition::timeout).In("unscaled", &TimeoutCondition::unscaled);
}

// Enabling again restarts the count, since the elapsed time is measured from this moment.
void TimeoutCondition::OnEnable() {
    enabledAt_ = Now();
}

// Compares clock readings and doesn't add up frames: enabled at 10 with a timeout of 2, it turns
// true at about 12, less the tolerance.
bool TimeoutCondition::OnCheck() {
    return Now() - enabledAt_ + kWaitTolerance >= timeout.Value();
}

// The names are spelled out separately from the classes, so renaming a class leaves its registered
// name unchanged. A new built-in task needs a line here too.
void RegisterBuiltinGraphTasks(TaskRegistry<GraphTask>& registry) {
    registry.Register<CallMethodAction>("engine.graph.CallMethod");
    registry.Register<SetActiveAction>("engine.graph.SetActive");
    registry.Register<SetVariableAction>("engine.graph.SetVariable");
    registry.Register<SetAnimatorTriggerAction>("engine.graph.SetAnimatorTrigger");
    registry.Register<SetAnimatorIntegerAction>("engine.graph.SetAnimatorInteger");
    registry.Register<WaitAction>("engine.graph.Wait");
    registry.Register<LogAction>("engine.graph.Log");
    registry.Register<CheckVariableCondition>("engine.graph.CheckVariable");
    registry.Register<CheckEventCondition>("engine.graph.CheckEvent");
    registry.Register<TimeoutCondition>("engine.graph.Timeout");
}

}  // namespace engine
