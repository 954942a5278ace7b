/*
 * Turns device motion or mouse movement into camera rotation. CameraControls picks one of two
 * device looks in Awake and adds it to its own object. The gyroscope look compares the live
 * attitude with a shared reference, while the accelerometer look carries its filter state from
 * frame to frame. The mouse look is independent of both and adds smoothed deltas to a running
 * angle.
 */
#include "gameplay/camera/camera_look.h"

#include "engine/core/clock.h"
#include "engine/device/application.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/scene/world.h"

namespace Zorbel::Controls {

void CameraControls::Awake() {
    // The model test overrides the capability test: the named model gets the accelerometer look
    // even if it reports a gyroscope.
    if (engine::SystemInfo::deviceModel() != ACCELEROMETER_ONLY_MODEL &&
        engine::SystemInfo::supportsGyroscope())
        GetSceneObject().AddComponent<GyroLook>();
    else
        GetSceneObject().AddComponent<AccelerometerLook>();
}

void GyroLook::Awake() {
    engine::Transform& camera = GetTransform();
    engine::SceneObject& pivot = GetWorld().CreateObject(GetSceneObject().Name() + " Pivot");
    pivot.GetTransform().SetPosition(camera.Position());
    pivot.GetTransform().SetRotation(engine::Euler(90.0f, 0.0f, 0.0f));
    camera.SetParent(&pivot.GetTransform(), true);
    m_pivot.Reset(&pivot);
    // Read after the parenting, so the rotation is relative to the pivot; read earlier, it would
    // be relative to the former parent.
    m_initialLocalRotation = camera.LocalRotation();
    m_instantiateOrGetGyroAttitude.Reset(GetComponent<InstantiateOrGetGyroAttitude>());
}

void GyroLook::LateUpdate() {
    // The reference is looked up each frame, so a re-centre takes effect at the next LateUpdate.
    // Without one the camera keeps its rotation.
    InstantiateOrGetGyroAttitude* source = m_instantiateOrGetGyroAttitude.Get();
    Controls::GyroAttitude* reference = source ? source->GyroAttitude() : nullptr;
    if (!reference) return;
    const engine::Quaternion current = ConvertedGyroAttitude();
    GetTransform().SetLocalRotation(m_initialLocalRotation *
                                    (engine::Inverse(reference->Attitude()) * current));
}

void SimpleSmoothMouseLook::Start() {
    const engine::Vector3 euler = GetTransform().LocalEulerAngles();
    // Replaces any value the reflected field held before: the pose at Start becomes the zero of
    // the mouse angles.
    m_targetDirection = engine::Vector2(euler.x, euler.y);
    if (engine::SceneObject* body = m_characterBody.Get()) {
        const engine::Vector3 bodyEuler = body->GetTransform().LocalEulerAngles();
        m_targetCharacterDirection = engine::Vector2(bodyEuler.x, bodyEuler.y);
    }
}

void SimpleSmoothMouseLook::Update() {
    constexpr int kRightButton = 1;
    const bool held = engine::Input::GetMouseButton(kRightButton);
    engine::Cursor::SetLockState(held ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
    // The accumulated angles are kept while the button is up, so the next drag resumes where the
    // last one ended.
    if (!held) return;

    const engine::Quaternion targetOrientation =
        engine::Euler(m_targetDirection.x, m_targetDirection.y, 0.0f);
    const engine::Quaternion targetCharacterOrientation =
        engine::Euler(m_targetCharacterDirection.x, m_targetCharacterDirection.y, 0.0f);

    engine::Vector2 mouseDelta(engine::Input::GetAxisRaw("Mouse X"), engine::Input::GetAxisRaw("Mouse Y"));
    // Multiplying by the smoothing makes up for the 1/smoothing step below. With sensitivity 2 and
    // smoothing 3, a single delta of 1 becomes 6 and is paid out as 2, 1.33, 0.89 and so on, 6 in
    // total. Smoothing is a divisor, so it must not be zero.
    mouseDelta *= m_sensitivity * m_smoothing;
    m_smoothMouse.x = engine::Lerp(m_smoothMouse.x, mouseDelta.x, 1.0f / m_smoothing.x);
    m_smoothMouse.y = engine::Lerp(m_smoothMouse.y, mouseDelta.y, 1.0f / m_smoothing.y);
    m_mouseAbsolute += m_smoothMouse;

    // The limit is the full range, split evenly about the start: 180 allows -90 to 90, and 360 or
    // more leaves the angle free.
    if (m_clampInDegrees.x < 360.0f)
        m_mouseAbsolute.x =
            engine::Clamp(m_mouseAbsolute.x, -m_clampInDegrees.x * 0.5f, m_clampInDegrees.x * 0.5f);
    engine::Transform& self = GetTransform();
    self.SetLocalRotation(
        engine::AngleAxis(-m_mouseAbsolute.y, targetOrientation * engine::Vector3(1.0f, 0.0f, 0.0f)));
    if (m_clampInDegrees.y < 360.0f)
        m_mouseAbsolute.y =
            engine::Clamp(m_mouseAbsolute.y, -m_clampInDegrees.y * 0.5f, m_clampInDegrees.y * 0.5f);
    self.SetLocalRotation(self.LocalRotation() * targetOrientation);

    if (engine::SceneObject* body = m_characterBody.Get()) {
        engine::Transform& bodyTransform = body->GetTransform();
        // With a body, yaw goes to the body and the camera itself only pitches.
        const engine::Quaternion yaw = engine::AngleAxis(m_mouseAbsolute.x, bodyTransform.Up());
        bodyTransform.SetLocalRotation(yaw * targetCharacterOrientation);
    } else {
        // The yaw is multiplied on the right, in the camera's own frame, so the world up axis is
        // first brought into that frame.
        const engine::Quaternion yaw = engine::AngleAxis(
            m_mouseAbsolute.x, self.InverseTransformDirection(engine::Vector3(0.0f, 1.0f, 0.0f)));
        self.SetLocalRotation(self.LocalRotation() * yaw);
    }
}

}  // namespace Zorbel::Controls

// At speed 10 and a step of 0.02 s the weights are 0.8 and 0.2. From 0.1 s on, the clamps make
// them 0 and 1, so a long frame takes the new value outright instead of overshooting.
void AccelerometerLook::Smooth(float& state, float speed, float& value, float deltaTime) {
    state = state * engine::Clamp01(1.0f - deltaTime * speed) + value * engine::Clamp01(deltaTime * speed);
    value = state;
}

void AccelerometerLook::Start() {
    nothing = engine::Vector3(0.0f);
    if (engine::SceneObject* target = ObjectRotation.Get())
        target->GetTransform().SetPosition(GetTransform().Position());
}

void AccelerometerLook::Update() {
    constexpr float kTurnStep = 0.02f;
    constexpr float kTilt = -89.9f;
    const float dt = engine::Time::deltaTime();
    engine::Transform& self = GetTransform();

    const engine::Vector3 a = engine::Input::acceleration();
    increspeedleft = a.x * NoCamSpeedFactor;
    increspeedright = a.x * NoCamSpeedFactor;
    const engine::Vector3 n = engine::Normalized(a);
    currentpost = self.Position();

    if (nonecamera) {
        // The threshold tests the normalized direction, but the turn uses the raw acceleration: at
        // a.x = 0.5 and factor 350 the speed is 175 and the step about Y is 3.5.
        if (n.x >= NocamSensivity) {
            increspeedright = 0.0f;
            self.Rotate(engine::Vector3(0.0f, increspeedleft * kTurnStep, 0.0f));
        } else if (n.x <= -NocamSensivity) {
            increspeedleft = 0.0f;
            self.Rotate(engine::Vector3(0.0f, increspeedright * kTurnStep, 0.0f));
        } else {
            laspost = self.Position();
        }
    } else {
        laspost = self.Position();
    }

    // At time scale 0 the product is zero, and so is its direction.
    value = engine::Normalized(a * dt);
    // Read after the Rotate above, so writing euler.y back below keeps that turn.
    const engine::Vector3 euler = self.LocalEulerAngles();
    // Sideways acceleration tilts about Z and the z component about X; a component of 0.5 gives
    // -44.95 before filtering.
    float z = value.x * kTilt;
    float x = value.z * kTilt;
    Smooth(smoothEAZ, 10.0f, z, dt);
    Smooth(smoothEAX, 15.0f, x, dt);
    self.SetLocalEulerAngles(engine::Vector3(x, euler.y, z));
    if (z > 0.0f || x > 0.0f) increspeedleft = increspeedright = 0.0f;
}
