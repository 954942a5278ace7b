/*
 * Collects injected input in one queue and turns it into a state that stays fixed for the rest of
 * the frame. UpdateFrame clears what lasts a single frame, applies the queue in order through the
 * Apply overloads, and then sends out the pointer events they gathered. A touch can pass through
 * the mouse and key overloads as well, marked as simulated so that it yields one pointer event and
 * not two. Reads of named axes and buttons combine values set by name with the keys and mouse
 * movement of the declared axes.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "engine/device/application.h"

namespace engine {

// SetAxes only replaces or adds, so the default names exist for the whole life of the system.
InputSystem::InputSystem() : axes_(DefaultInputAxes()) {}

InputSystem& InputSystem::Get(World& world) {
    return world.GetOrAddService<InputSystem>();
}

InputSystem& InputSystem::Current() {
    if (World* world = World::Current()) return Get(*world);
    WorldContext::CurrentOrLog("Input");
    // With no world a call reads no input and keeps nothing.
    static std::unique_ptr<InputSystem> detached;
    // Each call without a world destroys the previous instance, so a reference returned here is
    // good only until the next such call.
    detached = std::make_unique<InputSystem>();
    return *detached;
}

// ---- injection -------------------------------------------------------------------------------

void InputSystem::PressKey(KeyCode key) {
    // All kinds of event share this queue, so their relative order survives: MoveMouse followed by
    // PressMouseButton presses at the new position.
    pending_.emplace_back(KeyEvent{key, true, false});
}
void InputSystem::ReleaseKey(KeyCode key) {
    pending_.emplace_back(KeyEvent{key, false, false});
}
void InputSystem::InjectTouch(int fingerId, TouchPhase phase, const Vector2& position) {
    pending_.emplace_back(TouchEvent{fingerId, phase, position});
}
void InputSystem::MoveMouse(const Vector2& position) {
    pending_.emplace_back(MouseEvent{position, false});
}
void InputSystem::SetButton(std::string name, bool held) {
    pending_.emplace_back(ButtonEvent{std::move(name), held});
}
void InputSystem::SetAxis(std::string name, float value) {
    pending_.emplace_back(AxisEvent{std::move(name), value, false});
}
void InputSystem::ClearAxis(std::string name) {
    pending_.emplace_back(AxisEvent{std::move(name), 0.0f, true});
}
void InputSystem::SetGyroReadings(const Quaternion& attitude, const Vector3& rotationRate,
                                  const Vector3& gravity, const Vector3& userAcceleration) {
    pending_.emplace_back(GyroEvent{attitude, rotationRate, gravity, userAcceleration});
}
void InputSystem::SetAcceleration(const Vector3& acceleration) {
    pending_.emplace_back(AccelEvent{acceleration});
}

void InputSystem::SetAxes(const std::vector<InputAxis>& axes) {
    // Unlike injected events, this takes effect at once. Names stay unique in `axes_`, which lets
    // FindAxis stop at the first match.
    for (const InputAxis& axis : axes) {
        auto same =
            std::find_if(axes_.begin(), axes_.end(), [&](const InputAxis& a) { return a.name == axis.name; });
        if (same != axes_.end())
            *same = axis;
        else
            axes_.push_back(axis);
    }
}

// ---- the frame -------------------------------------------------------------------------------

void InputSystem::OnPhase(Phase phase) {
    if (phase == Phase::Input) UpdateFrame();
}

void InputSystem::UpdateFrame() {
    down_.reset();
    up_.reset();
    mouseDelta_ = Vector2{0.0f, 0.0f};
    for (auto& [name, state] : buttons_) state.down = state.up = false;
    // Ended touches must go before the loop below, which would otherwise mark them Stationary and
    // keep them in the list.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2{0.0f, 0.0f};
    }

    // Events injected while these are applied (by pointer handlers, say) wait for the next frame.
    pointerEvents_.clear();
    // The swap leaves `pending_` empty for new events, so the loop never runs over a vector that
    // is growing.
    applying_.swap(pending_);
    for (const Pending& event : applying_) std::visit([this](const auto& e) { Apply(e); }, event);
    applying_.clear();

    // Handlers run last and see the finished state of the frame, not a half-applied one. They must
    // not call UpdateFrame, which clears the list being walked here.
    for (const PointerInput& pointer : pointerEvents_) onPointer.Invoke(pointer);
}

void InputSystem::Apply(const KeyEvent& e) {
    if (e.key == KeyCode::None) return;
    const std::size_t bit = Bit(e.key);
    // A repeated press or a release of a key that is up changes nothing, so GetKeyDown does not
    // fire again while a key is held. A press and release in one frame set both the down and up
    // bits and leave the key not held.
    if (e.down == held_.test(bit)) return;
    held_.set(bit, e.down);
    (e.down ? down_ : up_).set(bit);
    if (e.key == KeyCode::Mouse0 && !e.simulated)
        pointerEvents_.push_back(
            {kMousePointerId, e.down ? PointerAction::Down : PointerAction::Up, mousePosition_});
}

void InputSystem::Apply(const TouchEvent& e) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == e.fingerId; });
    const bool active =
        it != touches_.end() && it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled;
    // Read only when a touch begins. If the option is switched off during a touch, that finger
    // still drives the mouse to its end, so button 0 gets released.
    const bool drivesMouse = simulateMouseWithTouches;

    if (e.phase == TouchPhase::Began) {
        Touch touch;
        touch.fingerId = e.fingerId;
        touch.position = e.position;
        // Reusing the entry keeps one touch per finger when a finger ends and begins again within
        // a frame; the reader then sees only Began.
        if (it != touches_.end())
            *it = touch;
        else
            touches_.push_back(touch);
        pointerEvents_.push_back({e.fingerId, PointerAction::Down, e.position});
        // A second finger does not take the mouse over. If finger 0 lifts while finger 1 stays
        // down, the mouse waits for the next touch that begins.
        if (drivesMouse && mouseFinger_ < 0) {
            mouseFinger_ = e.fingerId;
            Apply(MouseEvent{e.position, true});
            Apply(KeyEvent{KeyCode::Mouse0, true, true});
        }
        return;
    }
    if (!active) {
        LogWarning("Input: touch {} was not down; its {} is ignored", e.fingerId,
                   e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary ? "move" : "end");
        return;
    }
    // Must come before the position is overwritten. Moves add up over the frame: from (10, 10) to
    // (15, 10) and then (18, 12) gives (5, 0) + (3, 2) = (8, 2).
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    const bool ends = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
    // An end overrides any phase, but a move does not override Began, so a touch that begins and
    // moves in one frame still reads Began.
    if (ends) {
        it->phase = e.phase;
    } else if (it->phase != TouchPhase::Began && e.phase == TouchPhase::Moved) {
        it->phase = TouchPhase::Moved;
    }
    pointerEvents_.push_back({e.fingerId, ends ? PointerAction::Up : PointerAction::Move, e.position});
    if (mouseFinger_ == e.fingerId) {
        Apply(MouseEvent{e.position, true});
        if (ends) {
            Apply(KeyEvent{KeyCode::Mouse0, false, true});
            mouseFinger_ = -1;
        }
    }
}

void InputSystem::Apply(const MouseEvent& e) {
    // Several moves in a frame sum to the net movement: (100, 50) to (110, 50) to (115, 45) gives
    // (15, -5), which "Mouse X" at sensitivity 0.1 reads as 1.5.
    mouseDelta_ += e.position - mousePosition_;
    mousePosition_ = e.position;
    if (!e.simulated) pointerEvents_.push_back({kMousePointerId, PointerAction::Move, e.position});
}

void InputSystem::Apply(const ButtonEvent& e) {
    // The entry is created even by a release and is never removed, so from then on FindAxis knows
    // the name and does not warn about it.
    ButtonState& state = buttons_[e.name];
    if (e.held && !state.held) state.down = true;
    if (!e.held && state.held) state.up = true;
    state.held = e.held;
}

void InputSystem::Apply(const AxisEvent& e) {
    if (e.clear) {
        // Removing the entry, rather than storing 0, lets GetAxis fall back to the declared axis.
        auto it = axisValues_.find(e.name);
        if (it != axisValues_.end()) axisValues_.erase(it);
    } else {
        axisValues_[e.name] = e.value;
    }
}

void InputSystem::Apply(const GyroEvent& e) {
    gyro_.SetReadings(e.attitude, e.rotationRate, e.gravity, e.userAcceleration);
}

void InputSystem::Apply(const AccelEvent& e) {
    acceleration_ = e.value;
}

// ---- named axes and buttons ------------------------------------------------------------------

const InputAxis* InputSystem::FindAxis(std::string_view name) {
    for (const InputAxis& axis : axes_)
        if (axis.name == name) return &axis;
    // Names set through SetButton or SetAxis are known without a declared axis, so null does not
    // always mean unknown. They count only once the input phase has applied them. The returned
    // pointer holds until SetAxes changes `axes_`.
    if (buttons_.find(name) == buttons_.end() && axisValues_.find(name) == axisValues_.end() &&
        warned_.find(name) == warned_.end()) {
        warned_.emplace(name);
        LogWarning("Input: no axis or button is named \"{}\"", name);
    }
    return nullptr;
}

bool InputSystem::AxisKeysHeld(const InputAxis& axis, const KeyBits& bits) const {
    // The caller picks the question by passing the held, down or up bits. Negative keys move the
    // axis but do not count as its button.
    return axis.source == AxisSource::Keys && (Test(bits, axis.positive) || Test(bits, axis.altPositive));
}

float InputSystem::GetAxis(std::string_view name) {
    const InputAxis* axis = FindAxis(name);
    auto fixed = axisValues_.find(name);
    // A value fixed by SetAxis wins over everything else and is returned without the sensitivity.
    if (fixed != axisValues_.end()) return fixed->second;
    if (!axis) {
        auto button = buttons_.find(name);
        return button != buttons_.end() && button->second.held ? 1.0f : 0.0f;
    }
    switch (axis->source) {
        case AxisSource::MouseX:
            return mouseDelta_.x * axis->sensitivity;
        case AxisSource::MouseY:
            return mouseDelta_.y * axis->sensitivity;
        case AxisSource::Keys:
            break;
    }
    const bool positive = Test(held_, axis->positive) || Test(held_, axis->altPositive);
    const bool negative = Test(held_, axis->negative) || Test(held_, axis->altNegative);
    // Opposite keys cancel: 1 - 1 = 0. Sensitivity is not applied to keys.
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

bool InputSystem::GetButton(std::string_view name) {
    const InputAxis* axis = FindAxis(name);
    auto button = buttons_.find(name);
    // A button set by name and the axis keys are alternatives, so SetButton(name, false) does not
    // hide a key that is held.
    if (button != buttons_.end() && button->second.held) return true;
    return axis && AxisKeysHeld(*axis, held_);
}

bool InputSystem::GetButtonDown(std::string_view name) {
    const InputAxis* axis = FindAxis(name);
    auto button = buttons_.find(name);
    if (button != buttons_.end() && button->second.down) return true;
    return axis && AxisKeysHeld(*axis, down_);
}

bool InputSystem::GetButtonUp(std::string_view name) {
    const InputAxis* axis = FindAxis(name);
    auto button = buttons_.find(name);
    if (button != buttons_.end() && button->second.up) return true;
    return axis && AxisKeysHeld(*axis, up_);
}

Vector3 InputSystem::Acceleration() const {
    // Readings are stored on any device and masked here. With an accelerometer, the value before
    // the first reading is (0, 0, -1).
    return SystemInfo::supportsAccelerometer() ? acceleration_ : Vector3{0.0f, 0.0f, 0.0f};
}

}  // namespace engine
