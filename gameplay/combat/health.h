#pragma once
// `Health`: health on the "HEALTH" stat of the character's table, with the ordered list of damage
// modifiers every hit passes through. Refills on enable and on pool spawn.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/combat/character_stats.h"
#include "gameplay/combat/health_effects.h"

namespace Zorbel::Gameplay {

class Health : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<CharacterStats>;

    static constexpr const char* BURNING_DAMAGE_RESISTANCE_STAT = "BURNING_DAMAGE_RESISTANCE";
    static constexpr const char* ELECTRICAL_DAMAGE_RESISTANCE_STAT = "ELECTRICAL_DAMAGE_RESISTANCE";
    static constexpr const char* ICE_DAMAGE_RESISTANCE_STAT = "ICE_DAMAGE_RESISTANCE";
    static constexpr const char* LASER_DAMAGE_RESISTANCE_STAT = "LASER_DAMAGE_RESISTANCE";
    static constexpr const char* NORMAL_DAMAGE_RESISTANCE_STAT = "NORMAL_DAMAGE_RESISTANCE";
    static constexpr const char* POISON_DAMAGE_RESISTANCE_STAT = "POISON_DAMAGE_RESISTANCE";
    static constexpr const char* WATER_DAMAGE_RESISTANCE_STAT = "WATER_DAMAGE_RESISTANCE";
    static const char* ElementToStatName(Elements element);

    // The "HEALTH" stat (empty when the character has none).
    const StatRef& Stat() const { return m_healthStat; }

    void ApplyDamage(const DamageInfo& info);
    void ApplyHealing(float amount);
    void ResetHealth();

    void AddEffect(std::shared_ptr<HealthEffect> effect);
    void RemoveEffect(const std::shared_ptr<HealthEffect>& effect);
    void RemoveAllEffects() { m_effects.clear(); }
    const std::vector<std::shared_ptr<HealthEffect>>& Effects() const { return m_effects; }

    // Pool spawn message.
    void OnSpawned() { ResetHealth(); }

    static void Reflect(engine::TypeBuilder<Health>& t) { t.Method("OnSpawned", &Health::OnSpawned); }

  protected:
    void Awake() override;
    void OnEnable() override { ResetHealth(); }

  private:
    // Reports a character without "HEALTH" once, instead of failing on every hit.
    bool HasHealthStat();

    CharacterStats* m_characterStats = nullptr;
    StatRef m_healthStat;
    std::vector<std::shared_ptr<HealthEffect>> m_effects;
    HealthEffectComparer m_effectComparer;
    bool m_reportedMissingStat = false;
};

}  // namespace Zorbel::Gameplay
