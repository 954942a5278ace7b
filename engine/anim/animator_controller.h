#pragma once
// `AnimatorController`: the state machine an animator runs, a data asset
// (assets/PATH.asset.json with "type": "engine.AnimatorController"), or read directly with
// TryFromJson. Its fields:
//
//   {
//     "parameters": [{"name": "Hit", "type": "trigger"}, {"name": "Speed", "type": "float",
//                     "defaultFloat": 1}, {"name": "Level", "type": "int"}, {"name": "On", "type": "bool"}],
//     "defaultState": "Idle",                      (the first state when empty)
//     "states": [{
//       "name": "Idle", "length": 1.0, "loop": true, "speed": 1.0,
//       "events": [{"time": 0.5, "function": "OnStep", "arg": "left"}],
//       "behaviours": [{"type": "Game.DispatchOnEnter", "fields": {"m_message": 11}}],
//       "transitions": [{"destination": "Run", "conditions": [{"parameter": "Speed", "mode": "greater",
//                        "threshold": 0.5}], "hasExitTime": false, "exitTime": 1.0}]
//     }],
//     "anyStateTransitions": [{"destination": "Hurt", "conditions": [{"parameter": "Hit", "mode": "if"}],
//                              "canTransitionToSelf": false}]
//   }
//
// Parameter types: "bool", "trigger", "int", "float" (or their numbers 0 to 3). Condition modes:
// "if" and "ifNot" (bools and triggers), "greater" and "less" (ints and floats), "equals" and
// "notEqual" (ints) (or their numbers 0 to 5). An event argument is absent (none), a string, an integer,
// a float, a bool or a reference ({"asset": ...}, {"template": ...}, or {"object": null}).
// Transitions are instant; a transition needs a condition or an exit time; with an exit time it
// fires once the state's normalized time reaches it (in each loop, for a looping state below 1).

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/data_asset.h"
#include "engine/reflect/json_context.h"
#include "engine/reflect/method.h"
#include "engine/reflect/type_builder.h"

namespace engine {

enum class AnimatorParameterType { Bool = 0, Trigger = 1, Int = 2, Float = 3 };
enum class AnimatorConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

// The argument a clip event passes (see the header comment for its stored forms).
struct AnimationEventArg {
    MethodArg value;
};

// A state behaviour as the controller stores it: a registered type and its designer fields.
struct StoredBehaviour {
    std::string type;
    Json fields = Json::object();
};

// Stored forms of the types that are not plain records; declared before the records use them.
template <>
struct JsonCodec<AnimatorParameterType> {
    static bool Read(const Json& in, AnimatorParameterType& value, JsonReadContext& context);
    static bool Write(const AnimatorParameterType& value, OrderedJson& out, JsonWriteContext& context);
};
template <>
struct JsonCodec<AnimatorConditionMode> {
    static bool Read(const Json& in, AnimatorConditionMode& value, JsonReadContext& context);
    static bool Write(const AnimatorConditionMode& value, OrderedJson& out, JsonWriteContext& context);
};
template <>
struct JsonCodec<AnimationEventArg> {
    static bool Read(const Json& in, AnimationEventArg& value, JsonReadContext& context);
    static bool Write(const AnimationEventArg& value, OrderedJson& out, JsonWriteContext& context);
};
template <>
struct JsonCodec<StoredBehaviour> {
    static bool Read(const Json& in, StoredBehaviour& value, JsonReadContext& context);
    static bool Write(const StoredBehaviour& value, OrderedJson& out, JsonWriteContext& context);
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;

    static void Reflect(TypeBuilder<AnimatorParameter>& t) {
        t.Field("name", &AnimatorParameter::name)
            .Field("type", &AnimatorParameter::type)
            .Field("defaultFloat", &AnimatorParameter::defaultFloat)
            .Field("defaultInt", &AnimatorParameter::defaultInt)
            .Field("defaultBool", &AnimatorParameter::defaultBool);
    }
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    int parameterIndex = -1;  // resolved

    static void Reflect(TypeBuilder<AnimatorCondition>& t) {
        t.Field("parameter", &AnimatorCondition::parameter)
            .Field("mode", &AnimatorCondition::mode)
            .Field("threshold", &AnimatorCondition::threshold);
    }
};

struct AnimatorTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;  // transitions are instant; a longer one is read as instant, with a warning
    bool canTransitionToSelf = true;  // any-state transitions only
    int destinationIndex = -1;        // resolved

    static void Reflect(TypeBuilder<AnimatorTransition>& t) {
        t.Field("destination", &AnimatorTransition::destination)
            .Field("conditions", &AnimatorTransition::conditions)
            .Field("hasExitTime", &AnimatorTransition::hasExitTime)
            .Field("exitTime", &AnimatorTransition::exitTime)
            .Field("duration", &AnimatorTransition::duration)
            .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
    }
};

// A clip event: at `time` seconds into the clip, the method `function` is called on every
// component of the animator's object that has it.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    AnimationEventArg arg;

    static void Reflect(TypeBuilder<AnimationEvent>& t) {
        t.Field("time", &AnimationEvent::time)
            .Field("function", &AnimationEvent::function)
            .Field("arg", &AnimationEvent::arg);
    }
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // of its clip, in seconds
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationEvent> events;  // sorted by time once resolved
    std::vector<StoredBehaviour> behaviours;
    std::vector<AnimatorTransition> transitions;

    static void Reflect(TypeBuilder<AnimatorState>& t) {
        t.Field("name", &AnimatorState::name)
            .Field("length", &AnimatorState::length)
            .Field("loop", &AnimatorState::loop)
            .Field("speed", &AnimatorState::speed)
            .Field("events", &AnimatorState::events)
            .Field("behaviours", &AnimatorState::behaviours)
            .Field("transitions", &AnimatorState::transitions);
    }
};

class AnimatorController : public DataAsset {
  public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    std::string defaultState;

    // Reads and checks a controller; on a failure `out` is left alone and `error` says what is wrong.
    static bool TryFromJson(const Json& json, AnimatorController& out, std::string& error);
    // The same from text, at most kMaxTextSize bytes.
    static constexpr std::size_t kMaxTextSize = 1u << 20;
    static bool TryFromText(std::string_view text, AnimatorController& out, std::string& error);

    // Checks the controller and resolves its names; false (with the reason) when it cannot run.
    // Animators run only a controller that resolved.
    bool Resolve(std::string& error);
    bool IsResolved() const { return resolved_; }

    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    int DefaultStateIndex() const { return defaultIndex_; }

    // Loaded by the content: resolves, and logs what is wrong.
    void OnLoaded() override;

    static void Reflect(TypeBuilder<AnimatorController>& t) {
        t.Field("parameters", &AnimatorController::parameters)
            .Field("states", &AnimatorController::states)
            .Field("anyStateTransitions", &AnimatorController::anyStateTransitions)
            .Field("defaultState", &AnimatorController::defaultState);
    }

  private:
    bool resolved_ = false;
    int defaultIndex_ = -1;
};

}  // namespace engine
