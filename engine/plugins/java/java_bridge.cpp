/*
 * Gives Java calls typed results. The methods of JavaObject and JavaClass find the bridge of the
 * current world, make the call through it and compare the kind of the result with the kind
 * requested. If a step fails they return false, and `out` is written only after all have
 * succeeded.
 */
#include "engine/plugins/java/java_bridge.h"

#include <fmt/format.h>

#include "engine/plugins/java/java_simulation.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// Null, with `error` filled in, when no world is current; callers test the pointer before using
// it.
JavaBridge* CurrentBridge(std::string& error) {
    World* world = World::Current();
    if (!world) {
        error = "java.lang.IllegalStateException: no world is running";
        return nullptr;
    }
    return &JavaBridge::Get(*world);
}

// Whether a result fits what the caller asked for; a method returning another type is a method the
// caller's signature does not name.
bool ResultFits(const JavaValue& result, JavaKind expected) {
    // A Java reference may be null, so Null passes as an Object. This lets
    // getLaunchIntentForPackage report a package that is not installed without failing the call.
    if (expected == JavaKind::Object)
        return result.Kind() == JavaKind::Object || result.Kind() == JavaKind::Null;
    // Other kinds must match exactly, Void included: a boolean result is not silently dropped by a
    // call that expects none.
    return result.Kind() == expected;
}

bool CheckResult(const JavaValue& result, JavaKind expected, std::string_view owner, std::string_view member,
                 std::string& error) {
    if (ResultFits(result, expected)) return true;
    // Calling moveTaskToBack through the void Call, for example, gives
    // "java.lang.NoSuchMethodError: android.app.Activity.moveTaskToBack returns boolean, not
    // void".
    error = fmt::format("java.lang.NoSuchMethodError: {}.{} returns {}, not {}", owner, member,
                        JavaKindName(result.Kind()), JavaKindName(expected));
    return false;
}

}  // namespace

std::string_view JavaKindName(JavaKind kind) {
    switch (kind) {
        case JavaKind::Void:
            return "void";
        case JavaKind::Null:
            return "null";
        case JavaKind::Bool:
            return "boolean";
        case JavaKind::Int:
            return "int";
        case JavaKind::String:
            return "String";
        case JavaKind::Object:
            return "Object";
    }
    // Reached by a value outside the enumerators.
    return "unknown";
}

std::string JavaValue::ToString() const {
    switch (kind_) {
        case JavaKind::Void:
            return "void";
        case JavaKind::Null:
            return "null";
        case JavaKind::Bool:
            return bool_ ? "true" : "false";
        case JavaKind::Int:
            return std::to_string(int_);
        case JavaKind::String:
            // Text is returned without quotes, so the String "true" and the Bool true read the
            // same.
            return text_;
        case JavaKind::Object:
            return "<" + object_.ClassName() + ">";
    }
    return {};
}

std::string JavaObject::ClassName() const {
    // An object without a target has an empty class name, which lets error messages be built for
    // it too.
    return target_ ? target_->ClassName() : std::string();
}

namespace {

bool CallInstanceExpecting(const JavaObject& object, std::string_view method, const JavaArgs& args,
                           JavaKind expected, JavaValue& result, std::string& error) {
    JavaBridge* bridge = CurrentBridge(error);
    // The order matters: `&&` stops at a missing bridge or a failed call, so the kind is checked
    // just for a call that succeeded. The check comes after the call, so effects of the method
    // remain even when its result is refused.
    return bridge && bridge->CallInstance(object, method, args, result, error) &&
           CheckResult(result, expected, object.ClassName(), method, error);
}

bool CallStaticExpecting(const std::string& className, std::string_view method, const JavaArgs& args,
                         JavaKind expected, JavaValue& result, std::string& error) {
    JavaBridge* bridge = CurrentBridge(error);
    return bridge && bridge->CallStatic(className, method, args, result, error) &&
           CheckResult(result, expected, className, method, error);
}

}  // namespace

bool JavaObject::Call(std::string_view method, const JavaArgs& args, std::string& error) const {
    JavaValue result;
    return CallInstanceExpecting(*this, method, args, JavaKind::Void, result, error);
}

bool JavaObject::CallBool(std::string_view method, const JavaArgs& args, bool& out,
                          std::string& error) const {
    JavaValue result;
    // On failure `out` keeps the value the caller gave it.
    if (!CallInstanceExpecting(*this, method, args, JavaKind::Bool, result, error)) return false;
    out = result.AsBool();
    return true;
}

bool JavaObject::CallObject(std::string_view method, const JavaArgs& args, JavaObject& out,
                            std::string& error) const {
    JavaValue result;
    if (!CallInstanceExpecting(*this, method, args, JavaKind::Object, result, error)) return false;
    // May also be reached with a Null result, so success alone does not prove that there is an
    // object.
    out = result.AsObject();
    return true;
}

bool JavaClass::CallStatic(std::string_view method, const JavaArgs& args, std::string& error) const {
    JavaValue result;
    return CallStaticExpecting(name_, method, args, JavaKind::Void, result, error);
}

bool JavaClass::CallStaticBool(std::string_view method, const JavaArgs& args, bool& out,
                               std::string& error) const {
    JavaValue result;
    if (!CallStaticExpecting(name_, method, args, JavaKind::Bool, result, error)) return false;
    out = result.AsBool();
    return true;
}

bool JavaClass::CallStaticObject(std::string_view method, const JavaArgs& args, JavaObject& out,
                                 std::string& error) const {
    JavaValue result;
    if (!CallStaticExpecting(name_, method, args, JavaKind::Object, result, error)) return false;
    out = result.AsObject();
    return true;
}

bool JavaClass::GetStaticObject(std::string_view field, JavaObject& out, std::string& error) const {
    JavaBridge* bridge = CurrentBridge(error);
    JavaValue result;
    if (!bridge || !bridge->GetStatic(name_, field, result, error)) return false;
    // Tests the kind directly instead of using CheckResult, because a mismatched field is reported
    // as NoSuchFieldError, not NoSuchMethodError.
    if (!ResultFits(result, JavaKind::Object)) {
        error = fmt::format("java.lang.NoSuchFieldError: {}.{} is of type {}, not Object", name_, field,
                            JavaKindName(result.Kind()));
        return false;
    }
    out = result.AsObject();
    return true;
}

// Fails as GetStaticObject does, for instance when no world is running.
bool TryGetCurrentActivity(JavaObject& out, std::string& error) {
    return JavaClass(kAndroidPlayerClass).GetStaticObject("currentActivity", out, error);
}

}  // namespace engine
