/*
 * Fills a device's screen, application and system state from a profile, and finds the device that
 * the static facades work on. The constructor goes through ApplyProfile, so a new device and a
 * re-profiled one start from the same state.
 */
#include "engine/device/device.h"

#include <memory>

namespace engine {

Device::Device(const DeviceProfile& profile) {
    ApplyProfile(profile);
}

Device& Device::Get(World& world) {
    return world.GetOrAddService<Device>();
}

Device& Device::Current() {
    if (World* world = World::Current()) return Get(*world);
    WorldContext::CurrentOrLog("The device");
    // With no world a call reads the default device and keeps nothing.
    static std::unique_ptr<Device> detached;
    detached = std::make_unique<Device>();
    return *detached;
}

void Device::ApplyProfile(const DeviceProfile& profile) {
    profile_ = profile;
    // Starting from a fresh struct also resets what a profile doesn't carry: auto-rotation goes
    // off and the sleep time-out returns to SystemSetting.
    screen = ScreenState{};
    screen.width = profile.screenWidth;
    screen.height = profile.screenHeight;
    screen.dpi = profile.dpi;
    screen.orientation = profile.orientation;
    screen.safeArea = profile.SafeArea();

    // Likewise the frame rate goes back to -1 and the quality level to 2.
    application = ApplicationState{};
    application.platform = profile.Platform();
    application.version = profile.version;
    application.buildCode = profile.buildCode;
    application.debugBuild = profile.debugBuild;
    application.internetReachability = profile.internetReachability;

    system = SystemState{};
    system.deviceModel = profile.deviceModel;
    system.systemMemorySize = profile.systemMemorySize;
    system.supportsGyroscope = profile.supportsGyroscope;
    system.supportsAccelerometer = profile.supportsAccelerometer;
}

}  // namespace engine
