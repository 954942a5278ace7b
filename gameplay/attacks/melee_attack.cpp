/*
 * Turns attack signals and animation clip events into damage on a Health component. Raising
 * OnAttack only stores the target; the hit lands later, when the clip event calls DoMelee, so
 * damage follows the animation rather than the gate. Arm contacts bypass the stored target and
 * hand whatever they touched to the same hit routine. Blocking reacts to the same Attack events
 * but adds and removes a health effect instead. Enemy hits take their own path and look up the
 * hero's current form at the moment of the event.
 */
#include "gameplay/attacks/melee_attack.h"

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/world.h"
#include "gameplay/device/prismex.h"
#include "gameplay/projectiles/projectiles.h"

namespace Zorbel::Gameplay {

void PlayRandomOneShot(engine::AudioSource* source,
                       const std::vector<engine::AssetRef<engine::AudioClip>>& clips, float volume) {
    if (!source || clips.empty()) return;
    // Indexing relies on the integer Range leaving out its upper bound: with three clips it must
    // yield 0, 1 or 2.
    const int index = engine::Random::Range(0, static_cast<int>(clips.size()));
    source->PlayOneShot(clips[static_cast<std::size_t>(index)].Get(), volume);
}

// ---- MeleeAttack -------------------------------------------------------------------------------

void MeleeAttack::Awake() {
    m_damageFalloff.Reset(GetComponent<DamageFalloff>());
    CharacterStats* stats = GetComponent<CharacterStats>();
    m_characterStats.Reset(stats);
    if (!m_source) m_source.Reset(GetComponent<engine::AudioSource>());
    if (!stats) return;
    // The stat handles are bound once here, while the product is worked out at each hit.
    stats->GetStat("BASIC_ATTACK_DAMAGE", m_basicAttackDamage);
    stats->GetStat("DAMAGE_MULTIPLIER", m_damageMultiplier);
}

void MeleeAttack::Start() {
    Attack* attack = m_attack.Get();
    if (!attack) return;
    attack->OnAttack.AddListener(this, &MeleeAttack::OnAttack);
    // Remembers the Attack that was actually joined, so OnDestroy leaves that one even if m_attack
    // has been reassigned since.
    m_subscribedTo.Reset(attack);
}

void MeleeAttack::OnDestroy() {
    if (Attack* attack = m_subscribedTo.Get()) attack->OnAttack.RemoveListener(this, &MeleeAttack::OnAttack);
}

void MeleeAttack::DoMelee() {
    // An attack raised with an empty reticle resets m_enemy to null, so the clip event then hits
    // nothing instead of the former enemy.
    if (engine::SceneObject* enemy = m_enemy.Get()) PeformMeleeAttack(enemy);
}

void MeleeAttack::PeformMeleeAttack(engine::SceneObject* enemy) {
    Health* health = enemy ? enemy->GetComponent<Health>() : nullptr;
    if (!health) return;
    const DamageFalloff* falloff = m_damageFalloff.Get();
    // Without a falloff component the share is 0, so the hit deals no damage and its sound has no
    // volume. With a share of 0.5 and stats of 20 and 2, the damage is 0.5 × 40 = 20.
    const float share = falloff ? falloff->DamagePercentage() : 0.0f;
    DamageInfo info;
    info.DamageAmount = share * StatProduct(m_basicAttackDamage, m_damageMultiplier);
    info.DamageType = m_elementalDamageType;
    info.DamageSource.Reset(&GetSceneObject());
    health->ApplyDamage(info);
    if (!m_clipsToPlay.empty())
        PlayRandomOneShot(m_source.Get(), m_clipsToPlay,
                          share * engine::Random::Range(m_lowVolRange, m_highVolRange));
}

// ---- OnBrainletAttack --------------------------------------------------------------------------

void OnBrainletAttack::OnTriggerEnter(engine::Collider& other) {
    Touch(&other.GetSceneObject());
}

void OnBrainletAttack::OnCollisionEnter(const engine::Collision& collision) {
    Touch(collision.GetSceneObject());
}

void OnBrainletAttack::Touch(engine::SceneObject* other) {
    MeleeAttack* melee = m_meleeAttack.Get();
    if (!melee) melee = GetComponent<MeleeAttack>();
    // A touched object without Health is ignored by the hit routine, yet the arm is still recalled
    // below, so a wall ends the stretch just as an enemy does.
    if (melee) melee->PeformMeleeAttack(other);
    engine::Animator* animator = m_animator.Get();
    if (!animator) animator = GetComponent<engine::Animator>();
    if (animator) animator->SetTrigger(RECALL_ARM_PARAMETER);
}

// ---- BlockAttack -------------------------------------------------------------------------------

void BlockAttack::Awake() {
    m_health.Reset(GetComponent<Health>());
    CharacterStats* stats = GetComponent<CharacterStats>();
    m_characterStats.Reset(stats);
    StatRef factor;
    const bool hasFactor = stats && stats->GetStat(BASIC_BLOCK_DAMAGE_PERCENTAGE_STAT, factor);
    // The factor is read once, so later changes to the stat do not alter this effect. One shared
    // effect object serves the whole life of the component, which lets RemoveEffect name exactly
    // what AddEffect was given.
    m_blockEffect = std::make_shared<BlockEffect>(hasFactor ? factor->Value() : 1.0f);
}

void BlockAttack::Start() {
    Attack* attack = m_attack.Get();
    if (!attack) return;
    attack->OnAttack.AddListener(this, &BlockAttack::OnAttack);
    attack->OnAttackCanceled.AddListener(this, &BlockAttack::OnAttackCanceled);
    m_subscribedTo.Reset(attack);
}

void BlockAttack::OnDestroy() {
    if (Attack* attack = m_subscribedTo.Get()) {
        attack->OnAttack.RemoveListener(this, &BlockAttack::OnAttack);
        attack->OnAttackCanceled.RemoveListener(this, &BlockAttack::OnAttackCanceled);
    }
}

void BlockAttack::OnAttack(engine::SceneObject*) {
    // OnAttack can be raised many times before a cancel. The flag keeps the effect from being
    // added twice, so the single removal on cancel is enough.
    if (m_isBlocking) return;
    if (Health* health = m_health.Get()) health->AddEffect(m_blockEffect);
    m_isBlocking = true;
}

void BlockAttack::OnAttackCanceled() {
    if (!m_isBlocking) return;
    if (Health* health = m_health.Get()) health->RemoveEffect(m_blockEffect);
    m_isBlocking = false;
}

// ---- EnemyMelee --------------------------------------------------------------------------------

void EnemyMelee::Awake() {
    CharacterStats* stats = GetComponent<CharacterStats>();
    m_characterStats.Reset(stats);
    if (!stats) return;
    stats->GetStat("BASIC_ATTACK_DAMAGE", m_damage);
    stats->GetStat("DAMAGE_MULTIPLIER", m_damageMultiplier);
}

void EnemyMelee::OnEnemyMelee() {
    // The Prismex is sought on the object tagged "MainCamera", and the whole chain is resolved
    // anew at each event because the current form can change between hits.
    engine::SceneObject* player = GetWorld().FindWithTag("MainCamera");
    Prismex* device = player ? player->GetComponent<Prismex>() : nullptr;
    engine::SceneObject* form = device ? device->CurrentAlienObject() : nullptr;
    Health* health = form ? form->GetComponent<Health>() : nullptr;
    if (!health) return;
    DamageInfo info;
    info.DamageAmount = StatProduct(m_damage, m_damageMultiplier);
    info.DamageType = m_elementalDamageType;
    info.DamageSource.Reset(&GetSceneObject());
    health->ApplyDamage(info);
}

void PassMeleeEventUpwards::OnEnemyMelee() {
    // The search starts at the parent, so an EnemyMelee on this very object is not considered; a
    // root object drops the event.
    engine::Transform* parent = GetTransform().Parent();
    if (!parent) return;
    if (EnemyMelee* melee = parent->GetSceneObject().GetComponentInParent<EnemyMelee>())
        melee->OnEnemyMelee();
}

}  // namespace Zorbel::Gameplay
