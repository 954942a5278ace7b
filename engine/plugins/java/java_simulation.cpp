/*
 * Carries a call from the bridge to the simulation registered for it and turns what that throws
 * into a false result with an error text. The three call paths (static call, static field,
 * instance call) share one order: record the call, find the target, throw an injected exception if
 * one is set, then run the simulation. The base-class members throw the Java error for a missing
 * member, so a simulation overrides what it answers and falls back to them for the rest. The class
 * table holds plain pointers, and only simulations handed over as unique_ptr are kept alive here.
 */
#include "engine/plugins/java/java_simulation.h"

#include <exception>

#include <fmt/format.h>

#include "engine/plugins/java/android_player.h"
#include "engine/plugins/java/permission_plugin.h"
#include "engine/plugins/java/video_ad_plugin.h"

namespace engine {

namespace {

// Joins the kind names with ", " for the error text; no arguments give an empty string, so the
// message reads "taking ()".
std::string ArgKinds(const JavaArgs& args) {
    std::string out;
    for (const JavaValue& a : args) {
        if (!out.empty()) out += ", ";
        out += JavaKindName(a.Kind());
    }
    return out;
}

// Runs a call into a simulation and turns what it throws into a failed call.
template <class F>
bool Guarded(F&& call, std::string& error) {
    try {
        call();
        return true;
    } catch (const JavaException& e) {
        // JavaException is itself a std::exception, so this handler must come first, or its text
        // would get the RuntimeException prefix below.
        error = e.what();
    } catch (const std::exception& e) {
        error = std::string("java.lang.RuntimeException: ") + e.what();
    }
    return false;
}

}  // namespace

JavaValue SimulatedJavaObject::Call(std::string_view method, const JavaArgs& args) {
    // ThrowNoSuchMethod is [[noreturn]], which is why a function with a result may end on it.
    ThrowNoSuchMethod(className_, method, args);
}

JavaValue SimulatedJavaClass::CallStatic(std::string_view className, std::string_view method,
                                         const JavaArgs& args) {
    ThrowNoSuchMethod(className, method, args);
}

JavaValue SimulatedJavaClass::GetStatic(std::string_view className, std::string_view field) {
    throw JavaException(
        fmt::format("java.lang.NoSuchFieldError: no static field \"{}\" in class {}", field, className));
}

void ThrowNoSuchMethod(std::string_view owner, std::string_view method, const JavaArgs& args) {
    throw JavaException(fmt::format("java.lang.NoSuchMethodError: no method \"{}\" taking ({}) in class {}",
                                    method, ArgKinds(args), owner));
}

// Call this before indexing `args`, since it also proves the count. For kinds {Object, String},
// the arguments (null, "a") fit, while ("a", null) do not: null stands in for an object but not
// for a string.
void RequireArgs(std::string_view owner, std::string_view method, const JavaArgs& args,
                 std::initializer_list<JavaKind> kinds) {
    bool fits = args.size() == kinds.size();
    auto kind = kinds.begin();
    // With different sizes `fits` starts false and the loop never runs, so `kind` is not read past
    // the end of the list.
    for (std::size_t i = 0; fits && i < args.size(); ++i, ++kind) {
        const JavaKind given = args[i].Kind();
        fits = given == *kind || (*kind == JavaKind::Object && given == JavaKind::Null);
    }
    if (!fits) ThrowNoSuchMethod(owner, method, args);
}

JavaBridge& JavaBridge::Get(World& world) {
    if (auto* bridge = world.GetService<JavaBridge>()) return *bridge;
    JavaBridge& bridge = world.AddService<JavaBridge>(world);
    // Runs only when the bridge is created, so a later Get does not overwrite a class registered
    // in place of a built-in.
    bridge.RegisterBuiltIns();
    return bridge;
}

void JavaBridge::RegisterBuiltIns() {
    RegisterClass(std::string(kAndroidPlayerClass), AndroidPlayerSimulation::Get(world_));
    RegisterClass(std::string(kPermissionPluginClass), PermissionPluginSimulation::Get(world_));
    RegisterClass(std::string(kVideoAdPluginClass), VideoAdPluginSimulation::Get(world_));
}

void JavaBridge::RegisterClass(std::string name, SimulatedJavaClass& simulation) {
    classes_[std::move(name)] = &simulation;
}

void JavaBridge::RegisterClass(std::string name, std::unique_ptr<SimulatedJavaClass> simulation) {
    // A null simulation is ignored, and an earlier class under that name stays registered.
    if (!simulation) return;
    // Register before the move below empties `simulation`; the object's address does not change
    // with it. A simulation replaced later stays in owned_, so pointers from FindClass remain
    // valid as long as the bridge.
    RegisterClass(std::move(name), *simulation);
    owned_.push_back(std::move(simulation));
}

SimulatedJavaClass* JavaBridge::FindClass(std::string_view name) const {
    // The map's std::less<> comparator lets find take the string_view without building a string.
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

void JavaBridge::SetException(std::string className, std::string member, std::string message) {
    exceptions_[{std::move(className), std::move(member)}] = std::move(message);
}

void JavaBridge::Record(std::string_view className, std::string_view member, const JavaArgs& args) {
    std::vector<std::string> texts;
    texts.reserve(args.size());
    for (const JavaValue& a : args) texts.push_back(a.ToString());
    calls_.Record(std::string(className), std::string(member), std::move(texts));
}

void JavaBridge::ThrowIfInjected(std::string_view className, std::string_view member) const {
    // This map has the default comparator, so the lookup needs a key pair of real strings.
    auto it = exceptions_.find({std::string(className), std::string(member)});
    if (it != exceptions_.end()) throw JavaException(it->second);
}

bool JavaBridge::CallStatic(std::string_view className, std::string_view method, const JavaArgs& args,
                            JavaValue& result, std::string& error) {
    // Recorded before Guarded, so a call to an unknown class or one that throws is still in the
    // log.
    Record(className, method, args);
    return Guarded(
        [&] {
            SimulatedJavaClass* simulation = FindClass(className);
            if (!simulation)
                throw JavaException("java.lang.ClassNotFoundException: " + std::string(className));
            // Comes after the class lookup: an exception set for an unregistered class does not
            // show, and the caller gets ClassNotFoundException.
            ThrowIfInjected(className, method);
            // The assignment happens only once the simulation has returned, so a throw leaves
            // `result` as it was.
            result = simulation->CallStatic(className, method, args);
        },
        error);
}

bool JavaBridge::GetStatic(std::string_view className, std::string_view field, JavaValue& result,
                           std::string& error) {
    Record(className, field, {});
    return Guarded(
        [&] {
            SimulatedJavaClass* simulation = FindClass(className);
            if (!simulation)
                throw JavaException("java.lang.ClassNotFoundException: " + std::string(className));
            ThrowIfInjected(className, field);
            result = simulation->GetStatic(className, field);
        },
        error);
}

bool JavaBridge::CallInstance(const JavaObject& object, std::string_view method, const JavaArgs& args,
                              JavaValue& result, std::string& error) {
    // Calls on a null reference are logged under the class name "null".
    const std::string className = object.IsNull() ? std::string("null") : object.ClassName();
    Record(className, method, args);
    return Guarded(
        [&] {
            if (object.IsNull()) {
                throw JavaException(fmt::format(
                    "java.lang.NullPointerException: attempt to invoke \"{}\" on a null object reference",
                    method));
            }
            ThrowIfInjected(className, method);
            // Uses the object's own simulation, not the class table, so an object answers even if
            // its class name was never registered.
            result = object.Simulation()->Call(method, args);
        },
        error);
}

}  // namespace engine
