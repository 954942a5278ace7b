/*
 * Offers input and cursor state through static calls that hold no state themselves. Each call
 * looks up the current InputSystem again, so a change of system takes effect with the next call.
 * Mouse buttons are translated to key codes and answered by the key queries, while indices are
 * checked here before use.
 */
#include "engine/input/input.h"

#include "engine/core/log.h"

namespace engine {

namespace {
bool ValidMouseButton(int button) {
    // A bad number is logged on each call, so polling one every frame logs every frame.
    if (button >= 0 && button < kMouseButtonCount) return true;
    LogError("Input: there is no mouse button {}", button);
    return false;
}
}  // namespace

int Input::touchCount() {
    return static_cast<int>(InputSystem::Current().Touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& all = InputSystem::Current().Touches();
    // The negative test must precede the cast below, which would turn -1 into a huge index. With
    // two touches, index 2 logs an error and yields a default Touch.
    if (index < 0 || index >= static_cast<int>(all.size())) {
        LogError("Input.GetTouch: index {} is out of range (touch count {})", index, all.size());
        return Touch{};
    }
    return all[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    // Hands out a reference, where GetTouch() copies a single entry.
    return InputSystem::Current().Touches();
}

bool Input::GetKey(KeyCode key) {
    return InputSystem::Current().GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return InputSystem::Current().GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return InputSystem::Current().GetKeyUp(key);
}
bool Input::anyKey() {
    return InputSystem::Current().AnyKey();
}
bool Input::anyKeyDown() {
    return InputSystem::Current().AnyKeyDown();
}

Vector2 Input::mousePosition() {
    return InputSystem::Current().MousePosition();
}
bool Input::GetMouseButton(int button) {
    // The check comes first, so a bad button reads as not pressed and is never translated to a
    // key.
    return ValidMouseButton(button) && GetKey(MouseButtonKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return ValidMouseButton(button) && GetKeyDown(MouseButtonKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return ValidMouseButton(button) && GetKeyUp(MouseButtonKey(button));
}

float Input::GetAxis(std::string_view name) {
    return InputSystem::Current().GetAxis(name);
}
float Input::GetAxisRaw(std::string_view name) {
    return InputSystem::Current().GetAxis(name);
}
bool Input::GetButton(std::string_view name) {
    return InputSystem::Current().GetButton(name);
}
bool Input::GetButtonDown(std::string_view name) {
    return InputSystem::Current().GetButtonDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
    return InputSystem::Current().GetButtonUp(name);
}

Gyroscope& Input::gyro() {
    return InputSystem::Current().Gyro();
}
Vector3 Input::acceleration() {
    return InputSystem::Current().Acceleration();
}

CursorLockMode Cursor::lockState() {
    return InputSystem::Current().cursorLockState;
}
void Cursor::SetLockState(CursorLockMode mode) {
    // Records the mode on the current InputSystem, where lockState() reads it back; another system
    // has its own value.
    InputSystem::Current().cursorLockState = mode;
}
bool Cursor::visible() {
    return InputSystem::Current().cursorVisible;
}
void Cursor::SetVisible(bool visible) {
    InputSystem::Current().cursorVisible = visible;
}

}  // namespace engine
