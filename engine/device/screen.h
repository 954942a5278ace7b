#pragma once
// `Screen`: what game code reads and sets about the display of the current world's device.
// Pixels, origin at the bottom left, y up (the same space as touch and mouse positions).

#include "engine/device/device.h"
#include "engine/math/rect.h"

namespace engine {

class Screen {
  public:
    static int width();
    static int height();
    static float dpi();  // 0 when the device does not report it

    // The current concrete orientation (never AutoRotation).
    static ScreenOrientation orientation();
    // On a mobile platform a concrete orientation turns the screen: width and height swap for a
    // quarter turn, and the safe area turns with the device (the notch stays at the device's top).
    // AutoRotation only lets the device turn the screen; Unknown is refused. Elsewhere the value is
    // recorded and the screen stays as it is.
    static void SetOrientation(ScreenOrientation orientation);
    static bool autoRotation();
    static bool IsLandscape();

    // The part of the screen not covered by notches, rounded corners or system bars.
    static Rect safeArea();
    // Tests and the app: a new safe area, clamped into the screen.
    static void SetSafeArea(const Rect& area);
    // Tests and the app (a window resize): a new size; the safe area becomes the whole screen.
    static void SetResolution(int width, int height);

    // Seconds of inactivity before the screen dims, or SleepTimeout::NeverSleep / SystemSetting.
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
};

}  // namespace engine
