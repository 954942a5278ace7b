#pragma once
// What an enemy is: its kind (`EntityInfo`), its boss index, its view frustum for line-of-sight
// tests (`CharacterVision`), and `TrackEnemiesSpawned`, the count of the enemies that one template
// spawner has put out and that have not yet gone back to the pool.

#include "core/enums.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::Animation {
class SpawnTemplate;
}

namespace Zorbel::Gameplay {

class BossCharactersUtils {
  public:
    // GRINMAW, HIVE_QUEEN and KRAVOTH give their boss index and true; anything else false and 0.
    static bool FromEntityType(EntityType type, BossCharacters& boss);
};

class EntityInfo : public engine::Component {
  public:
    EntityType m_type = EntityType::MELEE_CLOWN;
    EntityType Type() const { return m_type; }
    static void Reflect(engine::TypeBuilder<EntityInfo>& t) { t.Field("m_type", &EntityInfo::m_type); }
};

class CharacterVision : public engine::Component {
  public:
    float m_fieldOfView = 0.0f;
    float m_aspectRatio = 0.0f;
    float m_nearPlane = 0.0f;
    float m_farPlane = 0.0f;

    float FieldOfView() const { return m_fieldOfView; }
    float AspectRatio() const { return m_aspectRatio; }
    float NearPlane() const { return m_nearPlane; }
    float FarPlane() const { return m_farPlane; }

    static void Reflect(engine::TypeBuilder<CharacterVision>& t) {
        t.Field("m_fieldOfView", &CharacterVision::m_fieldOfView)
            .Field("m_aspectRatio", &CharacterVision::m_aspectRatio)
            .Field("m_nearPlane", &CharacterVision::m_nearPlane)
            .Field("m_farPlane", &CharacterVision::m_farPlane);
    }
};

// Counts the objects tagged "Enemy" that the SpawnTemplate beside it spawns, and gives each one a
// DecrementOnDespawn that takes it off the count when the pool takes it back.
class TrackEnemiesSpawned : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<Animation::SpawnTemplate>;
    static constexpr const char* ENEMY_TAG = "Enemy";

    class DecrementOnDespawn;

    int NumEnemiesSpawned() const { return m_numEnemiesSpawned; }
    void SetNumEnemiesSpawned(int value) { m_numEnemiesSpawned = value; }

    static void Reflect(engine::TypeBuilder<TrackEnemiesSpawned>&) {}

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnTemplateSpawned(engine::Transform* spawned);

    engine::Ref<Animation::SpawnTemplate> m_spawner;
    int m_numEnemiesSpawned = 0;
};

// Put on a spawned enemy: on its next despawn it takes one off its tracker's count, once, and
// removes itself (the next spawn brings a new one). The once-only flag matters because the
// removal is deferred to the end of the frame while the pool may hand the enemy out again sooner.
class TrackEnemiesSpawned::DecrementOnDespawn : public engine::Component {
  public:
    engine::Ref<TrackEnemiesSpawned> m_tracker;

    void OnDespawned();

    static void Reflect(engine::TypeBuilder<DecrementOnDespawn>& t) {
        t.Method("OnDespawned", &DecrementOnDespawn::OnDespawned);
    }

  private:
    bool m_done = false;
};

}  // namespace Zorbel::Gameplay
