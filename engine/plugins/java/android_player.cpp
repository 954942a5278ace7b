/*
 * Answers Java calls on the activity and package manager by comparing method names. The two
 * objects hold no device state; they look up the current world's AndroidPlayerSimulation at each
 * call and use its settings and counter. A caller gets the activity from GetStatic, the package
 * manager from the activity, and launch intents from the package manager.
 */
#include "engine/plugins/java/android_player.h"

#include <algorithm>

namespace engine {

namespace {

// Needs a current world, as the pointer is dereferenced unchecked.
AndroidPlayerSimulation& CurrentPlayer() {
    return AndroidPlayerSimulation::Get(*World::Current());
}

class SimulatedActivity final : public SimulatedJavaObject {
  public:
    SimulatedActivity() : SimulatedJavaObject(std::string(AndroidPlayerSimulation::kActivityClass)) {}

    JavaValue Call(std::string_view method, const JavaArgs& args) override {
        if (method == "getPackageManager") {
            RequireArgs(ClassName(), method, args, {});
            return CurrentPlayer().PackageManager();
        }
        if (method == "moveTaskToBack") {
            RequireArgs(ClassName(), method, args, {JavaKind::Bool});
            return CurrentPlayer().MoveTaskToBack();
        }
        // Ends the function without a return value, so it relies on this call not returning.
        ThrowNoSuchMethod(ClassName(), method, args);
    }
};

class SimulatedPackageManager final : public SimulatedJavaObject {
  public:
    SimulatedPackageManager()
        : SimulatedJavaObject(std::string(AndroidPlayerSimulation::kPackageManagerClass)) {}

    JavaValue Call(std::string_view method, const JavaArgs& args) override {
        if (method != "getLaunchIntentForPackage") ThrowNoSuchMethod(ClassName(), method, args);
        RequireArgs(ClassName(), method, args, {JavaKind::String});
        // An absent package is a normal answer, not an error: the bridge accepts null where an
        // object is expected.
        if (!CurrentPlayer().IsInstalled(args[0].AsString())) return JavaValue::Null();
        return JavaObject(
            std::make_shared<SimulatedJavaObject>(std::string(AndroidPlayerSimulation::kIntentClass)));
    }
};

}  // namespace

// Both objects are made once, so repeated lookups yield the same activity and package manager.
AndroidPlayerSimulation::AndroidPlayerSimulation(World&)
    : activity_(std::make_shared<SimulatedActivity>()),
      packageManager_(std::make_shared<SimulatedPackageManager>()) {}

AndroidPlayerSimulation& AndroidPlayerSimulation::Get(World& world) {
    return world.GetOrAddService<AndroidPlayerSimulation>();
}

bool AndroidPlayerSimulation::IsInstalled(std::string_view packageName) const {
    const auto& installed = settings_.installedPackages;
    return std::find(installed.begin(), installed.end(), packageName) != installed.end();
}

JavaValue AndroidPlayerSimulation::GetStatic(std::string_view className, std::string_view field) {
    // The class name is not compared here; other fields fall through to the base class.
    if (field == "currentActivity") return JavaObject(activity_);
    return SimulatedJavaClass::GetStatic(className, field);
}

JavaValue AndroidPlayerSimulation::MoveTaskToBack() {
    ++moveTaskToBackCount_;
    return true;
}

}  // namespace engine
