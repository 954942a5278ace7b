#pragma once
// Damage modifiers that `Health` passes every hit through, lower priority first.

#include <memory>

#include "gameplay/combat/damage_info.h"
#include "gameplay/combat/stat.h"

namespace Zorbel::Gameplay {

class HealthEffect {
  public:
    virtual ~HealthEffect() = default;
    virtual int Priority() const = 0;
    // The modified damage amount (unchanged by default).
    virtual float ApplyDamage(const DamageInfo& info) { return info.DamageAmount; }
    // The modified healing amount (unchanged by default).
    virtual float ApplyHealing(float amount) { return amount; }
};

// Orders effects by priority: first minus second.
struct HealthEffectComparer {
    int Compare(const HealthEffect& a, const HealthEffect& b) const { return a.Priority() - b.Priority(); }
};

// No damage at all (while the device transforms).
class InvulnerableEffect : public HealthEffect {
  public:
    int Priority() const override { return 0; }
    float ApplyDamage(const DamageInfo&) override { return 0.0f; }
};

// Lets through amount × the factor given at construction, clamped to 0..1.
class BlockEffect : public HealthEffect {
  public:
    static constexpr float MIN_DAMAGE_REDUCTION = 0.0f;
    static constexpr float MAX_DAMAGE_REDUCTION = 1.0f;
    explicit BlockEffect(float damageResistance);
    int Priority() const override { return 1; }
    float ApplyDamage(const DamageInfo& info) override { return info.DamageAmount * m_damageResistance; }
    float DamageResistance() const { return m_damageResistance; }

  private:
    float m_damageResistance;
};

// Hits of one element are multiplied by the resistance stat's value at the time of the hit.
class ElementalResistanceEffect : public HealthEffect {
  public:
    ElementalResistanceEffect(Elements element, StatRef stat)
        : m_elementToResist(element), m_elementalResistanceStat(std::move(stat)) {}
    int Priority() const override { return 2; }
    float ApplyDamage(const DamageInfo& info) override;
    Elements ElementToResist() const { return m_elementToResist; }
    const StatRef& ElementalResistanceStat() const { return m_elementalResistanceStat; }

  private:
    Elements m_elementToResist;
    StatRef m_elementalResistanceStat;
};

// Six times the damage from a BRAINLET form object.
class AnalyzeEffect : public HealthEffect {
  public:
    int Priority() const override { return 2; }
    float ApplyDamage(const DamageInfo& info) override;
};

}  // namespace Zorbel::Gameplay
