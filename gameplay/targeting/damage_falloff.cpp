/*
 * Holds the reticle target by listening to the finder and works out the damage share only when
 * asked. Start copies the present target and subscribes, OnTargetChanged keeps the copy current,
 * and OnDestroy ends the subscription.
 */
#include "gameplay/targeting/damage_falloff.h"

#include "engine/math/mathf.h"
#include "gameplay/enemies/enemy_positioning.h"

namespace Zorbel::Gameplay {

void DamageFalloff::Start() {
    FindTargetInReticle* finder = m_findTargetInReticle.Get();
    if (!finder) return;
    m_target.Reset(finder->Target());
    finder->OnTargetChanged.AddListener(this, &DamageFalloff::OnTargetChanged);
    // The public finder field can be reassigned later, so OnDestroy needs this record of the
    // finder that really holds the listener.
    m_subscribedTo.Reset(finder);
}

void DamageFalloff::OnDestroy() {
    if (FindTargetInReticle* finder = m_subscribedTo.Get())
        finder->OnTargetChanged.RemoveListener(this, &DamageFalloff::OnTargetChanged);
}

void DamageFalloff::OnTargetChanged(engine::SceneObject* current, engine::SceneObject*) {
    m_target.Reset(current);
}

float DamageFalloff::DamagePercentage() const {
    engine::SceneObject* target = m_target.Get();
    if (!target) return 0.0f;
    const engine::Vector3 position = target->GetTransform().Position();
    const float distance = engine::Magnitude(engine::Vector3(position.x, 0.0f, position.z));
    const float innerRing = EnemyPositioning::LANE_DIFFERENCE;
    const float outerRing = EnemyPositioning::LANE_MAX * EnemyPositioning::LANE_DIFFERENCE;
    // At distance 15 this is (15 - 10) / (30 - 10) = 0.25; inside ring 1 the negative result
    // becomes 0.
    const float t = engine::Clamp01((distance - innerRing) / (outerRing - innerRing));
    return m_damageFalloff.Evaluate(t);
}

}  // namespace Zorbel::Gameplay
