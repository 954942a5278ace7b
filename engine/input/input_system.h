#pragma once
// `InputSystem`: the per-world input service. Tests and the app inject touches, keys, mouse,
// named buttons and axes and sensor readings at any time; in the frame's input phase the injected
// events become this frame's state, in the order they were injected, and then the frame's pointer
// events (one pointer per finger, one for the mouse) go to `onPointer` (the UI listens there).
// Game code reads the state through the `Input` facade.
//
// A frame's state: keys pressed or released in it read as down or up for that frame only; a touch
// that began or moved reads Began or Moved for the frame, Stationary afterwards, and an ended touch
// is gone the frame after it reads Ended. With `simulateMouseWithTouches` (on by default) the first
// finger also moves the mouse and holds mouse button 0, as phones do; those simulated mouse events
// are not sent to the UI a second time.

#include <bitset>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/event.h"
#include "engine/input/gyroscope.h"
#include "engine/input/input_axes.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/scene/world.h"

namespace engine {

enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

class InputSystem : public WorldService {
  public:
    InputSystem();

    // The input of a world, added when missing.
    static InputSystem& Get(World& world);
    // The input of the current world; without a current world, one shared idle input.
    static InputSystem& Current();

    // ---- injection (takes effect in the next input phase) ---------------------------------------
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void InjectTouch(int fingerId, TouchPhase phase, const Vector2& position);
    void TouchBegin(int fingerId, const Vector2& position) {
        InjectTouch(fingerId, TouchPhase::Began, position);
    }
    void TouchMove(int fingerId, const Vector2& position) {
        InjectTouch(fingerId, TouchPhase::Moved, position);
    }
    void TouchEnd(int fingerId, const Vector2& position) {
        InjectTouch(fingerId, TouchPhase::Ended, position);
    }
    void MoveMouse(const Vector2& position);
    void PressMouseButton(int button) { PressKey(MouseButtonKey(button)); }
    void ReleaseMouseButton(int button) { ReleaseKey(MouseButtonKey(button)); }
    // A named button held (or not) regardless of its keys, until changed.
    void SetButton(std::string name, bool held);
    // A named axis fixed to a value, until cleared.
    void SetAxis(std::string name, float value);
    void ClearAxis(std::string name);
    void SetGyroReadings(const Quaternion& attitude, const Vector3& rotationRate = {0.0f, 0.0f, 0.0f},
                         const Vector3& gravity = {0.0f, -1.0f, 0.0f},
                         const Vector3& userAcceleration = {0.0f, 0.0f, 0.0f});
    void SetAcceleration(const Vector3& acceleration);

    // The project's axes: each replaces the default of the same name or is added.
    void SetAxes(const std::vector<InputAxis>& axes);

    bool simulateMouseWithTouches = true;

    // ---- this frame's state -----------------------------------------------------------------------
    const std::vector<Touch>& Touches() const { return touches_; }
    bool GetKey(KeyCode key) const { return Test(held_, key); }
    bool GetKeyDown(KeyCode key) const { return Test(down_, key); }
    bool GetKeyUp(KeyCode key) const { return Test(up_, key); }
    bool AnyKey() const { return held_.any(); }
    bool AnyKeyDown() const { return down_.any(); }
    const Vector2& MousePosition() const { return mousePosition_; }
    const Vector2& MouseDelta() const { return mouseDelta_; }
    // Named axes and buttons; an unknown name reads 0 or false and logs one warning per name.
    float GetAxis(std::string_view name);
    bool GetButton(std::string_view name);
    bool GetButtonDown(std::string_view name);
    bool GetButtonUp(std::string_view name);
    Gyroscope& Gyro() { return gyro_; }
    // Zero on a device without an accelerometer.
    Vector3 Acceleration() const;

    CursorLockMode cursorLockState = CursorLockMode::None;
    bool cursorVisible = true;

    // The frame's pointer events, in order, after the state is updated.
    Event<const PointerInput&> onPointer;

    void OnPhase(Phase phase) override;
    // Turns the injected events into this frame's state (the input phase calls it).
    void UpdateFrame();

  private:
    using KeyBits = std::bitset<512>;

    struct KeyEvent {
        KeyCode key;
        bool down;
        bool simulated;
    };
    struct TouchEvent {
        int fingerId;
        TouchPhase phase;
        Vector2 position;
    };
    struct MouseEvent {
        Vector2 position;
        bool simulated;
    };
    struct ButtonEvent {
        std::string name;
        bool held;
    };
    struct AxisEvent {
        std::string name;
        float value;
        bool clear;
    };
    struct GyroEvent {
        Quaternion attitude;
        Vector3 rotationRate, gravity, userAcceleration;
    };
    struct AccelEvent {
        Vector3 value;
    };
    using Pending =
        std::variant<KeyEvent, TouchEvent, MouseEvent, ButtonEvent, AxisEvent, GyroEvent, AccelEvent>;

    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    static std::size_t Bit(KeyCode key) { return static_cast<std::size_t>(key) & 511u; }
    static bool Test(const KeyBits& bits, KeyCode key) { return key != KeyCode::None && bits.test(Bit(key)); }

    void Apply(const KeyEvent& e);
    void Apply(const TouchEvent& e);
    void Apply(const MouseEvent& e);
    void Apply(const ButtonEvent& e);
    void Apply(const AxisEvent& e);
    void Apply(const GyroEvent& e);
    void Apply(const AccelEvent& e);
    const InputAxis* FindAxis(std::string_view name);
    bool AxisKeysHeld(const InputAxis& axis, const KeyBits& bits) const;

    std::vector<Pending> pending_;
    std::vector<Pending> applying_;
    std::vector<PointerInput> pointerEvents_;
    std::vector<InputAxis> axes_;
    std::map<std::string, ButtonState, std::less<>> buttons_;
    std::map<std::string, float, std::less<>> axisValues_;
    std::set<std::string, std::less<>> warned_;
    std::vector<Touch> touches_;
    KeyBits held_, down_, up_;
    Vector2 mousePosition_{0.0f, 0.0f};
    Vector2 mouseDelta_{0.0f, 0.0f};
    Vector3 acceleration_{0.0f, 0.0f, -1.0f};
    Gyroscope gyro_;
    int mouseFinger_ = -1;  // the finger that drives the simulated mouse
};

}  // namespace engine
