#pragma once
// The reference attitude that the gyroscope look is relative to: one persistent object,
// "Gyro Attitude (Singleton)" tagged "GyroAttitude", shared by every scene and reached through
// `InstantiateOrGetGyroAttitude`, which makes it when it is missing. Re-centring takes the device's
// current attitude as the new reference.
//
// Attitudes from the gyroscope are always taken as (x, y, -z, -w): the device's right-handed frame
// turned into the scene's left-handed one. The reference and the live reading use the same turn.

#include "engine/math/quaternion.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/controls/button.h"

namespace Zorbel::Controls {

inline constexpr const char* GYRO_ATTITUDE_TAG = "GyroAttitude";
inline constexpr const char* GYRO_ATTITUDE_NAME = "Gyro Attitude (Singleton)";

// The gyroscope's attitude in the scene's frame.
engine::Quaternion ConvertedGyroAttitude();

class GyroAttitude : public engine::Component {
  public:
    const engine::Quaternion& Attitude() const { return m_attitude; }
    // Takes the device's current attitude as the reference.
    void UpdateAttitude();

    static void Reflect(engine::TypeBuilder<GyroAttitude>& t) {
        t.Method("UpdateAttitude", &GyroAttitude::UpdateAttitude);
    }

  protected:
    void Awake() override;

  private:
    engine::Quaternion m_attitude = engine::Identity();
};

class InstantiateOrGetGyroAttitude : public engine::Component {
  public:
    Controls::GyroAttitude* GyroAttitude() const { return m_gyroAttitude.Get(); }

    static void Reflect(engine::TypeBuilder<InstantiateOrGetGyroAttitude>&) {}

  protected:
    void Awake() override;

  private:
    engine::Ref<Controls::GyroAttitude> m_gyroAttitude;
};

// Re-centres on every click of its button.
class UpdateGyroAttitudeOnClick : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Button, InstantiateOrGetGyroAttitude>;

    void OnClick();

    static void Reflect(engine::TypeBuilder<UpdateGyroAttitudeOnClick>& t) {
        t.Method("OnClick", &UpdateGyroAttitudeOnClick::OnClick);
    }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::Button> m_button;
};

// Re-centres when its scene starts.
class UpdateGyroAttitudeOnStart : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<InstantiateOrGetGyroAttitude>;

    static void Reflect(engine::TypeBuilder<UpdateGyroAttitudeOnStart>&) {}

  protected:
    void Start() override;
};

}  // namespace Zorbel::Controls
