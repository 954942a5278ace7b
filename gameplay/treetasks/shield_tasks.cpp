/*
 * Lets one enemy pick another in a higher lane and glide to that enemy's angle and height.
 * Selection writes its choice to `defendee`; the follow task and the conditional read it and treat
 * an inactive object as none. Both actions resolve their target in `OnStart`, so `OnUpdate` works
 * on what was found there.
 */
#include "gameplay/treetasks/shield_tasks.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/scene/world.h"

namespace Zorbel::TreeTasks {

engine::SceneObject* ActiveOrNull(engine::SceneObject* object) {
    return object && object->ActiveInHierarchy() ? object : nullptr;
}

}  // namespace Zorbel::TreeTasks

namespace Zorbel::TreeTasks::Actions {

using engine::TaskStatus;

void SelectDefendee::OnStart() {
    engine::SceneObject* target = GetDefaultObject(targetObject.Value());
    m_enemyPositioning.Reset(target ? target->GetComponent<EnemyPositioning>() : nullptr);
}

TaskStatus SelectDefendee::OnUpdate() {
    EnemyPositioning* own = m_enemyPositioning.Get();
    if (!own) {
        engine::LogWarning("{}: the object has no enemy positioning component", TaskName());
        return TaskStatus::Failure;
    }
    // The comparison below is strict, so a difference of exactly 180 is not chosen, and of two
    // equal differences the first found stays.
    float best = 180.0f;
    // Only active enemies are found by tag; the walk follows their creation order.
    for (engine::SceneObject* enemy : GetSceneObject().GetWorld().FindGameObjectsWithTag(ENEMY_TAG)) {
        const EnemyPositioning* other = enemy->GetComponent<EnemyPositioning>();
        // The lane test also rules out the searching enemy itself, since its lane is not above its
        // own.
        if (!other || other->Lane() <= own->Lane()) continue;
        const float difference = std::fabs(own->Theta() - other->Theta());
        if (difference < best) {
            best = difference;
            defendee.SetValue(enemy);
        }
    }
    // When the scan finds no candidate, an earlier defendee is still held and gives success as
    // long as it is active.
    return ActiveOrNull(defendee.Value()) ? TaskStatus::Success : TaskStatus::Failure;
}

void ShieldDefendee::OnStart() {
    m_currentObject.Reset(GetDefaultObject(targetObject.Value()));
}

TaskStatus ShieldDefendee::OnUpdate() {
    engine::SceneObject* shielded = ActiveOrNull(defendee.Value());
    engine::SceneObject* current = m_currentObject.Get();
    EnemyPositioning* own = current ? current->GetComponent<EnemyPositioning>() : nullptr;
    const EnemyPositioning* other = shielded ? shielded->GetComponent<EnemyPositioning>() : nullptr;
    if (!own || !other) return TaskStatus::Failure;
    // The step is a fraction of the remaining gap: with scale 1 and a tick of 0.02, a height of 10
    // moves to 10.2 towards 20.
    const float t = lerpScale.Value() * DeltaTime();
    own->SetTheta(engine::Lerp(own->Theta(), other->Theta(), t));
    own->SetHeight(engine::Lerp(own->Height(), other->Height(), t));
    return TaskStatus::Running;
}

}  // namespace Zorbel::TreeTasks::Actions

namespace Zorbel::TreeTasks::Conditionals {

engine::TaskStatus HasDefendee::OnUpdate() {
    return ActiveOrNull(defendee.Value()) ? engine::TaskStatus::Success : engine::TaskStatus::Failure;
}

}  // namespace Zorbel::TreeTasks::Conditionals
