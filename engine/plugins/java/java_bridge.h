#pragma once
// The Java bridge: calls from game code into Java classes and objects of the Android side.
//
//     engine::JavaObject activity;
//     std::string error;
//     if (!engine::JavaClass(engine::kAndroidPlayerClass).GetStaticObject("currentActivity", activity,
//     error)) {
//         engine::LogError("exception{}", error);   // a Java exception, caught by the bridge
//     }
//
// Every call returns true on success, with the result in the output slot, or false with the text of
// the Java exception in `error` (the output slot is then left as it was). Nothing is thrown out of
// the bridge: an unknown class, method or field, a result of another type than the call expects,
// a call on a null object, and an exception raised by the Java side all come back that way.
//
// On this headless platform the Java side is simulated: each class is a C++ simulation registered by
// name with the world's JavaBridge (engine/plugins/java/java_simulation.h), which records every call.

#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's Android player class; its static field "currentActivity" is the app's activity, whose
// methods "getPackageManager" and "moveTaskToBack" the simulation provides.
inline constexpr std::string_view kAndroidPlayerClass = "engine.android.Player";

// A Java exception raised by a simulated class; the bridge turns it into a failed call.
class JavaException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class JavaValue;
class SimulatedJavaObject;
using JavaArgs = std::vector<JavaValue>;

// A reference to a Java object, or null. Copies refer to the same object.
class JavaObject {
  public:
    JavaObject() = default;
    explicit JavaObject(std::shared_ptr<SimulatedJavaObject> target) : target_(std::move(target)) {}

    bool IsNull() const { return target_ == nullptr; }
    explicit operator bool() const { return target_ != nullptr; }
    // The Java class name of the object; empty for null.
    std::string ClassName() const;
    // The simulation behind the object (tests).
    SimulatedJavaObject* Simulation() const { return target_.get(); }

    // Instance calls: no result, a boolean result, an object result (which may be null).
    bool Call(std::string_view method, const JavaArgs& args, std::string& error) const;
    bool CallBool(std::string_view method, const JavaArgs& args, bool& out, std::string& error) const;
    bool CallObject(std::string_view method, const JavaArgs& args, JavaObject& out, std::string& error) const;

    friend bool operator==(const JavaObject& a, const JavaObject& b) { return a.target_ == b.target_; }

  private:
    std::shared_ptr<SimulatedJavaObject> target_;
};

enum class JavaKind { Void = 0, Null = 1, Bool = 2, Int = 3, String = 4, Object = 5 };

// An argument or a result of a Java call: text, int, boolean, an object or null, or void (the result
// of a method that returns nothing).
class JavaValue {
  public:
    JavaValue() = default;  // void
    // Exactly bool and int, so that pointers and other integer types do not convert by accident.
    template <class B>
    requires std::same_as<B, bool> JavaValue(B value) : kind_(JavaKind::Bool), bool_(value) {}
    template <class I>
    requires std::same_as<I, int> JavaValue(I value) : kind_(JavaKind::Int), int_(value) {}
    JavaValue(const char* text) : kind_(text ? JavaKind::String : JavaKind::Null), text_(text ? text : "") {}
    JavaValue(std::string text) : kind_(JavaKind::String), text_(std::move(text)) {}
    JavaValue(JavaObject object)
        : kind_(object ? JavaKind::Object : JavaKind::Null), object_(std::move(object)) {}

    static JavaValue Void() { return JavaValue(); }
    static JavaValue Null() { return JavaValue(JavaObject()); }

    JavaKind Kind() const { return kind_; }
    bool AsBool() const { return bool_; }
    int AsInt() const { return int_; }
    const std::string& AsString() const { return text_; }
    // The object of an object value; null for anything else.
    const JavaObject& AsObject() const { return object_; }

    // For call logs: text as it is, numbers and booleans in decimal and "true"/"false", "null",
    // "<ClassName>" for an object, "void".
    std::string ToString() const;

  private:
    JavaKind kind_ = JavaKind::Void;
    bool bool_ = false;
    int int_ = 0;
    std::string text_;
    JavaObject object_;
};

// Name of a kind for messages ("boolean", "String", ...).
std::string_view JavaKindName(JavaKind kind);

// A handle on a Java class by name, for static calls and static fields.
class JavaClass {
  public:
    explicit JavaClass(std::string name) : name_(std::move(name)) {}
    explicit JavaClass(std::string_view name) : name_(name) {}
    explicit JavaClass(const char* name) : name_(name ? name : "") {}

    const std::string& Name() const { return name_; }

    bool CallStatic(std::string_view method, const JavaArgs& args, std::string& error) const;
    bool CallStaticBool(std::string_view method, const JavaArgs& args, bool& out, std::string& error) const;
    bool CallStaticObject(std::string_view method, const JavaArgs& args, JavaObject& out,
                          std::string& error) const;
    // A static field holding an object (which may be null).
    bool GetStaticObject(std::string_view field, JavaObject& out, std::string& error) const;

  private:
    std::string name_;
};

// The "currentActivity" of the Android player class.
bool TryGetCurrentActivity(JavaObject& out, std::string& error);

}  // namespace engine
