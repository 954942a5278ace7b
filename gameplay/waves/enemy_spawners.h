#pragma once
// The spawners placed in wave scenes. Each spawns its enemy template once through the object pool,
// at its own position, hands the enemy its own ring position and registers it with the wave's
// EnemiesInWaveTracker, then disables itself. A pool spawn that gives nothing raises no event.

#include "engine/content/template.h"
#include "engine/core/event.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "gameplay/enemies/enemy_positioning.h"

namespace Zorbel::Waves {

class IEnemySpawner {
  public:
    // The spawned enemy's transform.
    using EnemySpawnedEvent = engine::Event<engine::Transform*>;

    virtual ~IEnemySpawner() = default;
    virtual EnemySpawnedEvent& OnEnemySpawned() = 0;
};

class SpawnOnStart : public engine::Component, public IEnemySpawner {
  public:
    using RequiredComponents = engine::Requires<EnemyPositioning>;

    engine::TemplateRef<> m_template;

    EnemySpawnedEvent& OnEnemySpawned() override { return m_onEnemySpawned; }

    static void Reflect(engine::TypeBuilder<SpawnOnStart>& t) {
        t.Field("m_template", &SpawnOnStart::m_template);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    EnemySpawnedEvent m_onEnemySpawned;
    engine::Ref<EnemyPositioning> m_enemyPositioning;
};

class SpawnAfterSeconds : public engine::Component, public IEnemySpawner {
  public:
    using RequiredComponents = engine::Requires<EnemyPositioning>;

    engine::TemplateRef<> m_template;
    // The delay (in seconds) before this enemy is spawned
    float m_delayInSeconds = 0.0f;

    EnemySpawnedEvent& OnEnemySpawned() override { return m_onEnemySpawned; }

    static void Reflect(engine::TypeBuilder<SpawnAfterSeconds>& t) {
        t.Field("m_template", &SpawnAfterSeconds::m_template)
            .Field("m_delayInSeconds", &SpawnAfterSeconds::m_delayInSeconds);
    }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    EnemySpawnedEvent m_onEnemySpawned;
    engine::Ref<EnemyPositioning> m_enemyPositioning;
    float m_elapsedTime = 0.0f;
};

}  // namespace Zorbel::Waves
