#pragma once
// Boosters: data assets that change an alien form's named stats for one level. The chosen booster
// rides into the level on a persistent object tagged "Booster" (`BoosterData`); `ApplyBooster`
// applies it to each form object in Awake, before `ApplyUpgrades` runs in Start, so an upgrade
// works on the boosted values. `MarkBoosterTypeUsed` records the use and `CleanupBooster` lets the
// carrier end with the level (both in Start).

#include <map>
#include <memory>
#include <vector>

#include "core/enums.h"
#include "engine/content/asset_ref.h"
#include "engine/content/data_asset.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/textures/sprite.h"
#include "engine/scene/component.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace Zorbel::Upgrades {

using Gameplay::AlienFormType;

inline constexpr const char* BOOSTER_TAG = "Booster";

class BoosterAsset : public engine::DataAsset {
  public:
    BoosterType m_type = BoosterType::DAMAGE;
    BoosterType Type() const { return m_type; }

    virtual void Apply(engine::SceneObject& target) const = 0;

    static void Reflect(engine::TypeBuilder<BoosterAsset>& t) { t.Field("m_type", &BoosterAsset::m_type); }
};

class AttackSpeedBoosterAsset : public BoosterAsset {
  public:
    float m_attackSpeedPercentage = 0.0f;     // The percentage increase in attack speed.
    float m_attackSpeedFlatAmount = 0.0f;     // The flat increase in attack speed.
    float m_specialAbilityPercentage = 0.0f;  // The percentage decrease in special ability cooldown.
    float m_specialAbilityFlatAmount = 0.0f;  // The flat decrease in special ability cooldown.

    void Apply(engine::SceneObject& target) const override;

    static void Reflect(engine::TypeBuilder<AttackSpeedBoosterAsset>& t) {
        t.Field("m_attackSpeedPercentage", &AttackSpeedBoosterAsset::m_attackSpeedPercentage)
            .Field("m_attackSpeedFlatAmount", &AttackSpeedBoosterAsset::m_attackSpeedFlatAmount)
            .Field("m_specialAbilityPercentage", &AttackSpeedBoosterAsset::m_specialAbilityPercentage)
            .Field("m_specialAbilityFlatAmount", &AttackSpeedBoosterAsset::m_specialAbilityFlatAmount);
    }
};

class CurrencyBoosterAsset : public BoosterAsset {
  public:
    float m_prismexTokenMultiplier = 0.0f;  // Multiplier applied to base Prismex token amount.
    float m_bonusPrismexTokens = 0.0f;      // Flat amount of Prismex tokens to add.

    void Apply(engine::SceneObject& target) const override;

    static void Reflect(engine::TypeBuilder<CurrencyBoosterAsset>& t) {
        t.Field("m_prismexTokenMultiplier", &CurrencyBoosterAsset::m_prismexTokenMultiplier)
            .Field("m_bonusPrismexTokens", &CurrencyBoosterAsset::m_bonusPrismexTokens);
    }
};

class DamageBoosterAsset : public BoosterAsset {
  public:
    float m_damageMultiplier = 0.0f;  // Damage multiplier that will be applied to every character's attacks.

    void Apply(engine::SceneObject& target) const override;

    static void Reflect(engine::TypeBuilder<DamageBoosterAsset>& t) {
        t.Field("m_damageMultiplier", &DamageBoosterAsset::m_damageMultiplier);
    }
};

class DefenseBoosterAsset : public BoosterAsset {
  public:
    // The percentage of damage this booster will permit a character to block.
    float m_blockPercentage = 0.0f;

    // Adds a block effect letting 1 - `m_blockPercentage` of each hit through to the target's Health.
    void Apply(engine::SceneObject& target) const override;

    static void Reflect(engine::TypeBuilder<DefenseBoosterAsset>& t) {
        t.Field("m_blockPercentage", &DefenseBoosterAsset::m_blockPercentage);
    }
};

class EnergyBoosterAsset : public BoosterAsset {
  public:
    EnergyBoosterAsset();

    float m_bonusChargePerPrismexToken = 0.0f;  // Flat bonus amount added with each Prismex token collected.
    std::vector<AlienFormType> m_characters;    // Array of all available characters.
    std::vector<float> m_prismexRechargeRates;  // Array of prismex recharge rate values.

    // Raises "PRISMEX_RECHARGE_RATE"'s value by the rate of the target's form (not its maximum), and
    // sets "BONUS_PRISMEX_CHARGE"'s value.
    void Apply(engine::SceneObject& target) const override;

    // The table from form to rate, pair by pair up to the shorter array; of two entries for one form
    // the first is kept, with a warning.
    void OnLoaded() override { BuildTable(); }

    static void Reflect(engine::TypeBuilder<EnergyBoosterAsset>& t) {
        t.Field("m_bonusChargePerPrismexToken", &EnergyBoosterAsset::m_bonusChargePerPrismexToken)
            .Field("m_characters", &EnergyBoosterAsset::m_characters)
            .Field("m_prismexRechargeRates", &EnergyBoosterAsset::m_prismexRechargeRates);
    }

  private:
    void BuildTable() const;

    mutable bool m_tableBuilt = false;
    mutable std::map<AlienFormType, float> m_characterToPrismexRechargeRate;
};

// On the persistent object tagged "Booster": the booster chosen for the next level.
class BoosterData : public engine::Component {
  public:
    engine::AssetRef<BoosterAsset> m_booster;

    BoosterAsset* Booster() const { return m_booster.Get(); }
    void SetBooster(BoosterAsset* booster) { m_booster.Reset(booster); }

    static void Reflect(engine::TypeBuilder<BoosterData>& t) {
        t.Field("m_booster", &BoosterData::m_booster);
    }
};

// The booster carried by the world's "Booster" object; null when the object, its BoosterData or a
// booster in it is missing.
BoosterAsset* FindCarriedBooster(const engine::World& world);

// On each alien form's object: applies the carried booster in Awake.
class ApplyBooster : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ApplyBooster>&) {}

  protected:
    void Awake() override;
};

// In Start: records in the save record that the carried booster's type was used.
class MarkBoosterTypeUsed : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<MarkBoosterTypeUsed>&) {}

  protected:
    void Start() override;
};

// In Start: moves the "Booster" object into the active scene, so that it ends with that scene.
class CleanupBooster : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<CleanupBooster>&) {}

  protected:
    void Start() override;
};

// The icon of each booster type. The table pairs the types in value order with `m_boosterIcons`,
// up to the shorter length.
class BoosterIconCollection : public engine::DataAsset {
  public:
    BoosterIconCollection();

    std::vector<engine::AssetRef<engine::Sprite>> m_boosterIcons;

    bool TryGetIcon(BoosterType ofType, engine::Sprite*& icon) const;

    void OnLoaded() override { BuildTable(); }

    static void Reflect(engine::TypeBuilder<BoosterIconCollection>& t) {
        t.Field("m_boosterIcons", &BoosterIconCollection::m_boosterIcons);
    }

  private:
    void BuildTable() const;

    mutable bool m_tableBuilt = false;
    mutable std::map<BoosterType, engine::AssetRef<engine::Sprite>> m_boosterTypeToIcon;
};

}  // namespace Zorbel::Upgrades
