/*
 * Implements what each running effect does to its target between OnAdded and OnRemoved. Damage
 * acts on every tick, while boost, stun and analysis make one change when added and reverse it
 * when removed, so those three rely on the two calls coming in pairs. A missing component, stat or
 * behaviour tree leaves the target unchanged.
 */
#include "gameplay/status/status_effect_kinds.h"

#include "engine/bt/behavior_tree.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "gameplay/combat/character_stats.h"

namespace Zorbel::Gameplay {

// ---- DamageEffect ------------------------------------------------------------------------------

void DamageEffect::ApplyDamageEffect::OnAdded(engine::SceneObject& target) {
    // Looked up once and kept, so ticks need no component search. A target without Health still
    // runs the effect to its end, with ticks that do nothing.
    m_targetHealth = target.GetComponent<Health>();
    if (!m_targetHealth) {
        const DamageEffect* asset = m_asset.Get();
        engine::LogWarning("Damage effect '{}' on '{}': the object has no Health; it takes no damage",
                           asset ? asset->Name() : std::string(), target.Name());
    }
}

void DamageEffect::ApplyDamageEffect::OnUpdated(engine::SceneObject&) {
    DamageEffect* asset = m_asset.Get();
    Health* health = m_targetHealth.Get();
    // The asset or the Health may have gone since the effect was added, so both are checked on
    // each tick.
    if (!asset || !health) return;
    DamageInfo hit;
    hit.DamageAmount = asset->m_damageAmount;
    hit.DamageType = asset->m_elementalDamageType;
    hit.DamageSource = engine::Ref<engine::Object>(asset);
    health->ApplyDamage(hit);
}

void DamageEffect::ApplyDamageEffect::OnRemoved(engine::SceneObject&) {
    m_targetHealth = nullptr;
}

// ---- DamageBoostEffect ---------------------------------------------------------------------------

void DamageBoostEffect::ApplyDamageBoostEffect::OnAdded(engine::SceneObject& target) {
    Shift(target, 1.0f);
}

void DamageBoostEffect::ApplyDamageBoostEffect::OnRemoved(engine::SceneObject& target) {
    Shift(target, -1.0f);
}

void DamageBoostEffect::ApplyDamageBoostEffect::Shift(engine::SceneObject& target, float sign) {
    const DamageBoostEffect* asset = m_asset.Get();
    const auto* stats = target.GetComponent<CharacterStats>();
    if (!asset || !stats) return;
    StatRef multiplier;
    if (!stats->GetStat(DAMAGE_MULTIPLIER_STAT, multiplier)) return;
    // The shift is a sum, so boosts from several assets stack and can end in any order. With a
    // bound of 1 and a multiplier of 0.5, adding gives a bound and value of 1.5, and removing
    // brings both back to 1. The multiplier is read from the asset both times, so it must not
    // change in between.
    multiplier->SetMax(multiplier->Max() + sign * asset->m_damageMultiplier);
    multiplier->SetValue(multiplier->Max());
}

// ---- StunnedEffect -------------------------------------------------------------------------------

namespace {
void SetStunned(engine::SceneObject& target, bool stunned) {
    // A tree without the variable is left alone (SetVariableValue changes nothing then).
    if (engine::BehaviorTree* tree = engine::FindBehaviorTree(target))
        tree->SetVariableValue(StunnedEffect::IS_STUNNED_VARIABLE, stunned);
}
}  // namespace

void StunnedEffect::ApplyStunnedEffect::OnAdded(engine::SceneObject& target) {
    SetStunned(target, true);
}

void StunnedEffect::ApplyStunnedEffect::OnRemoved(engine::SceneObject& target) {
    SetStunned(target, false);
}

void StunnedEffect::SetDurationFromStats(const CharacterStats* stats) {
    if (!stats) return;
    StatRef duration;
    // Effects already running keep their remaining time, because StatusEffects copies the duration
    // when it adds or extends one.
    if (stats->GetStat(STUN_DURATION_STAT, duration)) m_duration = duration->Value();
}

// ---- AnalyzedStatusEffect ------------------------------------------------------------------------

void AnalyzedStatusEffect::ApplyAnalyzedStatusEffect::OnAdded(engine::SceneObject& target) {
    if (Health* health = target.GetComponent<Health>()) health->AddEffect(m_effect);
}

void AnalyzedStatusEffect::ApplyAnalyzedStatusEffect::OnRemoved(engine::SceneObject& target) {
    // Health is looked up afresh, and the same m_effect object that was added is passed, so this
    // application takes back its own entry.
    if (Health* health = target.GetComponent<Health>()) health->RemoveEffect(m_effect);
}

}  // namespace Zorbel::Gameplay
