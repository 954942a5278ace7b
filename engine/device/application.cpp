/*
 * Reads and writes app and hardware facts in the record that Device::Current() returns. Nothing is
 * cached here: each call asks for the current device again, so a getter sees what a setter stored
 * on that same device. Opening a URL and asking to quit leave their trace in that record too.
 */
#include "engine/device/application.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

RuntimePlatform Application::platform() {
    return Device::Current().application.platform;
}

bool Application::isMobilePlatform() {
    const RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

bool Application::isEditor() {
    const RuntimePlatform p = platform();
    return p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::OSXEditor;
}

const std::string& Application::version() {
    return Device::Current().application.version;
}
bool Application::isDebugBuild() {
    return Device::Current().application.debugBuild;
}

int Application::buildCode() {
    return Device::Current().application.buildCode;
}

int Application::targetFrameRate() {
    return Device::Current().application.targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    Device::Current().application.targetFrameRate = framesPerSecond;
}

int Application::qualityLevel() {
    return Device::Current().application.qualityLevel;
}
void Application::SetQualityLevel(int level) {
    // Clamping keeps the stored level a valid index: -1 becomes 0, and a level equal to
    // kQualityLevelCount becomes the last index.
    Device::Current().application.qualityLevel = std::clamp(level, 0, kQualityLevelCount - 1);
}

NetworkReachability Application::internetReachability() {
    return Device::Current().application.internetReachability;
}

void Application::OpenURL(const std::string& url) {
    LogInfo("Application.OpenURL: {}", url);
    // The URL is logged and recorded, not opened; repeated calls append repeated entries.
    Device::Current().application.openedUrls.push_back(url);
}

void Application::Quit() {
    // Counted before the world is looked up, so a request made with no current world still shows.
    ++Device::Current().application.quitRequests;
    if (World* world = World::Current()) world->RequestQuit();
}

const std::string& SystemInfo::deviceModel() {
    return Device::Current().system.deviceModel;
}
int SystemInfo::systemMemorySize() {
    return Device::Current().system.systemMemorySize;
}
bool SystemInfo::supportsGyroscope() {
    return Device::Current().system.supportsGyroscope;
}
bool SystemInfo::supportsAccelerometer() {
    return Device::Current().system.supportsAccelerometer;
}

}  // namespace engine
