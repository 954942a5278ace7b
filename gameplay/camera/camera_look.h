#pragma once
// How the player camera follows the device:
//
//   CameraControls         adds a GyroLook, or an AccelerometerLook on a "Google Pixel 2" or a
//                          device without a gyroscope;
//   GyroLook               puts the camera under a pivot turned 90 degrees about X and, late in each
//                          frame, sets its local rotation to initial x (inverse(reference) x current),
//                          so holding the device as at the last re-centre shows the initial view;
//   AccelerometerLook      tilts the camera by the low-pass filtered direction of the acceleration and,
//                          without a camera image, turns it about its up axis by the sideways tilt;
//   SimpleSmoothMouseLook  a smoothed mouse look while the right button is held, for desktop testing.

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "gameplay/camera/gyro_attitude.h"

namespace Zorbel::Controls {

inline constexpr const char* ACCELEROMETER_ONLY_MODEL = "Google Pixel 2";

class CameraControls : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<CameraControls>&) {}

  protected:
    void Awake() override;
};

class GyroLook : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<InstantiateOrGetGyroAttitude>;

    const engine::Quaternion& InitialLocalRotation() const { return m_initialLocalRotation; }
    engine::SceneObject* Pivot() const { return m_pivot.Get(); }

    static void Reflect(engine::TypeBuilder<GyroLook>&) {}

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    engine::Quaternion m_initialLocalRotation = engine::Identity();
    engine::Ref<InstantiateOrGetGyroAttitude> m_instantiateOrGetGyroAttitude;
    engine::Ref<engine::SceneObject> m_pivot;
};

class SimpleSmoothMouseLook : public engine::Component {
  public:
    engine::Vector2 m_clampInDegrees{360.0f, 180.0f};
    bool m_lockCursor = false;
    engine::Vector2 m_sensitivity{2.0f, 2.0f};
    engine::Vector2 m_smoothing{3.0f, 3.0f};
    engine::Vector2 m_targetDirection{0.0f, 0.0f};
    engine::Vector2 m_targetCharacterDirection{0.0f, 0.0f};
    engine::Ref<engine::SceneObject> m_characterBody;

    const engine::Vector2& MouseAbsolute() const { return m_mouseAbsolute; }

    static void Reflect(engine::TypeBuilder<SimpleSmoothMouseLook>& t) {
        t.Field("m_clampInDegrees", &SimpleSmoothMouseLook::m_clampInDegrees)
            .Field("m_lockCursor", &SimpleSmoothMouseLook::m_lockCursor)
            .Field("m_sensitivity", &SimpleSmoothMouseLook::m_sensitivity)
            .Field("m_smoothing", &SimpleSmoothMouseLook::m_smoothing)
            .Field("m_targetDirection", &SimpleSmoothMouseLook::m_targetDirection)
            .Field("m_targetCharacterDirection", &SimpleSmoothMouseLook::m_targetCharacterDirection)
            .Field("m_characterBody", &SimpleSmoothMouseLook::m_characterBody);
    }

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Vector2 m_mouseAbsolute{0.0f, 0.0f};
    engine::Vector2 m_smoothMouse{0.0f, 0.0f};
};

}  // namespace Zorbel::Controls

class AccelerometerLook : public engine::Component {
  public:
    bool nonecamera = true;
    bool ShowAcceData = false;
    float NoCamSpeedFactor = 350.0f;
    float NocamSensivity = 0.1f;
    engine::Ref<engine::SceneObject> ObjectRotation;

    // The filter step: state := state x clamp01(1 - dt x speed) + value x clamp01(dt x speed), and
    // value := state.
    static void Smooth(float& state, float speed, float& value, float deltaTime);

    const engine::Vector3& Value() const { return value; }
    float SmoothEAZ() const { return smoothEAZ; }
    float SmoothEAX() const { return smoothEAX; }
    float IncreSpeedLeft() const { return increspeedleft; }
    float IncreSpeedRight() const { return increspeedright; }
    const engine::Vector3& LastPosition() const { return laspost; }

    static void Reflect(engine::TypeBuilder<AccelerometerLook>& t) {
        t.Field("nonecamera", &AccelerometerLook::nonecamera)
            .Field("ShowAcceData", &AccelerometerLook::ShowAcceData)
            .Field("NoCamSpeedFactor", &AccelerometerLook::NoCamSpeedFactor)
            .Field("NocamSensivity", &AccelerometerLook::NocamSensivity)
            .Field("ObjectRotation", &AccelerometerLook::ObjectRotation);
    }

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Vector3 nothing{0.0f};
    engine::Vector3 laspost{0.0f};
    engine::Vector3 currentpost{0.0f};
    engine::Vector3 value{0.0f};
    float increspeedright = 0.0f;
    float increspeedleft = 0.0f;
    float smoothEAZ = 0.0f;
    float smoothEAX = 0.0f;
};
