/*
 * Keeps one stored gyroscope attitude on a tagged object that survives scene loads, and lets
 * components find it or overwrite it with the current reading. InstantiateOrGetGyroAttitude
 * resolves that object in Awake, so code running from Start onwards can use it. The click and
 * start components both end in UpdateAttitude, which changes the value for everything that shares
 * the reference.
 */
#include "gameplay/camera/gyro_attitude.h"

#include "engine/input/input.h"
#include "engine/scene/world.h"

namespace Zorbel::Controls {

engine::Quaternion ConvertedGyroAttitude() {
    const engine::Quaternion q = engine::Input::gyro().attitude();
    // GLM's constructor takes (w, x, y, z).
    return engine::Quaternion(-q.w, q.x, q.y, -q.z);
}

void GyroAttitude::Awake() {
    engine::Input::gyro().SetEnabled(true);
    UpdateAttitude();
}

void GyroAttitude::UpdateAttitude() {
    m_attitude = ConvertedGyroAttitude();
}

void InstantiateOrGetGyroAttitude::Awake() {
    engine::World& world = GetWorld();
    engine::SceneObject* holder = world.FindWithTag(GYRO_ATTITUDE_TAG);
    if (!holder) {
        holder = &world.CreateObject(GYRO_ATTITUDE_NAME);
        // The tag is what later lookups search for; without it each one would create another
        // holder.
        holder->SetTag(GYRO_ATTITUDE_TAG);
        holder->AddComponent<Controls::GyroAttitude>();
        world.DontDestroyOnLoad(holder);
    }
    m_gyroAttitude.Reset(holder->GetComponent<Controls::GyroAttitude>());
}

void UpdateGyroAttitudeOnClick::Start() {
    m_button.Reset(GetComponent<engine::Button>());
    if (engine::Button* button = m_button.Get())
        button->onClick.AddListener(this, &UpdateGyroAttitudeOnClick::OnClick);
}

void UpdateGyroAttitudeOnClick::OnDestroy() {
    if (engine::Button* button = m_button.Get())
        button->onClick.RemoveListener(this, &UpdateGyroAttitudeOnClick::OnClick);
}

void UpdateGyroAttitudeOnClick::OnClick() {
    auto* source = GetComponent<InstantiateOrGetGyroAttitude>();
    if (Controls::GyroAttitude* attitude = source ? source->GyroAttitude() : nullptr)
        attitude->UpdateAttitude();
}

void UpdateGyroAttitudeOnStart::Start() {
    auto* source = GetComponent<InstantiateOrGetGyroAttitude>();
    if (Controls::GyroAttitude* attitude = source ? source->GyroAttitude() : nullptr)
        attitude->UpdateAttitude();
}

}  // namespace Zorbel::Controls
