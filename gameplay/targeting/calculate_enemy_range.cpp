/*
 * Sorts the finder's current target into a range class once a frame. Update reads the target,
 * filters it by layer and has RingOf turn its place into a ring number. The class for that ring
 * goes to SetEnemyRangeValue, which drops repeats, so listeners hear changes rather than one call
 * per frame.
 */
#include "gameplay/targeting/calculate_enemy_range.h"

#include <algorithm>
#include <cmath>

#include "gameplay/enemies/enemy_positioning.h"

namespace Zorbel::Gameplay {

void CalculateEnemyRange::Awake() {
    m_enemyRangeValue = EnemyRangeType::NONE;
    m_findEnemyInReticle.Reset(GetComponent<FindTargetInReticle>());
}

void CalculateEnemyRange::SetEnemyRangeValue(EnemyRangeType value) {
    if (value == m_enemyRangeValue) return;
    OnRangeChanged.Invoke(value);
    m_enemyRangeValue = value;
}

int CalculateEnemyRange::RingOf(const engine::SceneObject& target) {
    if (const auto* positioning = target.GetComponent<EnemyPositioning>())
        return static_cast<int>(std::ceil(positioning->Lane()));
    const float distance = engine::Magnitude(target.GetTransform().Position());
    // With the spacing of 10, a target 12 units away gives ceil(1.2) = 2. One exactly at the
    // origin gives 0, which the clamp lifts to 1.
    const int ring = static_cast<int>(std::ceil(distance / EnemyPositioning::LANE_DIFFERENCE));
    return std::clamp(ring, EnemyPositioning::LANE_MIN, EnemyPositioning::LANE_MAX);
}

void CalculateEnemyRange::Update() {
    FindTargetInReticle* finder = m_findEnemyInReticle.Get();
    engine::SceneObject* target = finder ? finder->Target() : nullptr;
    if (!target) {
        // Losing the target goes through the setter too, so listeners are told once.
        SetEnemyRangeValue(EnemyRangeType::NONE);
        return;
    }
    if (!IsInLayerMask(*target, m_layers)) return;
    switch (RingOf(*target)) {
        case 1:
            SetEnemyRangeValue(EnemyRangeType::MELEE);
            break;
        case 2:
            SetEnemyRangeValue(EnemyRangeType::MEDIUM);
            break;
        case 3:
            SetEnemyRangeValue(EnemyRangeType::RANGED);
            break;
        default:
            break;
    }
}

}  // namespace Zorbel::Gameplay
