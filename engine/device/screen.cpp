/*
 * Reads and changes the screen state of the current device, keeping size, orientation and safe
 * area consistent with each other. Each call looks the device up again, so nothing is cached here.
 * A change of orientation on a mobile platform is carried out as a series of quarter turns, while
 * a change of resolution replaces the size and safe area directly and leaves the orientation as it
 * was.
 */
#include "engine/device/screen.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/device/application.h"

namespace engine {

namespace {

// Quarter turns counter-clockwise from portrait.
int Turns(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::LandscapeLeft:
            return 1;
        case ScreenOrientation::PortraitUpsideDown:
            return 2;
        case ScreenOrientation::LandscapeRight:
            return 3;
        // Portrait is the zero point the other orientations are counted from.
        default:
            return 0;
    }
}

// Turns the screen by one quarter counter-clockwise: the device's top edge becomes the left one,
// its left edge the bottom, and so on; the safe area's insets travel with their edges.
void TurnQuarter(ScreenState& s) {
    const float w = static_cast<float>(s.width);
    const float h = static_cast<float>(s.height);
    const float left = s.safeArea.x;
    const float bottom = s.safeArea.y;
    // Insets are measured against the old size, so they must be taken before the swap. A 1080x1920
    // screen with an 80 pixel notch at the top has top = 80 and the other insets 0; it becomes
    // 1920x1080 with the safe area at x 80, y 0, 1840 wide and 1080 high.
    const float right = w - s.safeArea.xMax();
    const float top = h - s.safeArea.yMax();
    std::swap(s.width, s.height);
    const float newLeft = top, newBottom = left, newRight = bottom, newTop = right;
    s.safeArea = Rect{newLeft, newBottom, h - newLeft - newRight, w - newBottom - newTop};
}

}  // namespace

int Screen::width() {
    return Device::Current().screen.width;
}
int Screen::height() {
    return Device::Current().screen.height;
}
float Screen::dpi() {
    return Device::Current().screen.dpi;
}

ScreenOrientation Screen::orientation() {
    return Device::Current().screen.orientation;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    ScreenState& s = Device::Current().screen;
    if (orientation == ScreenOrientation::Unknown) {
        LogWarning("Screen orientation Unknown cannot be set; it stays {}", EnumToName(s.orientation));
        return;
    }
    if (orientation == ScreenOrientation::AutoRotation) {
        s.autoRotation = true;
        return;
    }
    s.autoRotation = false;
    if (Application::isMobilePlatform()) {
        // Adding 4 keeps the remainder from going negative: LandscapeRight (3) to Portrait (0)
        // gives (0 - 3 + 4) % 4 = 1 turn. Setting the present orientation again gives 0 turns.
        const int steps = (Turns(orientation) - Turns(s.orientation) + 4) % 4;
        for (int i = 0; i < steps; ++i) TurnQuarter(s);
    }
    s.orientation = orientation;
}

bool Screen::autoRotation() {
    return Device::Current().screen.autoRotation;
}

// Goes by the orientation and not by the sides, so a portrait device resized to 1920x1080 still
// answers false.
bool Screen::IsLandscape() {
    const ScreenOrientation o = orientation();
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

Rect Screen::safeArea() {
    return Device::Current().screen.safeArea;
}

void Screen::SetSafeArea(const Rect& area) {
    ScreenState& s = Device::Current().screen;
    const float w = static_cast<float>(s.width);
    const float h = static_cast<float>(s.height);
    const float xMin = std::clamp(area.xMin(), 0.0f, w);
    const float yMin = std::clamp(area.yMin(), 0.0f, h);
    // The lower limit is the clamped minimum, so the result can't have a negative size. An area
    // from x 1200 to 1300 on a screen 1080 wide shrinks to zero width at x 1080.
    const float xMax = std::clamp(area.xMax(), xMin, w);
    const float yMax = std::clamp(area.yMax(), yMin, h);
    s.safeArea = Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

void Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxScreenPixels || height > kMaxScreenPixels) {
        LogWarning("Screen size {}x{} is refused", width, height);
        return;
    }
    ScreenState& s = Device::Current().screen;
    s.width = width;
    s.height = height;
    s.safeArea = Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

int Screen::sleepTimeout() {
    return Device::Current().screen.sleepTimeout;
}
void Screen::SetSleepTimeout(int value) {
    Device::Current().screen.sleepTimeout = value;
}

}  // namespace engine
