/*
 * Spawns minions from a behaviour tree and keeps a shared count of those alive. The count goes up
 * here after a spawn, and the component attached to the minion brings it down on despawn. The two
 * halves meet only through the owner and the variable's name, which the component stores.
 */
#include "gameplay/treetasks/spawn_tasks.h"

#include "engine/bt/behavior_tree.h"
#include "engine/content/template.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/pool/object_pool.h"
#include "engine/scene/world.h"

namespace Zorbel::TreeTasks::Actions {

using engine::TaskStatus;

TaskStatus SpawnEnemy::OnUpdate() {
    if (m_enemyCount.Value() >= m_enemyLimit.Value()) return TaskStatus::Failure;
    engine::Transform* point = m_enemySpawnPoint.Value();
    if (!point) {
        engine::LogWarning("{}: no spawn point is set", TaskName());
        return TaskStatus::Failure;
    }
    engine::World& world = GetSceneObject().GetWorld();
    auto& pool = engine::ObjectPool::Get(world);
    const engine::Quaternion rotation = engine::Euler(m_enemyOrientation.Value());
    engine::Object* templ = m_enemyTemplate.Value();
    engine::SceneObject* minion = nullptr;
    // A cast of a null pointer gives null, so an unset template passes both branches and ends at
    // the warning below.
    if (auto* asset = dynamic_cast<engine::Template*>(templ))
        minion = pool.Spawn(*asset, point->Position(), rotation);
    else if (auto* object = dynamic_cast<engine::SceneObject*>(templ))
        minion = pool.Spawn(*object, point->Position(), rotation);
    if (!minion) {
        engine::LogWarning("{}: the enemy template gave nothing to spawn", TaskName());
        return TaskStatus::Failure;
    }
    auto& decrement = minion->AddComponent<DecrementSpawnedCount>();
    decrement.m_owner.Reset(&GetSceneObject());
    decrement.m_enemyCountVariableName = m_enemyCount.VariableName();
    // Raised only once a minion exists, so the failure paths above leave the count as it was.
    m_enemyCount.SetValue(m_enemyCount.Value() + 1);
    return TaskStatus::Success;
}

void SpawnEnemy::DecrementSpawnedCount::OnDespawned() {
    // A repeated call stops here and cannot take the same minion off twice.
    if (m_done) return;
    m_done = true;
    // If the owner, tree or integer variable is missing, the count is left alone, but the
    // component is still destroyed.
    if (engine::SceneObject* owner = m_owner.Get())
        if (engine::BehaviorTree* tree = engine::FindBehaviorTree(*owner, engine::TreeSearch::Self, true))
            if (engine::Variable* count = tree->GetVariable(m_enemyCountVariableName);
                count && count->Type() == engine::VariableType::Int)
                count->SetInt(count->GetInt() - 1);
    GetWorld().Destroy(this);
}

}  // namespace Zorbel::TreeTasks::Actions
