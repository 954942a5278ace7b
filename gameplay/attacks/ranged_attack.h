#pragma once
// Projectile executors on the form objects. Each spawns its projectile from the object pool
// (outside any pool group), looking along the form's forward axis, and sets the projectile's
// contact damage from the form's stats:
//
//   RangedAttack              clip event "OnSpawnProjectile(template)", from its spawn point;
//                             "RANGED_ATTACK_DAMAGE" × "DAMAGE_MULTIPLIER";
//   AlternateProjectileSpawn  switches that spawn point between two hands, left first;
//   Pyrant                    "LeftHand" / "RightHand" fire a fireball from that hand;
//   Reekwing                  "OnFireStinkMissile" fires a missile that homes on the target of the
//                             last attack (its aim point), or flies straight without one.
//
// Hands alternate in the order the events come, whichever of RangedAttack and its alternator
// receives "OnSpawnProjectile" first: the ranged attack asks its alternator for the hand before
// it fires, and the alternator's own receiver then leaves the switch to it.

#include <vector>

#include "core/enums.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/asset_ref.h"
#include "engine/content/template.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "gameplay/attacks/attack.h"
#include "gameplay/combat/character_stats.h"

namespace Zorbel::Gameplay {

class AlternateProjectileSpawn;

// Spawns a projectile template (a Template or a scene object) from the pool at a point, looking
// along `forward`, and gives its OnProjectileEnter the damage. Null when nothing was spawned.
engine::SceneObject* SpawnProjectile(engine::World& world, engine::Object* projectileTemplate,
                                     const engine::Vector3& position, const engine::Vector3& forward,
                                     float damage);

class RangedAttack : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<CharacterStats, engine::AudioSource>;

    engine::Ref<engine::SceneObject> m_spawnPoint;
    engine::Ref<Attack> m_attack;
    float m_VOChance = 100.0f;  // percent
    engine::Ref<engine::AudioSource> m_source;
    std::vector<engine::AssetRef<engine::AudioClip>> throw_SFX;
    std::vector<engine::AssetRef<engine::AudioClip>> throw_VO;
    float m_lowVolRange = 0.8f;
    float m_highVolRange = 1.2f;

    engine::Transform* SpawnPoint() const;
    void SetSpawnPoint(engine::Transform* point);

    // Clip event: fires the template from the spawn point.
    void OnSpawnProjectile(engine::Object* projectileTemplate);

    engine::SceneObject* Enemy() const { return m_enemy.Get(); }

    static void Reflect(engine::TypeBuilder<RangedAttack>& t) {
        t.Field("m_spawnPoint", &RangedAttack::m_spawnPoint)
            .Field("m_attack", &RangedAttack::m_attack)
            .Field("m_VOChance", &RangedAttack::m_VOChance)
            .Field("m_source", &RangedAttack::m_source)
            .Field("throw_SFX", &RangedAttack::throw_SFX)
            .Field("throw_VO", &RangedAttack::throw_VO)
            .Field("m_lowVolRange", &RangedAttack::m_lowVolRange)
            .Field("m_highVolRange", &RangedAttack::m_highVolRange)
            .Method("OnSpawnProjectile", &RangedAttack::OnSpawnProjectile);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnAttack(engine::SceneObject* target) { m_enemy.Reset(target); }

    engine::Ref<engine::SceneObject> m_enemy;
    engine::Ref<CharacterStats> m_characterStats;
    StatRef m_rangedAttackDamage;
    StatRef m_damageMultiplier;
    engine::Ref<Attack> m_subscribedTo;
};

class AlternateProjectileSpawn : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<RangedAttack>;

    engine::Ref<engine::SceneObject> m_leftSpawnPoint;
    engine::Ref<engine::SceneObject> m_rightSpawnPoint;
    bool m_useLeft = true;

    // Points the ranged attack's spawn point at the hand m_useLeft names, then switches hands.
    void Alternate();
    // Clip event. The ranged attack beside it switches hands before it fires; only without one
    // does this receiver switch them itself.
    void OnSpawnProjectile(engine::Object* projectileTemplate);

    static void Reflect(engine::TypeBuilder<AlternateProjectileSpawn>& t) {
        t.Field("m_leftSpawnPoint", &AlternateProjectileSpawn::m_leftSpawnPoint)
            .Field("m_rightSpawnPoint", &AlternateProjectileSpawn::m_rightSpawnPoint)
            .Field("m_useLeft", &AlternateProjectileSpawn::m_useLeft)
            .Method("OnSpawnProjectile", &AlternateProjectileSpawn::OnSpawnProjectile);
    }

  protected:
    void Awake() override;
    void Start() override;

  private:
    void PointSpawnPoint();

    engine::Ref<RangedAttack> m_rangedAttack;
};

class Pyrant : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<CharacterStats, engine::AudioSource>;

    engine::TemplateRef<> m_pyrantFireball;
    engine::Ref<engine::SceneObject> m_leftSpawnPoint;
    engine::Ref<engine::SceneObject> m_rightSpawnPoint;
    engine::Ref<Attack> m_attack;
    engine::Ref<engine::AudioSource> m_source;
    std::vector<engine::AssetRef<engine::AudioClip>> throw_SFX;
    std::vector<engine::AssetRef<engine::AudioClip>> throw_VO;
    float m_lowVolRange = 0.8f;
    float m_highVolRange = 1.2f;

    void LeftHand();
    void RightHand();

    static void Reflect(engine::TypeBuilder<Pyrant>& t) {
        t.Field("m_pyrantFireball", &Pyrant::m_pyrantFireball)
            .Field("m_leftSpawnPoint", &Pyrant::m_leftSpawnPoint)
            .Field("m_rightSpawnPoint", &Pyrant::m_rightSpawnPoint)
            .Field("m_attack", &Pyrant::m_attack)
            .Field("m_source", &Pyrant::m_source)
            .Field("throw_SFX", &Pyrant::throw_SFX)
            .Field("throw_VO", &Pyrant::throw_VO)
            .Field("m_lowVolRange", &Pyrant::m_lowVolRange)
            .Field("m_highVolRange", &Pyrant::m_highVolRange)
            .Method("LeftHand", &Pyrant::LeftHand)
            .Method("RightHand", &Pyrant::RightHand);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnAttack(engine::SceneObject* target) { m_enemy.Reset(target); }
    void FireFrom(engine::SceneObject* hand);

    engine::Ref<engine::SceneObject> m_enemy;
    engine::Ref<CharacterStats> m_characterStats;
    StatRef m_basicAttackDamage;
    StatRef m_damageMultiplier;
    engine::Ref<Attack> m_subscribedTo;
};

class Reekwing : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<CharacterStats, engine::AudioSource>;

    engine::TemplateRef<> m_stinkMissile;
    engine::Ref<Attack> m_attack;
    engine::Ref<engine::AudioSource> m_source;
    std::vector<engine::AssetRef<engine::AudioClip>> missileLaunch_SFX;
    float m_lowVolRange = 0.8f;
    float m_highVolRange = 1.2f;

    // Clip event.
    void OnFireStinkMissile();

    engine::SceneObject* Target() const { return m_target.Get(); }

    static void Reflect(engine::TypeBuilder<Reekwing>& t) {
        t.Field("m_stinkMissile", &Reekwing::m_stinkMissile)
            .Field("m_attack", &Reekwing::m_attack)
            .Field("m_source", &Reekwing::m_source)
            .Field("missileLaunch_SFX", &Reekwing::missileLaunch_SFX)
            .Field("m_lowVolRange", &Reekwing::m_lowVolRange)
            .Field("m_highVolRange", &Reekwing::m_highVolRange)
            .Method("OnFireStinkMissile", &Reekwing::OnFireStinkMissile);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnAttack(engine::SceneObject* target) { m_target.Reset(target); }

    engine::Ref<engine::SceneObject> m_target;
    engine::Ref<CharacterStats> m_characterStats;
    StatRef m_basicAttackDamage;
    StatRef m_damageMultiplier;
    engine::Ref<Attack> m_subscribedTo;
};

}  // namespace Zorbel::Gameplay
