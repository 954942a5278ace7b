#pragma once
// `DeviceProfile`: the device the headless app pretends to run on (platform, model, memory, screen,
// sensors, network, app version), read from a JSON file such as content/device.json:
//
//     {"platform": "Android", "deviceModel": "...", "systemMemorySize": 4096,
//      "screenWidth": 1080, "screenHeight": 1920, "dpi": 420, "orientation": 1,
//      "safeArea": {"x": 0, "y": 0, "width": 1080, "height": 1920},
//      "supportsGyroscope": true, "supportsAccelerometer": true, "internetReachability": 2,
//      "version": "1.0.0", "buildCode": 1, "debugBuild": false}
//
// Members missing from the file keep the defaults below (a mid-range Android phone in portrait).
// The platform is stored by name; orientation and reachability as their integers. Screen sizes
// and the safe area are pixels in the profile's orientation, origin at the bottom left; an empty
// safe area (zero width or height) means the whole screen.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/enum_names.h"
#include "engine/math/rect.h"
#include "engine/reflect/type_builder.h"

namespace engine {

enum class RuntimePlatform {
    Android = 0,
    IPhonePlayer = 1,
    WindowsEditor = 2,
    OSXEditor = 3,
    LinuxPlayer = 4
};

// Unknown is what a device reports before it knows; AutoRotation follows the device when set.
enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,  // turned a quarter counter-clockwise from portrait
    LandscapeRight = 4,
    AutoRotation = 5,
};

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::RuntimePlatform> {
    static constexpr engine::EnumName<engine::RuntimePlatform> entries[] = {
        {engine::RuntimePlatform::Android, "Android"},
        {engine::RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
        {engine::RuntimePlatform::WindowsEditor, "WindowsEditor"},
        {engine::RuntimePlatform::OSXEditor, "OSXEditor"},
        {engine::RuntimePlatform::LinuxPlayer, "LinuxPlayer"},
    };
};

template <>
struct engine::EnumNames<engine::ScreenOrientation> {
    static constexpr engine::EnumName<engine::ScreenOrientation> entries[] = {
        {engine::ScreenOrientation::Unknown, "Unknown"},
        {engine::ScreenOrientation::Portrait, "Portrait"},
        {engine::ScreenOrientation::PortraitUpsideDown, "PortraitUpsideDown"},
        {engine::ScreenOrientation::LandscapeLeft, "LandscapeLeft"},
        {engine::ScreenOrientation::LandscapeRight, "LandscapeRight"},
        {engine::ScreenOrientation::AutoRotation, "AutoRotation"},
    };
};

namespace engine {

// Biggest screen side a profile may give, in pixels.
inline constexpr int kMaxScreenPixels = 16384;
// Biggest profile file read.
inline constexpr std::size_t kMaxDeviceProfileBytes = 64u * 1024u;

// A pixel rectangle as stored in the profile.
struct ProfileRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Rect ToRect() const { return Rect{x, y, width, height}; }

    static void Reflect(TypeBuilder<ProfileRect>& t) {
        t.Field("x", &ProfileRect::x)
            .Field("y", &ProfileRect::y)
            .Field("width", &ProfileRect::width)
            .Field("height", &ProfileRect::height);
    }
};

struct DeviceProfile {
    std::string platform = "Android";
    std::string deviceModel = "Zorbel Reference Phone";
    int systemMemorySize = 4096;  // MB
    int screenWidth = 1080;
    int screenHeight = 1920;
    float dpi = 420.0f;  // 0 when the device does not report it
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    ProfileRect safeArea;
    bool supportsGyroscope = true;
    bool supportsAccelerometer = true;
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string version = "1.0.0";
    int buildCode = 1;
    bool debugBuild = false;  // a development build (debug menus, test ad modes)

    // The platform named by `platform` (valid after a successful parse).
    RuntimePlatform Platform() const;
    // The safe area, the whole screen when the stored one is empty.
    Rect SafeArea() const;

    static void Reflect(TypeBuilder<DeviceProfile>& t) {
        t.Field("platform", &DeviceProfile::platform)
            .Field("deviceModel", &DeviceProfile::deviceModel)
            .Field("systemMemorySize", &DeviceProfile::systemMemorySize)
            .Field("screenWidth", &DeviceProfile::screenWidth)
            .Field("screenHeight", &DeviceProfile::screenHeight)
            .Field("dpi", &DeviceProfile::dpi)
            .Field("orientation", &DeviceProfile::orientation)
            .Field("safeArea", &DeviceProfile::safeArea)
            .Field("supportsGyroscope", &DeviceProfile::supportsGyroscope)
            .Field("supportsAccelerometer", &DeviceProfile::supportsAccelerometer)
            .Field("internetReachability", &DeviceProfile::internetReachability)
            .Field("version", &DeviceProfile::version)
            .Field("buildCode", &DeviceProfile::buildCode)
            .Field("debugBuild", &DeviceProfile::debugBuild);
    }
};

// Parses and checks a profile (known platform name, screen sides 1..kMaxScreenPixels, a concrete
// orientation, a safe area inside the screen, no negative memory or dpi). On failure `out` is
// unchanged and `error` says why.
bool TryParseDeviceProfile(std::string_view text, DeviceProfile& out, std::string& error);

// Reads the file (at most kMaxDeviceProfileBytes) and parses it as above.
bool TryLoadDeviceProfile(const std::filesystem::path& path, DeviceProfile& out, std::string& error);

}  // namespace engine
