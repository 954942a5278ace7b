/*
 * Turns JSON text or a file into a checked device profile, and derives the typed platform and safe
 * area from its stored fields. Loading limits the size, reads the text and hands it to the parser,
 * which fills a local profile, runs the checks and only then writes the caller's object. Platform
 * and SafeArea rely on those checks having passed.
 */
#include "engine/device/device_profile.h"

#include <system_error>

#include "engine/io/files.h"
#include "engine/io/json_record.h"

namespace engine {

namespace {

bool IsConcrete(ScreenOrientation o) {
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown ||
           o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

// The reason the profile cannot be used, or empty.
std::string Check(const DeviceProfile& p) {
    // Passing this check means Platform() finds the name and doesn't need its Android fallback.
    if (!EnumFromName<RuntimePlatform>(p.platform).has_value())
        return "unknown platform \"" + p.platform + "\"";
    if (p.screenWidth < 1 || p.screenWidth > kMaxScreenPixels || p.screenHeight < 1 ||
        p.screenHeight > kMaxScreenPixels) {
        return "screen size " + std::to_string(p.screenWidth) + "x" + std::to_string(p.screenHeight) +
               " is outside 1.." + std::to_string(kMaxScreenPixels);
    }
    // The orientation is stored as an integer, so the file can hold Unknown (0), AutoRotation (5)
    // or a number outside the enumeration; all of these are refused.
    if (!IsConcrete(p.orientation))
        return "orientation " + std::to_string(static_cast<int>(p.orientation)) +
               " is not a screen orientation";
    if (p.internetReachability < NetworkReachability::NotReachable ||
        p.internetReachability > NetworkReachability::ReachableViaLocalAreaNetwork) {
        return "internetReachability " + std::to_string(static_cast<int>(p.internetReachability)) +
               " is unknown";
    }
    if (p.systemMemorySize < 0) return "systemMemorySize is negative";
    // Written as a negated >= so that NaN, which fails every comparison, is refused too; 0 passes.
    if (!(p.dpi >= 0.0f)) return "dpi is negative";
    const ProfileRect& s = p.safeArea;
    // One zero side is enough to count as empty. The bounds are then skipped, because SafeArea()
    // replaces such a rectangle with the whole screen.
    const bool empty = s.width == 0.0f || s.height == 0.0f;
    // On a screen 1080 wide, x 40 with width 1080 ends at 1120 and is refused, while x 40 with
    // width 1040 just fits.
    if (!empty && (s.x < 0.0f || s.y < 0.0f || s.width < 0.0f || s.height < 0.0f ||
                   s.x + s.width > static_cast<float>(p.screenWidth) ||
                   s.y + s.height > static_cast<float>(p.screenHeight))) {
        return "the safe area is not inside the screen";
    }
    return {};
}

}  // namespace

RuntimePlatform DeviceProfile::Platform() const {
    return EnumFromName<RuntimePlatform>(platform).value_or(RuntimePlatform::Android);
}

Rect DeviceProfile::SafeArea() const {
    if (safeArea.width == 0.0f || safeArea.height == 0.0f)
        return Rect{0.0f, 0.0f, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    return safeArea.ToRect();
}

bool TryParseDeviceProfile(std::string_view text, DeviceProfile& out, std::string& error) {
    if (text.size() > kMaxDeviceProfileBytes) {
        error = "the device profile is over " + std::to_string(kMaxDeviceProfileBytes) + " bytes";
        return false;
    }
    // Parsing into a local keeps `out` untouched when either the JSON or a check fails.
    DeviceProfile read;
    if (!TryFromJson(std::string(text), read, error)) return false;
    std::string problem = Check(read);
    if (!problem.empty()) {
        error = std::move(problem);
        return false;
    }
    out = std::move(read);
    return true;
}

bool TryLoadDeviceProfile(const std::filesystem::path& path, DeviceProfile& out, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Looks at the size first so an oversized file isn't read into memory. If the size can't be
    // obtained, the read below goes ahead and reports its own result.
    if (!ec && size > kMaxDeviceProfileBytes) {
        error = path.string() + ": the device profile is over " + std::to_string(kMaxDeviceProfileBytes) +
                " bytes";
        return false;
    }
    std::string text;
    if (Files::ReadAllText(path, text, error) != ReadResult::Ok) {
        error = path.string() + ": " + error;
        return false;
    }
    if (!TryParseDeviceProfile(text, out, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

}  // namespace engine
