#pragma once
// Upgrades: per-form data assets that raise an alien form's named stats when its object starts.
// `ApplyUpgrades` (on each form object, in Start) looks up the asset of the form's saved level, one
// level higher while an object tagged "UpgradeLevelBoost" exists, and applies it.
//
// Every change sets a stat's maximum first and then its value, because the maximum setter does not
// re-clamp the value while the value setter clamps to the current bounds. Absent stats are skipped.

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "core/enums.h"
#include "engine/content/asset_ref.h"
#include "engine/content/data_asset.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "gameplay/combat/alien_form_info.h"

namespace engine {
class SceneObject;
}

namespace Zorbel::Upgrades {

using Gameplay::AlienFormType;

inline constexpr const char* UPGRADE_LEVEL_BOOST_TAG = "UpgradeLevelBoost";
inline constexpr const char* UPGRADE_LEVEL_PARAMETER = "UpgradeLevel";

class UpgradeAsset : public engine::DataAsset {
  public:
    // The character that this is an upgrade for.
    AlienFormType m_type = AlienFormType::JARN;
    // Which level of character upgrade this is.
    UpgradeLevel m_level = UpgradeLevel::LEVEL_ZERO;

    AlienFormType Type() const { return m_type; }
    UpgradeLevel Level() const { return m_level; }

    virtual void Apply(engine::SceneObject& target) const = 0;

    static void Reflect(engine::TypeBuilder<UpgradeAsset>& t) {
        t.Field("m_type", &UpgradeAsset::m_type).Field("m_level", &UpgradeAsset::m_level);
    }
};

// The health part every upgrade shares: "HEALTH" maximum raised by `m_addedHealth`, value full.
class HealthUpgrade : public UpgradeAsset {
  public:
    float m_addedHealth = 0.0f;

    static void Reflect(engine::TypeBuilder<HealthUpgrade>& t) {
        t.Field("m_addedHealth", &HealthUpgrade::m_addedHealth);
    }

  protected:
    void ApplyHealth(engine::SceneObject& target) const;
};

// Health, then "SPECIAL_ABILITY_COOLDOWN" maximum lowered by `m_specialAbilityDuration`.
class CooldownUpgrade : public HealthUpgrade {
  public:
    float m_specialAbilityDuration = 0.0f;

    void Apply(engine::SceneObject& target) const override;

    static void Reflect(engine::TypeBuilder<CooldownUpgrade>& t) {
        t.Field("m_specialAbilityDuration", &CooldownUpgrade::m_specialAbilityDuration);
    }
};

class BouldronUpgrade : public HealthUpgrade {
  public:
    // The new percent value for how much damage Bouldron will block (replaces the maximum).
    float m_blockDamagePercentage = 0.0f;

    void Apply(engine::SceneObject& target) const override;

    static void Reflect(engine::TypeBuilder<BouldronUpgrade>& t) {
        t.Field("m_blockDamagePercentage", &BouldronUpgrade::m_blockDamagePercentage);
    }
};

class CrystakUpgrade : public CooldownUpgrade {};
class QuadfistUpgrade : public CooldownUpgrade {};
class PyrantUpgrade : public CooldownUpgrade {};
class VoltagonUpgrade : public CooldownUpgrade {};
class ReekwingUpgrade : public CooldownUpgrade {};
class ZipraUpgrade : public CooldownUpgrade {};

// The cooldown change, then the animator integer "UpgradeLevel" (also on an object without stats).
class HydraxUpgrade : public CooldownUpgrade {
  public:
    void Apply(engine::SceneObject& target) const override;
};

// Health, then the animator integer "UpgradeLevel" (also on an object without stats).
class BrainletUpgrade : public HealthUpgrade {
  public:
    void Apply(engine::SceneObject& target) const override;
};

class ThornlashUpgrade : public HealthUpgrade {
  public:
    // The increased duration (in seconds) of the tangled effect, added to "STUN_DURATION".
    float m_tangledDuration = 0.0f;

    void Apply(engine::SceneObject& target) const override;

    static void Reflect(engine::TypeBuilder<ThornlashUpgrade>& t) {
        t.Field("m_tangledDuration", &ThornlashUpgrade::m_tangledDuration);
    }
};

// Every upgrade asset, looked up by form and level. The table is built from the list, in list
// order, when the asset is loaded (or made, or first used): empty entries are left out and of two
// assets for one form and level the first is kept, with a warning.
class AllUpgrades : public engine::DataAsset {
  public:
    // Asset intended to contain all possible upgrades.
    std::vector<engine::AssetRef<UpgradeAsset>> m_allUpgradesList;

    // The asset for the form and level; null when there is none.
    UpgradeAsset* GetUpgradeForCharacterAndLevel(AlienFormType type, UpgradeLevel level) const;

    static std::unique_ptr<AllUpgrades> Make(const std::vector<UpgradeAsset*>& upgrades);

    void OnLoaded() override { BuildTable(); }

    static void Reflect(engine::TypeBuilder<AllUpgrades>& t) {
        t.Field("m_allUpgradesList", &AllUpgrades::m_allUpgradesList);
    }

  private:
    void BuildTable() const;

    mutable bool m_tableBuilt = false;
    mutable std::map<AlienFormType, std::map<UpgradeLevel, engine::AssetRef<UpgradeAsset>>> m_allUpgrades;
};

struct UpgradeUtils {
    // One level higher, `LEVEL_SIX` at most (any larger value also gives `LEVEL_SIX`).
    static UpgradeLevel GetBoostedLevel(UpgradeLevel level);
};

// On each alien form's object: in Start, applies the upgrade of the form's saved level.
class ApplyUpgrades : public engine::Component {
  public:
    engine::AssetRef<AllUpgrades> m_allUpgrades;

    static void Reflect(engine::TypeBuilder<ApplyUpgrades>& t) {
        t.Field("m_allUpgrades", &ApplyUpgrades::m_allUpgrades);
    }

  protected:
    void Awake() override;
    void Start() override;

  private:
    Gameplay::AlienFormInfo* m_alienFormInfo = nullptr;
};

}  // namespace Zorbel::Upgrades
