#include "engine/device/device.h"

namespace engine {

Device::Device(const DeviceProfile& profile) { ApplyProfile(profile); }

Device& Device::Get(World& world) {
    return world.GetOrAddService<Device>();
}

Device& Device::Current() {
    if (World* world = World::Current()) return Get(*world);
    static Device fallback;
    return fallback;
}

void Device::ApplyProfile(const DeviceProfile& profile) {
    profile_ = profile;
    screen = ScreenState{};
    screen.width = profile.screenWidth;
    screen.height = profile.screenHeight;
    screen.dpi = profile.dpi;
    screen.orientation = profile.orientation;
    screen.safeArea = profile.SafeArea();

    application = ApplicationState{};
    application.platform = profile.Platform();
    application.version = profile.version;
    application.buildCode = profile.buildCode;
    application.internetReachability = profile.internetReachability;

    system = SystemState{};
    system.deviceModel = profile.deviceModel;
    system.systemMemorySize = profile.systemMemorySize;
    system.supportsGyroscope = profile.supportsGyroscope;
    system.supportsAccelerometer = profile.supportsAccelerometer;
}

}  // namespace engine
