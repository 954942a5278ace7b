/*
 * Moves enemies by converting a shifted world point back into grid values. Both components feed
 * the same helper each frame; one follows a target kept up to date by an event, the other reads
 * the search results directly.
 */
#include "gameplay/projectiles/push.h"

#include "engine/core/clock.h"
#include "gameplay/enemies/enemy_positioning.h"

namespace Zorbel::Gameplay {

void PushAlongGrid(EnemyPositioning& enemy, const engine::Vector3& direction, float distance) {
    // Normalizing makes the step depend on `distance` alone, not on the length of `direction`.
    const engine::Vector3 point = enemy.GetTransform().Position() + engine::Normalized(direction) * distance;
    float height = 0.0f, lane = 0.0f, theta = 0.0f;
    EnemyPositioning::GetParametersFromPoint(point, height, lane, theta);
    // The height computed from the point is dropped in favour of the enemy's own.
    enemy.SetPositionFrom(enemy.Height(), lane, theta);
}

void PushTarget::Start() {
    FindTargetInReticle* finder = m_findTargetInReticle.Get();
    if (!finder) return;
    // The event reports changes only, so the target already held is read here.
    m_target.Reset(finder->Target());
    finder->OnTargetChanged.AddListener(this, &PushTarget::OnTargetChanged);
    m_subscribedTo.Reset(finder);
}

void PushTarget::OnDestroy() {
    // Uses the finder actually subscribed to, even if the public reference was changed since.
    if (FindTargetInReticle* finder = m_subscribedTo.Get())
        finder->OnTargetChanged.RemoveListener(this, &PushTarget::OnTargetChanged);
}

void PushTarget::OnTargetChanged(engine::SceneObject* current, engine::SceneObject*) {
    m_target.Reset(current);
}

void PushTarget::Update() {
    engine::SceneObject* target = m_target.Get();
    EnemyPositioning* enemy = target ? target->GetComponent<EnemyPositioning>() : nullptr;
    if (!enemy) return;
    PushAlongGrid(*enemy, GetTransform().Forward(), m_speed * engine::Time::deltaTime());
}

void PushTargets::Update() {
    FindObjectsInReticle* objects = m_findObjectsInReticle.Get();
    if (!objects) return;
    // At speed 4 and a frame of 0.02 s, each enemy moves 0.08.
    const float distance = m_speed * engine::Time::deltaTime();
    for (int i = 0; i < objects->Length(); ++i) {
        engine::SceneObject* object = (*objects)[i];
        if (EnemyPositioning* enemy = object ? object->GetComponent<EnemyPositioning>() : nullptr)
            PushAlongGrid(*enemy, GetTransform().Forward(), distance);
    }
}

}  // namespace Zorbel::Gameplay
