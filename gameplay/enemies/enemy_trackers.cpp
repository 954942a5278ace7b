/*
 * Keeps both trackers in step with objects being enabled and disabled. The RegisterWith components
 * look up the tracker on enable and register their object; registering attaches or reuses a
 * RemoveOnDisable, whose OnDisable takes the object off again.
 */
#include "gameplay/enemies/enemy_trackers.h"

#include "engine/scene/world.h"

namespace Zorbel::Waves {

namespace {
template <class Tracker>
Tracker* FindWaveManagerTracker(engine::World& world) {
    engine::SceneObject* manager = world.FindWithTag(WAVE_MANAGER_TAG);
    return manager ? manager->GetComponent<Tracker>() : nullptr;
}

// The enemy's RemoveOnDisable of the tracker's kind, added when missing, pointed at the tracker.
template <class Tracker>
void EnsureRemoveOnDisable(engine::SceneObject& enemy, Tracker& tracker) {
    using Remover = typename Tracker::RemoveOnDisable;
    // An enemy that was registered before still carries the component, so repeated use does not
    // pile up copies.
    Remover* remover = enemy.GetComponent<Remover>();
    if (!remover) remover = &enemy.AddComponent<Remover>();
    remover->SetTracker(&tracker);
}
}  // namespace

void EnemyTracker::Register(engine::SceneObject* enemy) {
    if (!enemy) return;
    // Insertion comes before the event, so a listener already finds the enemy through Contains and
    // Count.
    if (!m_enemies.emplace(enemy->GetInstanceID(), engine::Ref<engine::SceneObject>(enemy)).second) return;
    EnsureRemoveOnDisable(*enemy, *this);
    m_onEnemyAdded.Invoke(enemy);
}

void EnemyTracker::Remove(engine::SceneObject* enemy) {
    if (!enemy) return;
    // Erased before the event, so listeners see the set without this enemy.
    if (m_enemies.erase(enemy->GetInstanceID()) == 0) return;
    m_onEnemyRemoved.Invoke(enemy);
}

void EnemyTracker::RemoveOnDisable::OnDisable() {
    if (EnemyTracker* tracker = m_tracker.Get()) tracker->Remove(&GetSceneObject());
}

void EnemiesInWaveTracker::SetEnemyCount(int value) {
    // The count can also be set from outside, so it need not equal the size of m_enemies; the
    // floor keeps later removals from taking it below 0.
    m_enemyCount = value < 0 ? 0 : value;
    if (m_enemyCount == 0) m_onWaveDefeated.Invoke();
}

void EnemiesInWaveTracker::Register(engine::SceneObject* enemy) {
    if (!enemy || m_enemies.count(enemy->GetInstanceID()) != 0) return;
    SetEnemyCount(m_enemyCount + 1);
    m_enemies.emplace(enemy->GetInstanceID(), engine::Ref<engine::SceneObject>(enemy));
    EnsureRemoveOnDisable(*enemy, *this);
}

void EnemiesInWaveTracker::Remove(engine::SceneObject* enemy) {
    if (!enemy) return;
    const int id = enemy->GetInstanceID();
    if (m_enemies.count(id) == 0) return;
    // OnWaveDefeated fires inside this call, while the last enemy is still in m_enemies.
    SetEnemyCount(m_enemyCount - 1);
    m_enemies.erase(id);
}

void EnemiesInWaveTracker::RemoveOnDisable::OnDisable() {
    if (EnemiesInWaveTracker* tracker = m_tracker.Get()) tracker->Remove(&GetSceneObject());
}

void RegisterWithEnemyTracker::OnEnable() {
    if (auto* tracker = FindWaveManagerTracker<EnemyTracker>(GetWorld()))
        tracker->Register(&GetSceneObject());
}

void RegisterWithWaveTracker::OnEnable() {
    if (auto* tracker = FindWaveManagerTracker<EnemiesInWaveTracker>(GetWorld()))
        tracker->Register(&GetSceneObject());
}

}  // namespace Zorbel::Waves
