/*
 * Implements two one-shot spawners: one fires in Start, the other once its summed frame time
 * reaches a delay. Both find their EnemyPositioning in Awake and pass it, with their template and
 * event, to the shared SpawnEnemy. Event listeners run inside that call, so the code after it
 * allows for the spawner being gone.
 */
#include "gameplay/waves/enemy_spawners.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/pool/object_pool.h"
#include "engine/scene/scene_object.h"
#include "gameplay/enemies/enemy_trackers.h"

namespace Zorbel::Waves {

namespace {

// Spawns the template at the spawner's position; on success the enemy is registered with the wave
// tracker, takes the spawner's ring position and is announced.
void SpawnEnemy(engine::Component& spawner, const engine::TemplateRef<>& templ, const EnemyPositioning* own,
                IEnemySpawner::EnemySpawnedEvent& onEnemySpawned) {
    if (!templ) {
        engine::LogError("The spawner on '{}' has no enemy template", spawner.GetSceneObject().Name());
        return;
    }
    engine::SceneObject* enemy =
        engine::ObjectPool::Get(spawner.GetWorld())
            .Spawn(*templ.Get(), spawner.GetTransform().Position(), engine::Identity());
    if (!enemy) return;
    // Added only when absent, so an enemy that already has the component does not get a second
    // one.
    if (!enemy->GetComponent<RegisterWithWaveTracker>()) enemy->AddComponent<RegisterWithWaveTracker>();
    if (EnemyPositioning* positioning = enemy->GetComponent<EnemyPositioning>(); positioning && own)
        own->CopyTo(*positioning);
    // Raised last, so listeners receive an enemy that already has its tracker component and ring
    // position.
    onEnemySpawned.Invoke(&enemy->GetTransform());
}

}  // namespace

void SpawnOnStart::Awake() {
    m_enemyPositioning.Reset(GetComponent<EnemyPositioning>());
}

void SpawnOnStart::Start() {
    // A listener may destroy this spawner during the call, so the reference is tested before the
    // component is touched again.
    engine::Ref<SpawnOnStart> self(this);
    SpawnEnemy(*this, m_template, m_enemyPositioning.Get(), m_onEnemySpawned);
    if (self) SetEnabled(false);
}

void SpawnOnStart::OnDestroy() {
    m_onEnemySpawned.RemoveAllListeners();
}

void SpawnAfterSeconds::Awake() {
    m_enemyPositioning.Reset(GetComponent<EnemyPositioning>());
    m_elapsedTime = 0.0f;
}

void SpawnAfterSeconds::Update() {
    m_elapsedTime += engine::Time::deltaTime();
    // With a delay of 1.0 and frames of 0.4 the sum goes 0.4, 0.8, 1.2, so the third frame spawns.
    // A delay of zero spawns in the first Update.
    if (m_delayInSeconds > m_elapsedTime) return;
    engine::Ref<SpawnAfterSeconds> self(this);
    SpawnEnemy(*this, m_template, m_enemyPositioning.Get(), m_onEnemySpawned);
    if (self) SetEnabled(false);
}

void SpawnAfterSeconds::OnDestroy() {
    m_onEnemySpawned.RemoveAllListeners();
}

}  // namespace Zorbel::Waves
