/*
 * Decides when the player attacks and tells listeners through events. Attack owns the interval
 * timer and raises OnAttack and OnAttackCanceled; AutoAttack and ManualAttack poll it from Update
 * and mirror the outcome in one shared animator bool. AutoAttack is driven by the health of the
 * reticle target and the damage falloff, ManualAttack by a held-button flag. When the Prismex
 * reports a new form, Attack rereads the attack speed stat and AutoAttack the falloff component.
 * AttackUtils stands apart with a centre-of-view raycast and a range conversion.
 */
#include "gameplay/attacks/attack.h"

#include <algorithm>

#include "core/globals.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "gameplay/combat/character_stats.h"
#include "gameplay/combat/health.h"

namespace Zorbel::Gameplay {

using Events::GameEvents;

// ---- Attack ------------------------------------------------------------------------------------

void Attack::Awake() {
    // Starting at zero means the first attack also has to wait out a full interval.
    m_elapsedTime = 0.0f;
    m_isAttackEnabled = true;
    m_findEnemyInReticle.Reset(GetComponent<FindTargetInReticle>());
    m_prismex.Reset(GetComponent<Prismex>());
}

void Attack::Start() {
    Prismex* device = m_prismex.Get();
    // OnAlienChanged reports only later changes, so the form that is already active has to be read
    // here.
    if (device) ReadAttackSpeed(device->CurrentAlienObject());
    Globals::EventDispatcher().AddListener(GameEvents::ATTACK_ENABLE, this, &Attack::OnAttackEnable);
    Globals::EventDispatcher().AddListener(GameEvents::ATTACK_DISABLE, this, &Attack::OnAttackDisable);
    if (device) device->OnAlienChanged.AddListener(this, &Attack::OnAlienChanged);
    m_subscribed = true;
}

void Attack::OnDestroy() {
    // Start may never have run before destruction; the flag keeps this from removing listeners
    // that were not added.
    if (!m_subscribed) return;
    Globals::EventDispatcher().RemoveListener(GameEvents::ATTACK_ENABLE, this, &Attack::OnAttackEnable);
    Globals::EventDispatcher().RemoveListener(GameEvents::ATTACK_DISABLE, this, &Attack::OnAttackDisable);
    if (Prismex* device = m_prismex.Get())
        device->OnAlienChanged.RemoveListener(this, &Attack::OnAlienChanged);
}

void Attack::OnAlienChanged(engine::SceneObject* current, engine::SceneObject*) {
    ReadAttackSpeed(current);
}

void Attack::ReadAttackSpeed(engine::SceneObject* form) {
    CharacterStats* stats = form ? form->GetComponent<CharacterStats>() : nullptr;
    // A null form, or one without CharacterStats, leaves the previously read stat in use.
    if (!stats) return;
    if (!stats->GetStat(ATTACK_SPEED_STAT, m_attackSpeed))
        engine::LogError("Attack: form {} has no {}; it cannot attack", form->Name(), ATTACK_SPEED_STAT);
}

void Attack::Update() {
    if (!m_attackSpeed) return;
    // The stat value is the wait between attacks, so a larger value means slower attacks. With a
    // value of 0.5, an elapsed 0.48 plus a 0.05 frame is capped at 0.5, which CanAttack accepts
    // because it compares with >=. If the value then rises to 0.8, another 0.3 must pass.
    m_elapsedTime = std::min(m_elapsedTime + engine::Time::deltaTime(), m_attackSpeed->Value());
}

bool Attack::CanAttack() const {
    return m_isAttackEnabled && m_attackSpeed && m_elapsedTime >= m_attackSpeed->Value();
}

bool Attack::TryToAttack() {
    if (!CanAttack()) return false;
    FindTargetInReticle* finder = m_findEnemyInReticle.Get();
    // The target may be null, and listeners must handle that: an attack at nothing still counts
    // and starts a new interval.
    OnAttack.Invoke(finder ? finder->Target() : nullptr);
    m_elapsedTime = 0.0f;
    return true;
}

// Raises the event without checking that an attack is under way, and always returns true. The
// timer is left alone, so cancelling does not shorten the wait.
bool Attack::TryToCancelAttack() {
    OnAttackCanceled.Invoke();
    return true;
}

// ---- AutoAttack --------------------------------------------------------------------------------

void AutoAttack::Awake() {
    m_animator.Reset(GetComponent<engine::Animator>());
}

void AutoAttack::Start() {
    // The attack, the target finder and the Prismex are all expected on the object tagged
    // "MainCamera", not on the object holding this component.
    engine::SceneObject* player = GetWorld().FindWithTag("MainCamera");
    if (!player) return;
    m_attack.Reset(player->GetComponent<Attack>());
    m_enemyInReticle.Reset(player->GetComponent<FindTargetInReticle>());
    Prismex* device = player->GetComponent<Prismex>();
    m_prismex.Reset(device);
    if (!device) return;
    if (engine::SceneObject* form = device->CurrentAlienObject())
        m_damageFalloff.Reset(form->GetComponent<DamageFalloff>());
    device->OnAlienChanged.AddListener(this, &AutoAttack::OnAlienChanged);
}

void AutoAttack::OnDestroy() {
    if (Prismex* device = m_prismex.Get())
        device->OnAlienChanged.RemoveListener(this, &AutoAttack::OnAlienChanged);
}

void AutoAttack::OnAlienChanged(engine::SceneObject* current, engine::SceneObject*) {
    // A form without a DamageFalloff clears the reference, which switches off the falloff check in
    // Update.
    m_damageFalloff.Reset(current ? current->GetComponent<DamageFalloff>() : nullptr);
}

// Compares what should be happening with the animator bool and acts only on a difference. A live
// target with the bool off starts an attack; a lost or dead target with the bool on cancels it.
void AutoAttack::Update() {
    Attack* attack = m_attack.Get();
    engine::Animator* animator = m_animator.Get();
    if (!attack || !animator) return;
    const bool attacking = animator->GetBool(AUTO_ATTACK_PARAMETER);

    FindTargetInReticle* finder = m_enemyInReticle.Get();
    engine::SceneObject* target = finder ? finder->Target() : nullptr;
    const Health* health = target ? target->GetComponent<Health>() : nullptr;
    // A target whose health has reached 0 counts as no target.
    bool valid = health && health->Stat() && health->Stat()->Value() > 0.0f;

    const DamageFalloff* falloff = m_damageFalloff.Get();
    // Below the minimum percentage no attack may start, and a running one is cancelled even though
    // its target is alive.
    if (falloff && falloff->DamagePercentage() < kMinDamagePercentage) {
        if (!attacking) return;
        valid = false;
    } else if (valid == attacking) {
        return;
    }

    if (valid) {
        // While the interval is still running TryToAttack fails and the bool stays off, so the
        // next frame tries again.
        if (attack->TryToAttack()) animator->SetBool(AUTO_ATTACK_PARAMETER, true);
    } else {
        attack->TryToCancelAttack();
        animator->SetBool(AUTO_ATTACK_PARAMETER, false);
    }
}

// Clearing the bool makes Update see no running attack, so a target that is still valid is
// attacked again once the interval allows.
void AutoAttack::Cancel() {
    if (Attack* attack = m_attack.Get()) attack->TryToCancelAttack();
    if (engine::Animator* animator = m_animator.Get()) animator->SetBool(AUTO_ATTACK_PARAMETER, false);
}

void AutoAttack::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) Cancel();
}

// The argument has the opposite sense to the one in OnApplicationFocus: true is the case that
// cancels.
void AutoAttack::OnApplicationPause(bool paused) {
    if (paused) Cancel();
}

// ---- ManualAttack ------------------------------------------------------------------------------

void ManualAttack::Awake() {
    m_animator.Reset(GetComponent<engine::Animator>());
}

// The button is heard only while the component is enabled; each listener added here needs its
// matching removal in OnDisable.
void ManualAttack::OnEnable() {
    Globals::EventDispatcher().AddListener(GameEvents::ATTACK_BUTTON_DOWN, this,
                                           &ManualAttack::OnAttackButtonDown);
    Globals::EventDispatcher().AddListener(GameEvents::ATTACK_BUTTON_UP, this,
                                           &ManualAttack::OnAttackButtonUp);
}

void ManualAttack::OnDisable() {
    Globals::EventDispatcher().RemoveListener(GameEvents::ATTACK_BUTTON_DOWN, this,
                                              &ManualAttack::OnAttackButtonDown);
    Globals::EventDispatcher().RemoveListener(GameEvents::ATTACK_BUTTON_UP, this,
                                              &ManualAttack::OnAttackButtonUp);
}

void ManualAttack::Update() {
    Attack* attack = m_attack.Get();
    engine::Animator* animator = m_animator.Get();
    if (!attack) return;
    if (m_isAttackButtonHeld) {
        // Unlike AutoAttack, this asks for an attack on every frame while the button is held, and
        // the interval in Attack sets the pace.
        if (attack->TryToAttack() && animator) animator->SetBool(AutoAttack::AUTO_ATTACK_PARAMETER, true);
    } else {
        // This runs on every frame while the button is up, so OnAttackCanceled listeners must
        // tolerate repeated calls.
        attack->TryToCancelAttack();
        if (animator) animator->SetBool(AutoAttack::AUTO_ATTACK_PARAMETER, false);
    }
}

void ManualAttack::Release() {
    // Without this reset the next Update would go on attacking as if the button were still held.
    m_isAttackButtonHeld = false;
    if (Attack* attack = m_attack.Get()) attack->TryToCancelAttack();
    if (engine::Animator* animator = m_animator.Get())
        animator->SetBool(AutoAttack::AUTO_ATTACK_PARAMETER, false);
}

void ManualAttack::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) Release();
}

void ManualAttack::OnApplicationPause(bool paused) {
    if (paused) Release();
}

// ---- AttackUtils -------------------------------------------------------------------------------

bool AttackUtils::IsEnemyInReticle(const engine::Camera& camera, engine::RaycastHit& hit) {
    // Viewport coordinates run from 0 to 1, so (0.5, 0.5) is the centre of the view. The hit is
    // whatever the raycast reports, so the caller has to inspect it to learn what was struck.
    const engine::Ray ray = camera.ViewportPointToRay(engine::Vector3(0.5f, 0.5f, 0.0f));
    return engine::Physics::Raycast(ray, hit);
}

// Linear conversion, with the value passed third: MapRange(10, 20, 15, 0, 1) gives 5 * 1 / 10 + 0
// = 0.5. The result is not clamped, so 25 gives 1.5, and fromStart must differ from fromEnd
// because their difference is the divisor.
float AttackUtils::MapRange(float fromStart, float fromEnd, float fromValue, float toStart, float toEnd) {
    return (fromValue - fromStart) * (toEnd - toStart) / (fromEnd - fromStart) + toStart;
}

}  // namespace Zorbel::Gameplay
