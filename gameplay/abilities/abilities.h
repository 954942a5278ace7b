#pragma once
// Special abilities. `SpecialAbility` on the player runs the shared cycle on the game bus:
//
//   SPECIAL_ABILITY_BUTTON_DOWN (0)  → SPECIAL_ABILITY_BUTTON_DISABLED (3)
//   SPECIAL_ABILITY_BUTTON_UP (1)    → the active form's ability starts its animation
//   SPECIAL_ABILITY_START (9)        → active; ATTACK_DISABLE (5)
//   SPECIAL_ABILITY_STOP (10)        → cooling; ATTACK_ENABLE (4)
//   cooldown over                    → SPECIAL_ABILITY_BUTTON_ENABLED (2)
//
// The cooldown runs against the current form's ability. A form change while an ability is active
// acts as event 10; a form change after a press that started nothing re-enables the button. In the
// human form (no ability) a running cooldown holds its elapsed time until the next alien form.
//
// The abilities live on the form objects and implement ISpecialAbility. A block or analysing area
// an ability started is ended when the ability's component is disabled, since a deactivated form's
// animator sends no event 10.

#include <memory>
#include <vector>

#include "core/events/game_events.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/asset_ref.h"
#include "engine/content/template.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "gameplay/attacks/attack.h"
#include "gameplay/combat/character_stats.h"
#include "gameplay/combat/health.h"
#include "gameplay/combat/health_effects.h"
#include "gameplay/device/prismex.h"
#include "gameplay/status/status_effect_kinds.h"

namespace Zorbel::Gameplay {

class ISpecialAbility {
  public:
    virtual ~ISpecialAbility() = default;
    // Seconds.
    virtual float Cooldown() const = 0;
};

// The ability component of a form object, or null.
ISpecialAbility* FindSpecialAbility(const engine::SceneObject* form);

class SpecialAbility : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<Prismex>;

    bool IsActive() const { return m_isActive; }
    bool IsOnCooldown() const { return m_isOnCooldown; }
    float ElapsedTime() const { return m_elaspedTime; }
    // Stores min(value, the current ability's cooldown); ends the cooldown when that is reached.
    void SetElapsedTime(float value);
    ISpecialAbility* CurrentAbility() const;

    static void Reflect(engine::TypeBuilder<SpecialAbility>&) {}

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void OnEvent(Events::Message message);
    void OnAlienChanged(engine::SceneObject* current, engine::SceneObject* previous);
    void StopAbility();

    bool m_isActive = false;
    bool m_isOnCooldown = false;
    bool m_isPressed = false;  // button down, no ability started since
    float m_elaspedTime = 0.0f;
    engine::Ref<Prismex> m_prismex;
    engine::Ref<Prismex> m_subscribedTo;
    engine::Ref<engine::Component> m_currentAbility;
};

// What every ability shares: its animator, audio source and stats, found on its object when it
// wakes, and the "SPECIAL_ABILITY_COOLDOWN" stat.
class SpecialAbilityBase : public engine::Component, public ISpecialAbility {
  public:
    static constexpr const char* COOLDOWN_STAT = "SPECIAL_ABILITY_COOLDOWN";

    float Cooldown() const override;

  protected:
    void Awake() override;
    // Subscribes to event 1 (and `extra`) on the bus while enabled.
    void ListenWhileEnabled(bool listen, std::vector<Events::GameEvents> extra = {});
    virtual void OnButtonUp() {}
    virtual void OnBusEvent(Events::GameEvents) {}
    void SetTrigger(const char* name);
    StatRef Stat(const char* key) const;

    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::AudioSource> m_SFXsource;
    engine::Ref<CharacterStats> m_characterStats;
    StatRef m_specialAbilityCooldown;

  private:
    void OnMessage(Events::Message message);
};

// Ball and boomerang: launched from an animation event, steered at the last attack target.
class LaunchingAbility : public SpecialAbilityBase {
  public:
    engine::Ref<Attack> m_attack;
    engine::Ref<engine::SceneObject> m_spawnPoint;
    std::vector<engine::AssetRef<engine::AudioClip>> missileLaunch_SFX;
    float m_lowVolRange = 0.8f;
    float m_highVolRange = 1.2f;

    engine::SceneObject* Target() const { return m_target.Get(); }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Spawns the template and steers it; the spawned object or null.
    engine::SceneObject* Launch(engine::Object* templ);
    virtual const char* TriggerName() const = 0;

  private:
    void OnMessage(Events::Message message);
    void OnAttack(engine::SceneObject* target) { m_target.Reset(target); }

    engine::Ref<engine::SceneObject> m_target;
    engine::Ref<Attack> m_subscribedTo;
    bool m_listening = false;
    StatRef m_basicAttackDamage;
    StatRef m_damageMultiplier;
};

class BouldronAbility : public LaunchingAbility {
  public:
    using RequiredComponents = engine::Requires<CharacterStats, engine::Animator, engine::AudioSource>;

    engine::TemplateRef<> m_ball;

    // Animation event.
    void OnLaunchBall();

    static void Reflect(engine::TypeBuilder<BouldronAbility>& t) {
        t.Field("m_ball", &BouldronAbility::m_ball)
            .Field("m_attack", &BouldronAbility::m_attack)
            .Field("m_spawnPoint", &BouldronAbility::m_spawnPoint)
            .Field("missileLaunch_SFX", &BouldronAbility::missileLaunch_SFX)
            .Field("m_lowVolRange", &BouldronAbility::m_lowVolRange)
            .Field("m_highVolRange", &BouldronAbility::m_highVolRange)
            .Method("OnLaunchBall", &BouldronAbility::OnLaunchBall);
    }

  protected:
    const char* TriggerName() const override { return "LaunchBall"; }
};

class VoltagonAbility : public LaunchingAbility {
  public:
    using RequiredComponents = engine::Requires<CharacterStats, engine::Animator, engine::AudioSource>;

    engine::TemplateRef<> m_boomerang;
    std::vector<engine::AssetRef<engine::AudioClip>> missileLaunch_VO;

    // Animation event.
    void OnThrowBoomerang();

    static void Reflect(engine::TypeBuilder<VoltagonAbility>& t) {
        t.Field("m_boomerang", &VoltagonAbility::m_boomerang)
            .Field("m_attack", &VoltagonAbility::m_attack)
            .Field("m_spawnPoint", &VoltagonAbility::m_spawnPoint)
            .Field("missileLaunch_SFX", &VoltagonAbility::missileLaunch_SFX)
            .Field("missileLaunch_VO", &VoltagonAbility::missileLaunch_VO)
            .Field("m_lowVolRange", &VoltagonAbility::m_lowVolRange)
            .Field("m_highVolRange", &VoltagonAbility::m_highVolRange)
            .Method("OnThrowBoomerang", &VoltagonAbility::OnThrowBoomerang);
    }

  protected:
    const char* TriggerName() const override { return "ThrowBoomerang"; }
};

class BrainletAbility : public SpecialAbilityBase {
  public:
    using RequiredComponents =
        engine::Requires<CharacterStats, engine::Animator, engine::AudioSource, Health>;

    engine::Ref<engine::SceneObject> m_analyzeEffectArea;
    std::vector<engine::AssetRef<engine::AudioClip>> analyze_VO;
    std::vector<engine::AssetRef<engine::AudioClip>> completion_VO;

    static void Reflect(engine::TypeBuilder<BrainletAbility>& t) {
        t.Field("m_analyzeEffectArea", &BrainletAbility::m_analyzeEffectArea)
            .Field("analyze_VO", &BrainletAbility::analyze_VO)
            .Field("completion_VO", &BrainletAbility::completion_VO);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnButtonUp() override { SetTrigger("Analyze"); }
    void OnBusEvent(Events::GameEvents type) override;

  private:
    void SetAreaActive(bool active);
};

class HydraxAbility : public SpecialAbilityBase {
  public:
    using RequiredComponents = engine::Requires<CharacterStats, engine::Animator, engine::AudioSource>;

    engine::AssetRef<engine::AudioClip> start_SFX;
    engine::Ref<engine::AudioSource> m_loop;

    static void Reflect(engine::TypeBuilder<HydraxAbility>& t) {
        t.Field("start_SFX", &HydraxAbility::start_SFX).Field("m_loop", &HydraxAbility::m_loop);
    }

  protected:
    void OnEnable() override {
        ListenWhileEnabled(true, {Events::GameEvents::HYDRAX_SPECIAL_ANIMATION_ENTER,
                                  Events::GameEvents::HYDRAX_SPECIAL_ANIMATION_EXIT});
    }
    void OnDisable() override {
        ListenWhileEnabled(false, {Events::GameEvents::HYDRAX_SPECIAL_ANIMATION_ENTER,
                                   Events::GameEvents::HYDRAX_SPECIAL_ANIMATION_EXIT});
    }
    void OnButtonUp() override;
    void OnBusEvent(Events::GameEvents type) override;
};

class ZipraAbility : public SpecialAbilityBase {
  public:
    using RequiredComponents =
        engine::Requires<CharacterStats, engine::Animator, engine::AudioSource, Health>;
    static constexpr const char* BLOCK_DAMAGE_PERCENTAGE_STAT = "BLOCK_DAMAGE_PERCENTAGE";

    engine::AssetRef<engine::AudioClip> start_SFX;

    const std::shared_ptr<BlockEffect>& Effect() const { return m_effect; }

    static void Reflect(engine::TypeBuilder<ZipraAbility>& t) {
        t.Field("start_SFX", &ZipraAbility::start_SFX);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnButtonUp() override;
    void OnBusEvent(Events::GameEvents type) override;

  private:
    void EndBlock();

    engine::Ref<Health> m_health;
    std::shared_ptr<BlockEffect> m_effect;
    StatRef m_blockDamagePercentage;
};

class BlockAbility : public SpecialAbilityBase {
  public:
    using RequiredComponents = engine::Requires<CharacterStats, engine::Animator, Health>;
    static constexpr const char* BLOCK_DURATION_STAT = "BLOCK_DURATION";

    float Cooldown() const override;
    // Block time remains.
    bool IsOnCooldown() const { return m_elapsedTime > 0.0f; }
    float BlockTimeLeft() const { return m_elapsedTime; }
    const std::shared_ptr<BlockEffect>& Effect() const { return m_effect; }

    static void Reflect(engine::TypeBuilder<BlockAbility>&) {}

  protected:
    void Awake() override;
    void OnEnable() override { ListenWhileEnabled(true); }
    void OnDisable() override;
    void Update() override;
    void OnButtonUp() override;

  private:
    void EndBlock();

    engine::Ref<Health> m_health;
    float m_elapsedTime = 0.0f;
    StatRef m_blockDuration;
    StatRef m_blockDamagePercentage;
    StatRef m_cooldownDuration;
    std::shared_ptr<BlockEffect> m_effect;
};

class AreaOfEffectAbility : public SpecialAbilityBase {
  public:
    using RequiredComponents = engine::Requires<CharacterStats, engine::Animator>;
    static void Reflect(engine::TypeBuilder<AreaOfEffectAbility>&) {}

  protected:
    void OnEnable() override { ListenWhileEnabled(true); }
    void OnDisable() override { ListenWhileEnabled(false); }
    void OnButtonUp() override { SetTrigger("AreaOfEffect"); }
};

class ThrowAbility : public SpecialAbilityBase {
  public:
    using RequiredComponents = engine::Requires<CharacterStats, engine::Animator>;
    static void Reflect(engine::TypeBuilder<ThrowAbility>&) {}

  protected:
    void OnEnable() override { ListenWhileEnabled(true); }
    void OnDisable() override { ListenWhileEnabled(false); }
    void OnButtonUp() override { SetTrigger("Throw"); }
};

class SpawnStunEffect : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<CharacterStats>;

    engine::TemplateRef<> m_stunArea;
    engine::AssetRef<StunnedEffect> m_stunnedEffect;

    // Animation event: the asset's duration := "STUN_DURATION", then the area is spawned as a
    // child of this object, at its position and rotation.
    void OnSpawnAOE();

    static void Reflect(engine::TypeBuilder<SpawnStunEffect>& t) {
        t.Field("m_stunArea", &SpawnStunEffect::m_stunArea)
            .Field("m_stunnedEffect", &SpawnStunEffect::m_stunnedEffect)
            .Method("OnSpawnAOE", &SpawnStunEffect::OnSpawnAOE);
    }

  protected:
    void Awake() override;

  private:
    engine::Ref<CharacterStats> m_characterStats;
};

}  // namespace Zorbel::Gameplay
