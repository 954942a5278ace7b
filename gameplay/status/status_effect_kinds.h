#pragma once
// The four kinds of status-effect asset and the running effect each one makes:
// - `DamageEffect`: damages the target's `Health` on every tick, with the asset as the source;
// - `DamageBoostEffect`: raises the upper bound of "DAMAGE_MULTIPLIER" while it runs;
// - `StunnedEffect`: holds the behaviour tree's shared bool "IsStunned" while it runs;
// - `AnalyzedStatusEffect`: holds an `AnalyzeEffect` on the target's `Health` while it runs.
// A target that lacks what an effect needs is left alone.

#include <memory>

#include "core/enums.h"
#include "engine/core/lifetime.h"
#include "gameplay/combat/health.h"
#include "gameplay/combat/health_effects.h"
#include "gameplay/status/status_effect.h"

namespace Zorbel::Gameplay {

class CharacterStats;

class DamageEffect : public BaseStatusEffect {
  public:
    float m_damageAmount = 0.0f;
    Elements m_elementalDamageType = Elements::NORMAL;

    class ApplyDamageEffect : public IStatusEffect {
      public:
        explicit ApplyDamageEffect(DamageEffect& asset) : m_asset(&asset) {}
        BaseStatusEffect* Asset() const override { return m_asset.Get(); }
        void OnAdded(engine::SceneObject& target) override;
        void OnUpdated(engine::SceneObject& target) override;
        void OnRemoved(engine::SceneObject& target) override;

      private:
        engine::Ref<DamageEffect> m_asset;
        engine::Ref<Health> m_targetHealth;
    };

    std::shared_ptr<IStatusEffect> Make() override { return std::make_shared<ApplyDamageEffect>(*this); }

    static void Reflect(engine::TypeBuilder<DamageEffect>& t) {
        t.Field("m_damageAmount", &DamageEffect::m_damageAmount)
            .Field("m_elementalDamageType", &DamageEffect::m_elementalDamageType);
    }
};

class DamageBoostEffect : public BaseStatusEffect {
  public:
    static constexpr const char* DAMAGE_MULTIPLIER_STAT = "DAMAGE_MULTIPLIER";

    float m_damageMultiplier = 0.0f;

    class ApplyDamageBoostEffect : public IStatusEffect {
      public:
        explicit ApplyDamageBoostEffect(DamageBoostEffect& asset) : m_asset(&asset) {}
        BaseStatusEffect* Asset() const override { return m_asset.Get(); }
        // Upper bound += the multiplier, then value := upper bound.
        void OnAdded(engine::SceneObject& target) override;
        void OnUpdated(engine::SceneObject&) override {}
        // Upper bound -= the multiplier, then value := upper bound.
        void OnRemoved(engine::SceneObject& target) override;

      private:
        void Shift(engine::SceneObject& target, float sign);

        engine::Ref<DamageBoostEffect> m_asset;
    };

    std::shared_ptr<IStatusEffect> Make() override { return std::make_shared<ApplyDamageBoostEffect>(*this); }

    static void Reflect(engine::TypeBuilder<DamageBoostEffect>& t) {
        t.Field("m_damageMultiplier", &DamageBoostEffect::m_damageMultiplier);
    }
};

class StunnedEffect : public BaseStatusEffect {
  public:
    static constexpr const char* IS_STUNNED_VARIABLE = "IsStunned";
    static constexpr const char* STUN_DURATION_STAT = "STUN_DURATION";

    class ApplyStunnedEffect : public IStatusEffect {
      public:
        explicit ApplyStunnedEffect(StunnedEffect& asset) : m_asset(&asset) {}
        BaseStatusEffect* Asset() const override { return m_asset.Get(); }
        void OnAdded(engine::SceneObject& target) override;
        void OnUpdated(engine::SceneObject&) override {}
        void OnRemoved(engine::SceneObject& target) override;

      private:
        engine::Ref<StunnedEffect> m_asset;
    };

    std::shared_ptr<IStatusEffect> Make() override { return std::make_shared<ApplyStunnedEffect>(*this); }

    // Takes the duration from the table's "STUN_DURATION" when it has one. This rewrites the shared
    // asset in memory: every later application of it lasts that long.
    void SetDurationFromStats(const CharacterStats* stats);

    static void Reflect(engine::TypeBuilder<StunnedEffect>&) {}
};

class AnalyzedStatusEffect : public BaseStatusEffect {
  public:
    class ApplyAnalyzedStatusEffect : public IStatusEffect {
      public:
        explicit ApplyAnalyzedStatusEffect(AnalyzedStatusEffect& asset)
            : m_asset(&asset), m_effect(std::make_shared<AnalyzeEffect>()) {}
        BaseStatusEffect* Asset() const override { return m_asset.Get(); }
        void OnAdded(engine::SceneObject& target) override;
        void OnUpdated(engine::SceneObject&) override {}
        void OnRemoved(engine::SceneObject& target) override;
        const std::shared_ptr<AnalyzeEffect>& Effect() const { return m_effect; }

      private:
        engine::Ref<AnalyzedStatusEffect> m_asset;
        std::shared_ptr<AnalyzeEffect> m_effect;
    };

    std::shared_ptr<IStatusEffect> Make() override {
        return std::make_shared<ApplyAnalyzedStatusEffect>(*this);
    }

    static void Reflect(engine::TypeBuilder<AnalyzedStatusEffect>&) {}
};

}  // namespace Zorbel::Gameplay
