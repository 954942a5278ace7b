#pragma once
// Minions: `SpawnEnemy` spawns its template through the pool while the shared count is below the
// shared limit, and gives each minion a `DecrementSpawnedCount` that takes it off the count when the
// pool takes it back; `CanSpawnEnemy` tells whether another may come.

#include <string>

#include "engine/bt/bt_task.h"
#include "engine/graph/common/bb_param.h"
#include "engine/graph/common/task_registry.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::TreeTasks::Actions {

class SpawnEnemy : public engine::BtAction {
  public:
    class DecrementSpawnedCount;

    // A template asset, or a scene object to copy.
    engine::BBParam<engine::Object*> m_enemyTemplate;
    engine::BBParam<engine::Transform*> m_enemySpawnPoint;
    engine::BBParam<engine::Vector3> m_enemyOrientation;  // Euler angles in degrees
    engine::BBParam<int> m_enemyCount;
    engine::BBParam<int> m_enemyLimit;

    static void Parameters(engine::TaskParams<SpawnEnemy>& p) {
        p.In("m_enemyTemplate", &SpawnEnemy::m_enemyTemplate)
            .In("m_enemySpawnPoint", &SpawnEnemy::m_enemySpawnPoint)
            .In("m_enemyOrientation", &SpawnEnemy::m_enemyOrientation)
            .Out("m_enemyCount", &SpawnEnemy::m_enemyCount)
            .In("m_enemyLimit", &SpawnEnemy::m_enemyLimit);
    }

  protected:
    engine::TaskStatus OnUpdate() override;
};

// Put on each spawned minion: on its next despawn it takes one off the count variable of its
// spawner's tree (when that tree is still there and has an integer variable of that name), once,
// and removes itself; the next spawn brings a new one.
class SpawnEnemy::DecrementSpawnedCount : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> m_owner;
    std::string m_enemyCountVariableName;

    void OnDespawned();

    static void Reflect(engine::TypeBuilder<DecrementSpawnedCount>& t) {
        t.Field("m_owner", &DecrementSpawnedCount::m_owner)
            .Field("m_enemyCountVariableName", &DecrementSpawnedCount::m_enemyCountVariableName)
            .Method("OnDespawned", &DecrementSpawnedCount::OnDespawned);
    }

  private:
    bool m_done = false;
};

}  // namespace Zorbel::TreeTasks::Actions

namespace Zorbel::TreeTasks::Conditionals {

class CanSpawnEnemy : public engine::BtConditional {
  public:
    engine::BBParam<int> m_enemyCount;
    engine::BBParam<int> m_enemyLimit;

    static void Parameters(engine::TaskParams<CanSpawnEnemy>& p) {
        p.In("m_enemyCount", &CanSpawnEnemy::m_enemyCount).In("m_enemyLimit", &CanSpawnEnemy::m_enemyLimit);
    }

  protected:
    engine::TaskStatus OnUpdate() override {
        return m_enemyCount.Value() < m_enemyLimit.Value() ? engine::TaskStatus::Success
                                                           : engine::TaskStatus::Failure;
    }
};

}  // namespace Zorbel::TreeTasks::Conditionals
