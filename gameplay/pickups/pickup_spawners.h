#pragma once
// Components that drop pickups and react to collection:
//
//   SpawnPickupOnDespawned    on a pooled enemy: draws from its loot table when the pool takes it back;
//   SpawnPickupOnDestroy      on a breakable: draws when it is destroyed in play (not when its scene
//                             unloads or the app quits);
//   SpawnTemplateOnCollected  spawns a template at a point when its collectible arrives;
//   PlayRandomClipOnCollected plays one of its clips when its collectible starts flying;
//   GetCollectibleInReticle   on the player: collects whatever collectible the reticle points at.
//
// Pickup templates are template assets or (in code) inactive scene objects, spawned through the
// object pool outside its grouping.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/asset_ref.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/transform_ref.h"
#include "gameplay/pickups/collectible.h"
#include "gameplay/pickups/loot_table.h"
#include "gameplay/targeting/find_target_in_reticle.h"

namespace Zorbel::Pickups {

// Draws one pickup of `table` and spawns its template at `position`, its value set from the entry;
// the spawned object, or null when the draw gave nothing or nothing could be spawned.
engine::SceneObject* SpawnPickup(engine::World& world, const LootTable* table, engine::Object* energyTemplate,
                                 engine::Object* tokenTemplate, const engine::Vector3& position);

class SpawnPickupOnDespawned : public engine::Component {
  public:
    engine::AssetRef<LootTable> m_table;
    engine::Ref<engine::Object> m_prismexEnergyTemplate;
    engine::Ref<engine::Object> m_prismexTokenTemplate;

    void OnDespawned();

    static void Reflect(engine::TypeBuilder<SpawnPickupOnDespawned>& t) {
        t.Field("m_table", &SpawnPickupOnDespawned::m_table)
            .Field("m_prismexEnergyTemplate", &SpawnPickupOnDespawned::m_prismexEnergyTemplate)
            .Field("m_prismexTokenTemplate", &SpawnPickupOnDespawned::m_prismexTokenTemplate)
            .Method("OnDespawned", &SpawnPickupOnDespawned::OnDespawned);
    }
};

class SpawnPickupOnDestroy : public engine::Component {
  public:
    engine::AssetRef<LootTable> m_table;
    engine::Ref<engine::Object> m_prismexEnergyTemplate;
    engine::Ref<engine::Object> m_prismexTokenTemplate;

    static void Reflect(engine::TypeBuilder<SpawnPickupOnDestroy>& t) {
        t.Field("m_table", &SpawnPickupOnDestroy::m_table)
            .Field("m_prismexEnergyTemplate", &SpawnPickupOnDestroy::m_prismexEnergyTemplate)
            .Field("m_prismexTokenTemplate", &SpawnPickupOnDestroy::m_prismexTokenTemplate);
    }

  protected:
    void OnApplicationQuit() override { m_isApplicationQuitting = true; }
    void OnDestroy() override;

  private:
    bool m_isApplicationQuitting = false;
};

class SpawnTemplateOnCollected : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<Collectible>;

    engine::Ref<engine::Object> m_template;
    engine::TransformRef m_spawnPoint;
    bool m_parentToObject = false;

    static void Reflect(engine::TypeBuilder<SpawnTemplateOnCollected>& t) {
        t.Field("m_template", &SpawnTemplateOnCollected::m_template)
            .Field("m_spawnPoint", &SpawnTemplateOnCollected::m_spawnPoint)
            .Field("m_parentToObject", &SpawnTemplateOnCollected::m_parentToObject);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnCollectionEnd(Collectible* collectible);

    engine::Ref<Collectible> m_collectible;
};

class PlayRandomClipOnCollected : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<Collectible>;

    // A random AudioClip from this array will be played on collection
    std::vector<engine::AssetRef<engine::AudioClip>> m_clipsToPlay;

    static void Reflect(engine::TypeBuilder<PlayRandomClipOnCollected>& t) {
        t.Field("m_clipsToPlay", &PlayRandomClipOnCollected::m_clipsToPlay);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnCollectionStart(Collectible* collectible);

    engine::Ref<engine::AudioSource> m_audioSource;
    engine::Ref<Collectible> m_collectible;
};

class GetCollectibleInReticle : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<Gameplay::FindTargetInReticle>;

    engine::TransformRef m_target;

    static void Reflect(engine::TypeBuilder<GetCollectibleInReticle>& t) {
        t.Field("m_target", &GetCollectibleInReticle::m_target);
    }

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Ref<Gameplay::FindTargetInReticle> m_findEnemy;
};

}  // namespace Zorbel::Pickups
