/*
 * Reads, writes and checks animator controllers. The codecs turn stored enumerations, event
 * arguments and state behaviours into their C++ values and back, reporting a bad value through the
 * JSON context. Loading from text parses it to JSON, reads the fields into a temporary controller,
 * resolves that, and only then fills the caller's object. Resolving validates the whole graph and
 * turns the names in transitions and conditions into vector indices. A controller that the content
 * system loads is resolved in place by OnLoaded instead. Changing the order of states or
 * parameters afterwards makes the stored indices wrong until Resolve runs again.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/core/log.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace {

struct NamedValue {
    const char* name;
    int value;
};

// The numbers must equal the values of the enumerators in the header, because ReadNamed casts them
// straight to the enumeration and WriteNamed looks them up by the same number.
constexpr NamedValue kParameterTypes[] = {{"bool", 0}, {"trigger", 1}, {"int", 2}, {"float", 3}};
constexpr NamedValue kConditionModes[] = {{"if", 0},   {"ifNot", 1},  {"greater", 2},
                                          {"less", 3}, {"equals", 4}, {"notEqual", 5}};

// A stored enumeration: its name, or its number.
template <class E, std::size_t N>
bool ReadNamed(const Json& in, E& value, JsonReadContext& context, const NamedValue (&table)[N],
               const char* what) {
    // Either form selects an entry: "trigger" and 1 both give Trigger. A number stored as 1.0 is a
    // float in JSON, so it matches nothing and fails.
    for (const NamedValue& entry : table) {
        if ((in.is_string() && in.get_ref<const std::string&>() == entry.name) ||
            (in.is_number_integer() && in.get<long long>() == entry.value)) {
            value = static_cast<E>(entry.value);
            return true;
        }
    }
    // Nothing matched, so the message lists every accepted name, as in "bool, trigger, int,
    // float". The value is left as it was.
    std::string names;
    for (const NamedValue& entry : table) names += std::string(names.empty() ? "" : ", ") + entry.name;
    return context.Fail(std::string("expected ") + what + " (" + names + "), found " + DescribeJson(in));
}

// Writes the name and never the number, so a value read from 2 is stored as "int" the next time. A
// value outside the table fails instead of being stored as something the reader would refuse.
template <class E, std::size_t N>
bool WriteNamed(E value, OrderedJson& out, JsonWriteContext& context, const NamedValue (&table)[N]) {
    for (const NamedValue& entry : table)
        if (entry.value == static_cast<int>(value)) {
            out = entry.name;
            return true;
        }
    return context.Fail("has no stored name for " + std::to_string(static_cast<int>(value)));
}

// Tells whether a condition mode can test a parameter type. Resolve uses it to refuse a mismatch,
// such as "greater" on a bool.
bool ConditionFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot:
            return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
        // Equality is for ints only; a float can be tested only with greater or less.
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return type == AnimatorParameterType::Int;
    }
    // Reached only by a mode value outside the enumeration, which fits no parameter.
    return false;
}

}  // namespace

// ---- codecs ------------------------------------------------------------------------------------

bool JsonCodec<AnimatorParameterType>::Read(const Json& in, AnimatorParameterType& value,
                                            JsonReadContext& context) {
    return ReadNamed(in, value, context, kParameterTypes, "a parameter type");
}
bool JsonCodec<AnimatorParameterType>::Write(const AnimatorParameterType& value, OrderedJson& out,
                                             JsonWriteContext& context) {
    return WriteNamed(value, out, context, kParameterTypes);
}

bool JsonCodec<AnimatorConditionMode>::Read(const Json& in, AnimatorConditionMode& value,
                                            JsonReadContext& context) {
    return ReadNamed(in, value, context, kConditionModes, "a condition mode");
}
bool JsonCodec<AnimatorConditionMode>::Write(const AnimatorConditionMode& value, OrderedJson& out,
                                             JsonWriteContext& context) {
    return WriteNamed(value, out, context, kConditionModes);
}

// The JSON kind alone decides the argument kind, so 2 becomes an Int and 2.0 a Float. The
// null-object form has to be tested before the general object branch, which treats the object as a
// reference to look up.
bool JsonCodec<AnimationEventArg>::Read(const Json& in, AnimationEventArg& value, JsonReadContext& context) {
    if (in.is_null()) {
        value.value = MethodArg::None();
    } else if (in.is_string()) {
        value.value = MethodArg::String(in.get<std::string>());
    } else if (in.is_boolean()) {
        value.value = MethodArg::Bool(in.get<bool>());
    } else if (in.is_number_integer()) {
        // Read as a 64-bit value first so the range can be checked before narrowing: 3000000000 is
        // refused rather than wrapped to a negative int.
        const long long v = in.get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return context.Fail("an event argument out of the int range");
        value.value = MethodArg::Int(static_cast<int>(v));
    } else if (in.is_number_float()) {
        const double v = in.get<double>();
        if (!std::isfinite(v)) return context.Fail("an event argument that is not a finite number");
        value.value = MethodArg::Float(static_cast<float>(v));
    } else if (in.is_object() && in.size() == 1 && in.contains("object") && in["object"].is_null()) {
        value.value = MethodArg::ObjectRef(nullptr);
    } else if (in.is_object()) {
        Object* target = nullptr;
        if (!ReadObjectReference(in, target, context)) return false;
        value.value = MethodArg::ObjectRef(target);
    } else {
        return context.Fail("expected an event argument (none, text, number, bool or reference), found " +
                            DescribeJson(in));
    }
    return true;
}

bool JsonCodec<AnimationEventArg>::Write(const AnimationEventArg& value, OrderedJson& out,
                                         JsonWriteContext& context) {
    const MethodArg& a = value.value;
    switch (a.kind) {
        case ArgKind::None:
            out = nullptr;
            return true;
        case ArgKind::String:
            out = a.text;
            return true;
        case ArgKind::Int:
            out = a.intValue;
            return true;
        case ArgKind::Float:
            // Widening 0.1f directly to double would be printed as 0.10000000149011612, so the
            // value goes through a conversion that keeps the stored text short.
            out = ShortestFloatAsDouble(a.floatValue);
            return true;
        case ArgKind::Bool:
            out = a.boolValue;
            return true;
        case ArgKind::Object:
            // A null reference keeps its own stored form. Writing plain null would make it read
            // back as no argument at all.
            if (!a.object.Get()) {
                out = OrderedJson::object({{"object", nullptr}});
                return true;
            }
            return WriteObjectReference(a.object.Get(), out, context);
    }
    return context.Fail("has an unknown argument kind");
}

bool JsonCodec<StoredBehaviour>::Read(const Json& in, StoredBehaviour& value, JsonReadContext& context) {
    if (!in.is_object() || !in.contains("type") || !in["type"].is_string())
        return context.Fail("expected a state behaviour {\"type\": name, \"fields\": {...}}, found " +
                            DescribeJson(in));
    value.type = in["type"].get<std::string>();
    // Absent fields become an empty object, so the fields of a behaviour read here are always a
    // JSON object.
    value.fields = Json::object();
    if (in.contains("fields")) {
        if (!in["fields"].is_object())
            return context.Fail("the fields of a state behaviour must be an object");
        value.fields = in["fields"];
    }
    return true;
}

bool JsonCodec<StoredBehaviour>::Write(const StoredBehaviour& value, OrderedJson& out, JsonWriteContext&) {
    out = OrderedJson::object();
    out["type"] = value.type;
    // The two JSON types differ in how they keep their keys, so the fields are carried over by
    // printing and parsing them again.
    out["fields"] = OrderedJson::parse(value.fields.dump());
    return true;
}

// ---- AnimatorController ------------------------------------------------------------------------

int AnimatorController::FindParameter(std::string_view name) const {
    // A linear search for the first match. Resolve refuses duplicate names, so in a resolved
    // controller the match is the only one; -1 means not found.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Stops at the first problem and puts its reason in error. Names are checked before transitions,
// so a transition may lead to a state that comes later in the list. It changes the controller as
// it goes (indices, event order, durations), and a failure can leave that work half done.
bool AnimatorController::Resolve(std::string& error) {
    // Cleared first, so any early return leaves the controller marked as not runnable, even if an
    // earlier call had succeeded.
    resolved_ = false;
    auto fail = [&](std::string why) {
        error = std::move(why);
        return false;
    };

    std::set<std::string, std::less<>> seen;
    for (const AnimatorParameter& p : parameters) {
        if (p.name.empty()) return fail("a parameter has no name");
        if (!seen.insert(p.name).second) return fail("the parameter '" + p.name + "' is declared twice");
    }
    if (states.empty()) return fail("the controller has no states");
    // Parameters and states are separate sets of names, so a state may share its name with a
    // parameter.
    seen.clear();
    for (const AnimatorState& s : states) {
        if (s.name.empty()) return fail("a state has no name");
        if (!seen.insert(s.name).second) return fail("the state '" + s.name + "' is declared twice");
    }

    // Checks one transition and fills in its indices. It serves both the states' own transitions
    // and the any-state ones; `where` names the place in messages, for example "state 'Idle',
    // transition 0".
    auto resolveTransition = [&](AnimatorTransition& t, const std::string& where) {
        t.destinationIndex = FindState(t.destination);
        if (t.destinationIndex < 0)
            return fail(where + " leads to the unknown state '" + t.destination + "'");
        if (t.conditions.empty() && !t.hasExitTime)
            return fail(where + " has neither a condition nor an exit time");
        if (!std::isfinite(t.exitTime) || t.exitTime < 0.0f) return fail(where + " has a negative exit time");
        // A duration of 0.25 is only warned about and set to 0, so resolving the same controller
        // again does not repeat the warning.
        if (t.duration != 0.0f) {
            LogWarning("Animator controller '{}': {} has a duration of {}; transitions are instant", Path(),
                       where, t.duration);
            t.duration = 0.0f;
        }
        for (AnimatorCondition& c : t.conditions) {
            c.parameterIndex = FindParameter(c.parameter);
            if (c.parameterIndex < 0)
                return fail(where + " tests the unknown parameter '" + c.parameter + "'");
            // The index is used to reach the parameter's type, so the check for an unknown name
            // has to come first.
            if (!ConditionFits(c.mode, parameters[c.parameterIndex].type))
                return fail(where + " tests '" + c.parameter + "' with a mode its type does not take");
        }
        return true;
    };

    for (AnimatorState& s : states) {
        const std::string where = "state '" + s.name + "'";
        if (!std::isfinite(s.length) || s.length <= 0.0f) return fail(where + " needs a length above 0");
        // A speed of 0 is accepted; only negative or non-finite speeds are refused.
        if (!std::isfinite(s.speed) || s.speed < 0.0f) return fail(where + " has a negative speed");
        for (const AnimationEvent& e : s.events) {
            if (e.function.empty()) return fail(where + " has an event without a method name");
            // Both ends are allowed: in a clip of 1 second, events at 0 and at 1 pass and one at
            // 1.01 fails.
            if (!std::isfinite(e.time) || e.time < 0.0f || e.time > s.length)
                return fail(where + " has the event '" + e.function + "' outside its clip");
        }
        // Runs after the time checks, since a NaN would break the ordering. It is stable so that
        // events at the same time keep their stored order: A at 0.5, B at 0.2, C at 0.5 becomes B,
        // A, C.
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        // Looks the type up now, so behaviour types must be registered before a controller that
        // uses them is resolved.
        for (const StoredBehaviour& b : s.behaviours)
            if (!TypeRegistry::Global().Find(b.type))
                return fail(where + " uses the unregistered state behaviour '" + b.type + "'");
        for (std::size_t i = 0; i < s.transitions.size(); ++i)
            if (!resolveTransition(s.transitions[i], where + ", transition " + std::to_string(i)))
                return false;
    }
    for (std::size_t i = 0; i < anyStateTransitions.size(); ++i)
        if (!resolveTransition(anyStateTransitions[i], "any-state transition " + std::to_string(i)))
            return false;

    // Index 0 is valid here because a controller without states was refused above.
    defaultIndex_ = defaultState.empty() ? 0 : FindState(defaultState);
    if (defaultIndex_ < 0) return fail("the default state '" + defaultState + "' does not exist");
    resolved_ = true;
    return true;
}

bool AnimatorController::TryFromJson(const Json& json, AnimatorController& out, std::string& error) {
    if (!json.is_object()) {
        error = "an animator controller is a JSON object";
        return false;
    }
    // Everything is read and resolved in a temporary, which is what leaves `out` untouched on a
    // failure.
    AnimatorController parsed;
    JsonReadContext context;
    if (!ReadFields(TypeInfoOf<AnimatorController>(), json, &parsed, context)) {
        error = context.error;
        return false;
    }
    if (!parsed.Resolve(error)) return false;
    // Only the controller's own members are moved, so the DataAsset part of `out` stays as it was.
    // The resolved indices remain right because moving the vectors keeps their order.
    out.parameters = std::move(parsed.parameters);
    out.states = std::move(parsed.states);
    out.anyStateTransitions = std::move(parsed.anyStateTransitions);
    out.defaultState = std::move(parsed.defaultState);
    out.resolved_ = true;
    out.defaultIndex_ = parsed.defaultIndex_;
    return true;
}

bool AnimatorController::TryFromText(std::string_view text, AnimatorController& out, std::string& error) {
    // Checked before parsing, so oversized text costs no parsing work. Exactly 1048576 bytes still
    // passes.
    if (text.size() > kMaxTextSize) {
        error = "the controller text is larger than " + std::to_string(kMaxTextSize) + " bytes";
        return false;
    }
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // tested next.
    const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) {
        error = "the controller text is not valid JSON";
        return false;
    }
    return TryFromJson(json, out, error);
}

void AnimatorController::OnLoaded() {
    std::string error;
    // A failure is only logged. The asset stays loaded but unresolved, which callers can see
    // through IsResolved.
    if (!Resolve(error)) LogError("Animator controller '{}' cannot run: {}", Path(), error);
}

}  // namespace engine
