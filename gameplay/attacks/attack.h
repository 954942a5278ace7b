#pragma once
// The basic attack's gate and its drivers.
//
//   Attack      on the player: keeps the time since the last attack against the active form's
//               "ATTACK_SPEED" (seconds between attacks), obeys the bus commands that disable (5)
//               and enable (4) attacking, and raises OnAttack(reticle target) or OnAttackCanceled.
//   AutoAttack  on a form: attacks the living enemy under the reticle, runs the form animator's
//               bool "AutoAttack" while it does, and gives up on targets whose damage share is
//               below kMinDamagePercentage.
//   ManualAttack on a form: attacks while the on-screen attack button (bus events 33 and 34) is
//               held.
//
// The bool "AutoAttack" plays the form's attack state, which repeats on its own; the executors on
// the form (melee_attack.h, ranged_attack.h) deal the damage from that state's clip events.

#include "core/events/game_events.h"
#include "engine/anim/animator.h"
#include "engine/core/event.h"
#include "engine/physics/physics_types.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "gameplay/combat/stat.h"
#include "gameplay/device/prismex.h"
#include "gameplay/targeting/damage_falloff.h"
#include "gameplay/targeting/find_target_in_reticle.h"

namespace engine {
class Camera;
}

namespace Zorbel::Gameplay {

class Attack : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<FindTargetInReticle, Prismex>;
    using AttackEvent = engine::Event<engine::SceneObject*>;

    static constexpr const char* ATTACK_SPEED_STAT = "ATTACK_SPEED";

    AttackEvent OnAttack;
    engine::Event<> OnAttackCanceled;

    // When attacking is enabled and a full period has passed: raises OnAttack with the reticle's
    // target (possibly none), restarts the period and returns true.
    bool TryToAttack();
    // Raises OnAttackCanceled; always true.
    bool TryToCancelAttack();
    // Whether TryToAttack would attack now. False while the form has no "ATTACK_SPEED".
    bool CanAttack() const;

    float ElapsedTime() const { return m_elapsedTime; }
    bool IsAttackEnabled() const { return m_isAttackEnabled; }
    const StatRef& AttackSpeed() const { return m_attackSpeed; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnAttackEnable(Events::Message) { m_isAttackEnabled = true; }
    void OnAttackDisable(Events::Message) { m_isAttackEnabled = false; }
    void OnAlienChanged(engine::SceneObject* current, engine::SceneObject* previous);
    // Reads the form's "ATTACK_SPEED"; a form without a stats table keeps the old stat, a table
    // without the key leaves the gate closed and is logged once per form.
    void ReadAttackSpeed(engine::SceneObject* form);

    float m_elapsedTime = 0.0f;
    bool m_isAttackEnabled = true;
    engine::Ref<FindTargetInReticle> m_findEnemyInReticle;
    engine::Ref<Prismex> m_prismex;
    StatRef m_attackSpeed;
    bool m_subscribed = false;
};

class AutoAttack : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Animator>;

    static constexpr const char* AUTO_ATTACK_PARAMETER = "AutoAttack";
    // A target whose damage share is below this is out of reach.
    static constexpr float kMinDamagePercentage = 0.1f;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

  private:
    void OnAlienChanged(engine::SceneObject* current, engine::SceneObject* previous);
    void Cancel();

    engine::Ref<Attack> m_attack;
    engine::Ref<Prismex> m_prismex;
    engine::Ref<FindTargetInReticle> m_enemyInReticle;
    engine::Ref<DamageFalloff> m_damageFalloff;
    engine::Ref<engine::Animator> m_animator;
};

class ManualAttack : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Animator>;

    engine::Ref<Attack> m_attack;

    bool IsAttackButtonHeld() const { return m_isAttackButtonHeld; }

    static void Reflect(engine::TypeBuilder<ManualAttack>& t) {
        t.Field("m_attack", &ManualAttack::m_attack);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

  private:
    void OnAttackButtonDown(Events::Message) { m_isAttackButtonHeld = true; }
    void OnAttackButtonUp(Events::Message) { m_isAttackButtonHeld = false; }
    void Release();

    engine::Ref<engine::Animator> m_animator;
    bool m_isAttackButtonHeld = false;
};

class AttackUtils {
  public:
    AttackUtils() = delete;

    // Casts a ray from the camera through the middle of its view, without a distance limit, on
    // the default query layers.
    static bool IsEnemyInReticle(const engine::Camera& camera, engine::RaycastHit& hit);
    static float MapRange(float fromStart, float fromEnd, float fromValue, float toStart, float toEnd);
};

}  // namespace Zorbel::Gameplay
