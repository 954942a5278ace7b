#pragma once
// The simulated Android player class behind kAndroidPlayerClass: its static field "currentActivity"
// is the app's activity, which answers
//   "getPackageManager"()                    -> the package manager
//   "moveTaskToBack"(boolean)                -> true (counted; the app stays in the foreground here)
// and the package manager answers
//   "getLaunchIntentForPackage"(String)      -> an android.content.Intent for an installed package,
//                                               null for any other.

#include <string>
#include <string_view>
#include <vector>

#include "engine/plugins/java/java_simulation.h"
#include "engine/plugins/plugin_settings.h"

namespace engine {

// What the device reports about other apps.
struct AndroidDeviceSettings {
    std::vector<std::string> installedPackages;  // package names, e.g. "com.example.game"

    static void Reflect(TypeBuilder<AndroidDeviceSettings>& t) {
        t.Field("installedPackages", &AndroidDeviceSettings::installedPackages);
    }
};

// The simulated player class, its activity and the package manager (world service).
class AndroidPlayerSimulation final : public WorldService, public SimulatedJavaClass {
  public:
    static constexpr std::string_view kActivityClass = "android.app.Activity";
    static constexpr std::string_view kPackageManagerClass = "android.content.pm.PackageManager";
    static constexpr std::string_view kIntentClass = "android.content.Intent";

    explicit AndroidPlayerSimulation(World& world);
    static AndroidPlayerSimulation& Get(World& world);

    AndroidDeviceSettings& Settings() { return settings_; }
    bool IsInstalled(std::string_view packageName) const;
    // How often "moveTaskToBack" was called.
    int MoveTaskToBackCount() const { return moveTaskToBackCount_; }

    JavaValue GetStatic(std::string_view className, std::string_view field) override;

    // The activity's and package manager's methods (called by their simulated objects).
    JavaValue PackageManager() const { return JavaObject(packageManager_); }
    JavaValue MoveTaskToBack();

  private:
    AndroidDeviceSettings settings_;
    std::shared_ptr<SimulatedJavaObject> activity_;
    std::shared_ptr<SimulatedJavaObject> packageManager_;
    int moveTaskToBackCount_ = 0;
};

}  // namespace engine
