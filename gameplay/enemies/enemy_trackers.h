#pragma once
// The two trackers on the level's wave-manager object (tagged "WaveManager") that keep the set of
// enemies in play, by instance id:
//
// - `EnemyTracker` raises OnEnemyAdded and OnEnemyRemoved as enemies enter and leave play;
// - `EnemiesInWaveTracker` counts the wave-spawned enemies and raises OnWaveDefeated whenever the
//   count is set to 0.
//
// Registering gives the enemy the tracker's RemoveOnDisable, which takes it off again when the
// enemy is disabled (despawned, destroyed or unloaded). Trackers and enemies hold each other by
// handle only: either may go first, and a removal on a tracker that is gone does nothing.

#include <map>

#include "engine/core/event.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::Waves {

inline constexpr const char* WAVE_MANAGER_TAG = "WaveManager";

class EnemyTracker : public engine::Component {
  public:
    using EnemyTrackerEvent = engine::Event<engine::SceneObject*>;
    class RemoveOnDisable;

    EnemyTrackerEvent& OnEnemyAdded() { return m_onEnemyAdded; }
    EnemyTrackerEvent& OnEnemyRemoved() { return m_onEnemyRemoved; }

    // Adds the enemy once (a second registration does nothing) and raises OnEnemyAdded.
    void Register(engine::SceneObject* enemy);
    // Takes a registered enemy out and raises OnEnemyRemoved; anything else does nothing.
    void Remove(engine::SceneObject* enemy);
    bool Contains(const engine::SceneObject& enemy) const {
        return m_enemies.count(enemy.GetInstanceID()) != 0;
    }
    std::size_t Count() const { return m_enemies.size(); }

    static void Reflect(engine::TypeBuilder<EnemyTracker>&) {}

  private:
    EnemyTrackerEvent m_onEnemyAdded;
    EnemyTrackerEvent m_onEnemyRemoved;
    std::map<int, engine::Ref<engine::SceneObject>> m_enemies;
};

class EnemyTracker::RemoveOnDisable : public engine::Component {
  public:
    EnemyTracker* Tracker() const { return m_tracker.Get(); }
    void SetTracker(EnemyTracker* tracker) { m_tracker.Reset(tracker); }
    static void Reflect(engine::TypeBuilder<RemoveOnDisable>&) {}

  protected:
    void OnDisable() override;

  private:
    engine::Ref<EnemyTracker> m_tracker;
};

class EnemiesInWaveTracker : public engine::Component {
  public:
    using WaveDefeatedEvent = engine::Event<>;
    class RemoveOnDisable;

    int EnemyCount() const { return m_enemyCount; }
    // Stores the value (at least 0); raises OnWaveDefeated when the stored value is 0.
    void SetEnemyCount(int value);
    WaveDefeatedEvent& OnWaveDefeated() { return m_onWaveDefeated; }

    // Counts the enemy once (a second registration does nothing).
    void Register(engine::SceneObject* enemy);
    // Counts a registered enemy off, then takes it out; anything else does nothing.
    void Remove(engine::SceneObject* enemy);

    static void Reflect(engine::TypeBuilder<EnemiesInWaveTracker>&) {}

  private:
    int m_enemyCount = 0;
    WaveDefeatedEvent m_onWaveDefeated;
    std::map<int, engine::Ref<engine::SceneObject>> m_enemies;
};

class EnemiesInWaveTracker::RemoveOnDisable : public engine::Component {
  public:
    EnemiesInWaveTracker* Tracker() const { return m_tracker.Get(); }
    void SetTracker(EnemiesInWaveTracker* tracker) { m_tracker.Reset(tracker); }
    static void Reflect(engine::TypeBuilder<RemoveOnDisable>&) {}

  protected:
    void OnDisable() override;

  private:
    engine::Ref<EnemiesInWaveTracker> m_tracker;
};

// Registers its object with the wave manager's EnemyTracker each time it is enabled.
class RegisterWithEnemyTracker : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<RegisterWithEnemyTracker>&) {}

  protected:
    void OnEnable() override;
};

// Registers its object with the wave manager's EnemiesInWaveTracker each time it is enabled.
class RegisterWithWaveTracker : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<RegisterWithWaveTracker>&) {}

  protected:
    void OnEnable() override;
};

}  // namespace Zorbel::Waves
