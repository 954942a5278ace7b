/*
 * Carries a hit or a heal from its raw amount to the shared HEALTH stat. Awake looks that stat up
 * and installs a resistance effect for each element with a stat in the table. ApplyDamage and
 * ApplyHealing then pass the amount through the sorted effect list, each effect receiving the
 * previous one's result, and store the outcome through Stat::SetValue, which clamps it and raises
 * the change event. Until Awake has found the stat, hits, heals and refills do nothing.
 */
#include "gameplay/combat/health.h"

#include <algorithm>

#include "core/globals.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "gameplay/combat/alien_form_info.h"

namespace Zorbel::Gameplay {

// The factor is the share let through, not the share blocked: 0.25 turns a hit of 40 into 10, and
// a given 1.5 is stored as 1.
BlockEffect::BlockEffect(float damageResistance) {
    if (damageResistance < MIN_DAMAGE_REDUCTION)
        damageResistance = MIN_DAMAGE_REDUCTION;
    else if (damageResistance > MAX_DAMAGE_REDUCTION)
        damageResistance = MAX_DAMAGE_REDUCTION;
    m_damageResistance = damageResistance;
}

float ElementalResistanceEffect::ApplyDamage(const DamageInfo& info) {
    if (info.DamageType != m_elementToResist || !m_elementalResistanceStat) return info.DamageAmount;
    return info.DamageAmount * m_elementalResistanceStat->Value();
}

// A null source and one that is not a scene object both fail the cast, so such hits pass
// unchanged.
float AnalyzeEffect::ApplyDamage(const DamageInfo& info) {
    auto* source = dynamic_cast<engine::SceneObject*>(info.DamageSource.Get());
    if (!source) return info.DamageAmount;
    auto* form = source->GetComponent<AlienFormInfo>();
    if (form && form->Type() == AlienFormType::BRAINLET) return info.DamageAmount * 6.0f;
    return info.DamageAmount;
}

const char* Health::ElementToStatName(Elements element) {
    switch (element) {
        case Elements::BURNING:
            return BURNING_DAMAGE_RESISTANCE_STAT;
        case Elements::ELECTRICAL:
            return ELECTRICAL_DAMAGE_RESISTANCE_STAT;
        case Elements::ICE:
            return ICE_DAMAGE_RESISTANCE_STAT;
        case Elements::LASER:
            return LASER_DAMAGE_RESISTANCE_STAT;
        case Elements::NORMAL:
            return NORMAL_DAMAGE_RESISTANCE_STAT;
        case Elements::POISON:
            return POISON_DAMAGE_RESISTANCE_STAT;
        case Elements::WATER:
            return WATER_DAMAGE_RESISTANCE_STAT;
    }
    return nullptr;
}

void Health::Awake() {
    // Drops effects added before Awake, and keeps a repeated Awake from installing the resistances
    // twice.
    m_effects.clear();
    m_characterStats = GetComponent<CharacterStats>();
    if (!m_characterStats) return;
    m_characterStats->GetStat("HEALTH", m_healthStat);
    for (Elements element : Globals::Elements()) {
        StatRef resistance;
        if (m_characterStats->GetStat(ElementToStatName(element), resistance))
            AddEffect(std::make_shared<ElementalResistanceEffect>(element, resistance));
    }
}

bool Health::HasHealthStat() {
    if (m_healthStat) return true;
    if (!m_reportedMissingStat) {
        m_reportedMissingStat = true;
        engine::LogError("Health on '{}' has no \"HEALTH\" stat; it takes no damage",
                         GetSceneObject().Name());
    }
    return false;
}

void Health::ApplyDamage(const DamageInfo& info) {
    if (!HasHealthStat()) return;
    float amount = info.DamageAmount;
    // Each effect is held for the length of its own step: one may remove itself (or others) from
    // the list while it applies. The count is read again before each step.
    for (std::size_t i = 0; i < m_effects.size(); ++i) {
        const std::shared_ptr<HealthEffect> effect = m_effects[i];
        // The copy keeps the hit's element and source while the amount accumulates: 40 through a
        // 0.5 block gives 20, then a 0.5 resistance gives 10.
        DamageInfo step = info;
        step.DamageAmount = amount;
        amount = effect->ApplyDamage(step);
    }
    // The stat clamps the result: 30 health with a minimum of 0 ends at 0 after a hit of 50, not
    // at -20.
    m_healthStat->SetValue(m_healthStat->Value() - amount);
}

void Health::ApplyHealing(float amount) {
    if (!HasHealthStat()) return;
    for (std::size_t i = 0; i < m_effects.size(); ++i) {
        const std::shared_ptr<HealthEffect> effect = m_effects[i];
        amount = effect->ApplyHealing(amount);
    }
    m_healthStat->SetValue(m_healthStat->Value() + amount);
}

void Health::ResetHealth() {
    if (!HasHealthStat()) return;
    m_healthStat->SetValue(m_healthStat->Max());
}

void Health::AddEffect(std::shared_ptr<HealthEffect> effect) {
    if (!effect) return;
    m_effects.push_back(std::move(effect));
    // std::sort does not keep the order of equal priorities, so effects sharing a priority must
    // not depend on which runs first; the two kinds at priority 2 only multiply.
    std::sort(m_effects.begin(), m_effects.end(),
              [this](const auto& a, const auto& b) { return m_effectComparer.Compare(*a, *b) < 0; });
}

void Health::RemoveEffect(const std::shared_ptr<HealthEffect>& effect) {
    // Matches by pointer, first entry only: an effect added twice needs two removals.
    auto it = std::find(m_effects.begin(), m_effects.end(), effect);
    if (it != m_effects.end()) m_effects.erase(it);
}

}  // namespace Zorbel::Gameplay
