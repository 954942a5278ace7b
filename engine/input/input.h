#pragma once
// `Input`: what game code reads of this frame's input on the current world (see InputSystem for
// how injected events become the frame's state). `Cursor`: the mouse cursor's lock and visibility.

#include <string_view>
#include <vector>

#include "engine/input/input_system.h"

namespace engine {

class Input {
  public:
    static int touchCount();
    // The touch at `index` (0 to touchCount() - 1); out of range logs an error and gives a default.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key or mouse button held (a touch holds mouse button 0 while the mouse follows touches).
    static bool anyKey();
    static bool anyKeyDown();

    // Screen pixels, origin at the bottom left.
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // Named axes and buttons; an unknown name reads 0 or false and logs one warning.
    static float GetAxis(std::string_view name);
    // No smoothing is applied, so this is GetAxis.
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static Gyroscope& gyro();
    static Vector3 acceleration();
};

class Cursor {
  public:
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    static bool visible();
    static void SetVisible(bool visible);
};

}  // namespace engine
