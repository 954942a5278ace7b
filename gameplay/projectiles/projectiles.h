#pragma once
// The parts pooled flying objects are built from:
//
//   OnProjectileEnter     deals its Damage to whatever it touches that has Health (it stays out);
//   SetProjectileDamage   takes Damage from its own "RANGED_ATTACK_DAMAGE" × "DAMAGE_MULTIPLIER";
//   SetVelocityOnSpawned  launches along its forward axis when spawned;
//   Projectile            the enemies' shot: flies at the player, hurts the current form on
//                         contact with the player, and goes back to the pool on any contact;
//   MoveForward           moves a fixed step along its forward axis each frame (not while paused).

#include "core/enums.h"
#include "engine/physics/contact_listener.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "gameplay/combat/character_stats.h"

namespace Zorbel::Gameplay {

class OnProjectileEnter : public engine::Component, public engine::ContactListener {
  public:
    Elements m_elementalDamageType = Elements::NORMAL;

    float Damage() const { return m_damage; }
    void SetDamage(float value) { m_damage = value; }

    static void Reflect(engine::TypeBuilder<OnProjectileEnter>& t) {
        t.Field("m_elementalDamageType", &OnProjectileEnter::m_elementalDamageType);
    }

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void HitObject(engine::SceneObject* other);

    float m_damage = 0.0f;
};

class SetProjectileDamage : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<OnProjectileEnter, CharacterStats>;

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Ref<CharacterStats> m_characterStats;
    engine::Ref<OnProjectileEnter> m_onProjectileEnter;
};

class SetVelocityOnSpawned : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Rigidbody>;

    float m_speed = 0.0f;

    // Pool spawn message.
    void OnSpawned();

    static void Reflect(engine::TypeBuilder<SetVelocityOnSpawned>& t) {
        t.Field("m_speed", &SetVelocityOnSpawned::m_speed)
            .Method("OnSpawned", &SetVelocityOnSpawned::OnSpawned);
    }

  protected:
    void Awake() override;

  private:
    engine::Ref<engine::Rigidbody> m_rigidbody;
};

class Projectile : public engine::Component, public engine::ContactListener {
  public:
    using RequiredComponents = engine::Requires<CharacterStats, engine::Rigidbody>;

    float m_speed = 0.0f;
    Elements m_elementalDamageType = Elements::NORMAL;

    // Pool spawn message: turns to the player at the origin and flies there.
    void OnSpawned();
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void Reflect(engine::TypeBuilder<Projectile>& t) {
        t.Field("m_speed", &Projectile::m_speed)
            .Field("m_elementalDamageType", &Projectile::m_elementalDamageType)
            .Method("OnSpawned", &Projectile::OnSpawned);
    }

  protected:
    void Awake() override;

  private:
    engine::Ref<engine::Rigidbody> m_rigidbody;
    engine::Ref<CharacterStats> m_characterStats;
    StatRef m_basicAttackDamage;
    StatRef m_damageMultiplier;
};

class MoveForward : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Rigidbody>;

    // Units per frame.
    float m_speed = 0.0f;

    static void Reflect(engine::TypeBuilder<MoveForward>& t) { t.Field("m_speed", &MoveForward::m_speed); }

  protected:
    void Update() override;
};

// The product of two stats; 0 when either is missing.
float StatProduct(const StatRef& a, const StatRef& b);

}  // namespace Zorbel::Gameplay
