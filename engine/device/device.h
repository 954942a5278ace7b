#pragma once
// `Device`: the per-world state of the device the app runs on: the screen, the application settings
// and the system facts, started from a `DeviceProfile`. Game code reads it through the `Screen`,
// `Application` and `SystemInfo` facades; the app and tests apply a profile or change the state
// directly (a notch, a window resize, losing the network).

#include <string>
#include <vector>

#include "engine/device/device_profile.h"
#include "engine/math/rect.h"
#include "engine/scene/world.h"

namespace engine {

// Screen sleep time-out values besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 420.0f;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool autoRotation = false;  // set by asking for AutoRotation; the orientation stays concrete
    Rect safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};
    int sleepTimeout = SleepTimeout::SystemSetting;
};

struct ApplicationState {
    RuntimePlatform platform = RuntimePlatform::Android;
    std::string version;
    int buildCode = 0;
    bool debugBuild = false;
    int targetFrameRate = -1;  // -1: the platform's default rate
    int qualityLevel = 2;
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> openedUrls;  // every OpenURL, in order
    int quitRequests = 0;
};

struct SystemState {
    std::string deviceModel;
    int systemMemorySize = 0;  // MB
    bool supportsGyroscope = false;
    bool supportsAccelerometer = false;
};

class Device : public WorldService {
  public:
    explicit Device(const DeviceProfile& profile = {});

    // The device of a world, added with the default profile when missing.
    static Device& Get(World& world);
    // The device of the current world; without a current world, one shared default device.
    static Device& Current();

    // Resets every state from the profile (opened links and quit requests are cleared too).
    void ApplyProfile(const DeviceProfile& profile);
    const DeviceProfile& Profile() const { return profile_; }

    ScreenState screen;
    ApplicationState application;
    SystemState system;

  private:
    DeviceProfile profile_;
};

}  // namespace engine
