/*
 * Applies one device option per component, in Start, through the engine's static screen and
 * application calls. The components share no state with each other, but they write the same global
 * options, so the last one to start decides.
 */
#include "core/utils/device_setup.h"

#include "engine/device/application.h"
#include "engine/device/device.h"
#include "engine/device/screen.h"

namespace Zorbel::Utils {

using engine::ScreenOrientation;

void ForceOrientationToLandscape::Start() {
    const ScreenOrientation o = engine::Screen::orientation();
    // Either landscape direction is left as it is.
    if (o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown)
        engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
}

void SetOrientationOnStart::Start() {
    engine::Screen::SetOrientation(m_targetOrientation);
}

void SetQualityLevelLow::Start() {
    // 511 drops to level 0; 512 keeps the current level.
    if (engine::SystemInfo::systemMemorySize() < 512) engine::Application::SetQualityLevel(0);
}

void SetSleepTimeoutOnStart::Start() {
    // A mode outside the two cases leaves the time-out unchanged.
    switch (m_mode) {
        case SleepTimeoutMode::NEVER_SLEEP:
            engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
            break;
        case SleepTimeoutMode::SYSTEM_SETTING:
            engine::Screen::SetSleepTimeout(engine::SleepTimeout::SystemSetting);
            break;
    }
}

}  // namespace Zorbel::Utils
