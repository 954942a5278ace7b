#pragma once
// The simulated Java side behind the bridge of engine/plugins/java/java_bridge.h.
//
// A simulated class derives from SimulatedJavaClass and answers static calls and static fields; the
// objects it hands out derive from SimulatedJavaObject and answer instance calls. Both throw
// JavaException for what a Java class would throw, including NoSuchMethodError for a method they do
// not have (ThrowNoSuchMethod, RequireArgs). They are registered by name with the world's JavaBridge,
// which records every call and can make chosen calls fail, for tests:
//
//     auto& bridge = engine::JavaBridge::Get(world);
//     bridge.SetException("nimbo.tools.PermittoPlugin", "check", "java.lang.SecurityException: denied");
//     bridge.Calls().Methods("nimbo.tools.PermittoPlugin");   // {"start", "instance", "check"}
//
// The bridge of a world comes with the built-in simulations: the Android player class (activity,
// package manager), the permission plug-in and the video-ad plug-in.
//
// Simulated objects may outlive the world that made them (a game static that keeps the activity);
// they hold no pointer into a world and find the simulation they serve in the current world.

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/plugins/call_log.h"
#include "engine/plugins/java/java_bridge.h"
#include "engine/scene/world.h"

namespace engine {

// The simulated side of one Java object.
class SimulatedJavaObject {
  public:
    explicit SimulatedJavaObject(std::string className) : className_(std::move(className)) {}
    virtual ~SimulatedJavaObject() = default;
    SimulatedJavaObject(const SimulatedJavaObject&) = delete;
    SimulatedJavaObject& operator=(const SimulatedJavaObject&) = delete;

    const std::string& ClassName() const { return className_; }

    // Runs an instance method; returns JavaValue::Void() from a method that returns nothing.
    virtual JavaValue Call(std::string_view method, const JavaArgs& args);

  private:
    std::string className_;
};

// The simulated side of one Java class.
class SimulatedJavaClass {
  public:
    virtual ~SimulatedJavaClass() = default;
    virtual JavaValue CallStatic(std::string_view className, std::string_view method, const JavaArgs& args);
    virtual JavaValue GetStatic(std::string_view className, std::string_view field);
};

// Throws the NoSuchMethodError of a method that `owner` (a class name) does not have.
[[noreturn]] void ThrowNoSuchMethod(std::string_view owner, std::string_view method, const JavaArgs& args);
// Throws the NoSuchMethodError unless `args` have exactly these kinds (null passes for an object).
void RequireArgs(std::string_view owner, std::string_view method, const JavaArgs& args,
                 std::initializer_list<JavaKind> kinds);

// The registry of simulated Java classes of one world, with the log of every call made through the
// bridge (world service).
class JavaBridge final : public WorldService {
  public:
    explicit JavaBridge(World& world) : world_(world) {}

    // The bridge of `world`, added on first use with the built-in simulations registered.
    static JavaBridge& Get(World& world);

    // Registers a simulated class under `name`, replacing any earlier one. The first form does not
    // take ownership (the simulation must live as long as the world).
    void RegisterClass(std::string name, SimulatedJavaClass& simulation);
    void RegisterClass(std::string name, std::unique_ptr<SimulatedJavaClass> simulation);
    SimulatedJavaClass* FindClass(std::string_view name) const;

    // Every static call, static field read (recorded under the field's name) and instance call, by
    // Java class name, failed ones included, with the arguments as JavaValue::ToString gives them.
    const CallLog& Calls() const { return calls_; }
    CallLog& Calls() { return calls_; }

    // Makes every later call of `member` (a static method, a static field, or an instance method of
    // an object of that class) of `className` throw a Java exception with `message`, until cleared.
    void SetException(std::string className, std::string member, std::string message);
    void ClearExceptions() { exceptions_.clear(); }

    // The calls behind JavaClass and JavaObject: false with the exception's text in `error`.
    bool CallStatic(std::string_view className, std::string_view method, const JavaArgs& args,
                    JavaValue& result, std::string& error);
    bool GetStatic(std::string_view className, std::string_view field, JavaValue& result, std::string& error);
    bool CallInstance(const JavaObject& object, std::string_view method, const JavaArgs& args,
                      JavaValue& result, std::string& error);

  private:
    void RegisterBuiltIns();
    void Record(std::string_view className, std::string_view member, const JavaArgs& args);
    void ThrowIfInjected(std::string_view className, std::string_view member) const;

    World& world_;
    std::map<std::string, SimulatedJavaClass*, std::less<>> classes_;
    std::vector<std::unique_ptr<SimulatedJavaClass>> owned_;
    std::map<std::pair<std::string, std::string>, std::string> exceptions_;
    CallLog calls_;
};

}  // namespace engine
