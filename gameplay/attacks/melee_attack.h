#pragma once
// Melee executors on the form objects, and the enemies' melee hit on the hero.
//
//   MeleeAttack       keeps the target of the last OnAttack and hits it at the clip event
//                     "DoMelee": falloff share × "BASIC_ATTACK_DAMAGE" × "DAMAGE_MULTIPLIER";
//   OnBrainletAttack  the stretching arm: whatever it touches takes a melee hit, then the arm is
//                     recalled;
//   BlockAttack       reduces damage taken from OnAttack until OnAttackCanceled;
//   EnemyMelee        the enemy's "OnEnemyMelee" clip event hurts the hero's current form;
//   PassMeleeEventUpwards  forwards "OnEnemyMelee" from a child to the enemy above it.

#include <memory>
#include <vector>

#include "core/enums.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/asset_ref.h"
#include "engine/physics/contact_listener.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "gameplay/attacks/attack.h"
#include "gameplay/combat/character_stats.h"
#include "gameplay/combat/health.h"
#include "gameplay/combat/health_effects.h"
#include "gameplay/targeting/damage_falloff.h"

namespace Zorbel::Gameplay {

// Plays one of the clips, chosen uniformly, as a one-shot; nothing without a source or clips.
void PlayRandomOneShot(engine::AudioSource* source,
                       const std::vector<engine::AssetRef<engine::AudioClip>>& clips, float volume);

class MeleeAttack : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<DamageFalloff, CharacterStats, engine::AudioSource, Health>;

    engine::Ref<Attack> m_attack;
    std::vector<engine::AssetRef<engine::AudioClip>> m_clipsToPlay;
    float m_lowVolRange = 0.8f;
    float m_highVolRange = 1.2f;
    engine::Ref<engine::AudioSource> m_source;
    Elements m_elementalDamageType = Elements::NORMAL;

    // Clip event: hits the target of the last attack, when there is one.
    void DoMelee();
    void PeformMeleeAttack(engine::SceneObject* enemy);

    engine::SceneObject* Enemy() const { return m_enemy.Get(); }

    static void Reflect(engine::TypeBuilder<MeleeAttack>& t) {
        t.Field("m_attack", &MeleeAttack::m_attack)
            .Field("m_clipsToPlay", &MeleeAttack::m_clipsToPlay)
            .Field("m_lowVolRange", &MeleeAttack::m_lowVolRange)
            .Field("m_highVolRange", &MeleeAttack::m_highVolRange)
            .Field("m_source", &MeleeAttack::m_source)
            .Field("m_elementalDamageType", &MeleeAttack::m_elementalDamageType)
            .Method("DoMelee", &MeleeAttack::DoMelee);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnAttack(engine::SceneObject* target) { m_enemy.Reset(target); }

    engine::Ref<DamageFalloff> m_damageFalloff;
    engine::Ref<CharacterStats> m_characterStats;
    engine::Ref<engine::SceneObject> m_enemy;
    StatRef m_basicAttackDamage;
    StatRef m_damageMultiplier;
    engine::Ref<Attack> m_subscribedTo;
};

class OnBrainletAttack : public engine::Component, public engine::ContactListener {
  public:
    static constexpr const char* RECALL_ARM_PARAMETER = "RecallArm";

    engine::Ref<engine::Animator> m_animator;
    engine::Ref<MeleeAttack> m_meleeAttack;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void Reflect(engine::TypeBuilder<OnBrainletAttack>& t) {
        t.Field("m_animator", &OnBrainletAttack::m_animator)
            .Field("m_meleeAttack", &OnBrainletAttack::m_meleeAttack);
    }

  private:
    void Touch(engine::SceneObject* other);
};

class BlockAttack : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<Health, CharacterStats>;
    static constexpr const char* BASIC_BLOCK_DAMAGE_PERCENTAGE_STAT = "BASIC_BLOCK_DAMAGE_PERCENTAGE";

    engine::Ref<Attack> m_attack;

    bool IsBlocking() const { return m_isBlocking; }
    const std::shared_ptr<BlockEffect>& Effect() const { return m_blockEffect; }

    static void Reflect(engine::TypeBuilder<BlockAttack>& t) { t.Field("m_attack", &BlockAttack::m_attack); }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnAttack(engine::SceneObject* target);
    void OnAttackCanceled();

    engine::Ref<CharacterStats> m_characterStats;
    engine::Ref<Health> m_health;
    bool m_isBlocking = false;
    std::shared_ptr<BlockEffect> m_blockEffect;
    engine::Ref<Attack> m_subscribedTo;
};

class EnemyMelee : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<CharacterStats>;

    Elements m_elementalDamageType = Elements::NORMAL;

    // Clip event: the hero's current form takes this enemy's melee damage (no range test).
    void OnEnemyMelee();

    static void Reflect(engine::TypeBuilder<EnemyMelee>& t) {
        t.Field("m_elementalDamageType", &EnemyMelee::m_elementalDamageType)
            .Method("OnEnemyMelee", &EnemyMelee::OnEnemyMelee);
    }

  protected:
    void Awake() override;

  private:
    engine::Ref<CharacterStats> m_characterStats;
    StatRef m_damage;
    StatRef m_damageMultiplier;
};

class PassMeleeEventUpwards : public engine::Component {
  public:
    // Clip event: calls OnEnemyMelee on the first EnemyMelee above this object.
    void OnEnemyMelee();

    static void Reflect(engine::TypeBuilder<PassMeleeEventUpwards>& t) {
        t.Method("OnEnemyMelee", &PassMeleeEventUpwards::OnEnemyMelee);
    }
};

}  // namespace Zorbel::Gameplay
