#pragma once
// `Application`: what game code reads and sets about the running app on the current world's
// device: platform, version, frame rate and quality settings, reachability, links and quitting.
// `SystemInfo`: the device's fixed facts (model, memory, sensors).

#include <string>

#include "engine/device/device.h"

namespace engine {

class Application {
  public:
    static constexpr int kQualityLevelCount = 6;

    static RuntimePlatform platform();
    // Android and IPhonePlayer.
    static bool isMobilePlatform();
    static bool isEditor();
    static const std::string& version();
    static int buildCode();
    // A development build, as the device profile's "debugBuild" says.
    static bool isDebugBuild();

    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // 0 (lowest) to kQualityLevelCount - 1; other values are clamped.
    static int qualityLevel();
    static void SetQualityLevel(int level);

    static NetworkReachability internetReachability();

    // No browser here: the link is logged and recorded in the device's `openedUrls`.
    static void OpenURL(const std::string& url);
    // Asks the current world to quit at the end of its frame.
    static void Quit();
};

class SystemInfo {
  public:
    static const std::string& deviceModel();
    static int systemMemorySize();  // MB
    static bool supportsGyroscope();
    static bool supportsAccelerometer();
};

}  // namespace engine
