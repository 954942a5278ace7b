/*
 * Holds the settings from which conditions are built. `Reflect` binds each stored field to its
 * name, the getters hand the values to the condition's constructor, and `Make()` is the common way
 * to build from any kind. AND and OR assets refer to other condition assets, so conditions can be
 * nested, and two enemy kinds extend the plain enemy count with one more setting.
 */
#pragma once
// The designer-made condition assets: one kind per condition kind, each `Make()` giving a fresh
// condition with zero progress. Assets are shared and never changed at run time; the asset's
// identifier is the asset file's "guid".

#include <memory>
#include <vector>

#include "core/enums.h"
#include "engine/content/asset_ref.h"
#include "engine/content/data_asset.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/textures/sprite.h"
#include "gameplay/triggers/base_trigger.h"

namespace Zorbel::Triggers {

// Lists refer to this type, so an entry can be any kind, a combinator included.
class BaseTriggerAsset : public engine::DataAsset {
  public:
    // The sprite shown for the goal.
    engine::AssetRef<engine::Sprite> m_goalIcon;

    engine::Sprite* GoalIcon() const { return m_goalIcon.Get(); }
    // Ownership passes to the caller, and two calls give two conditions whose progress is
    // separate.
    virtual std::unique_ptr<BaseTrigger> Make() const = 0;

    // The icon is bound only here; the derived kinds bind just the fields they add.
    static void Reflect(engine::TypeBuilder<BaseTriggerAsset>& t) {
        t.Field("m_goalIcon", &BaseTriggerAsset::m_goalIcon);
    }
};

// Has nothing to set beyond the inherited icon, so its `Reflect` is empty. Its condition never
// holds: as a child it blocks an AND and changes nothing in an OR.
class FalseAsset : public BaseTriggerAsset {
  public:
    std::unique_ptr<BaseTrigger> Make() const override;
    static void Reflect(engine::TypeBuilder<FalseAsset>&) {}
};

// Its condition holds from the start: as a child it changes nothing in an AND and makes an OR hold
// at once.
class TrueAsset : public BaseTriggerAsset {
  public:
    std::unique_ptr<BaseTrigger> Make() const override;
    static void Reflect(engine::TypeBuilder<TrueAsset>&) {}
};

// Holds when every listed condition holds.
class AndAsset : public BaseTriggerAsset {
  public:
    // The order is kept in the children, which are checked up to the first that fails. If no entry
    // is usable, the condition has no children and therefore holds.
    std::vector<engine::AssetRef<BaseTriggerAsset>> m_triggers;

    const std::vector<engine::AssetRef<BaseTriggerAsset>>& Triggers() const { return m_triggers; }
    std::unique_ptr<BaseTrigger> Make() const override;
    // `Make()` of each listed asset, in list order; an empty entry is skipped with a warning.
    std::vector<std::unique_ptr<BaseTrigger>> MakeChildren() const;

    static void Reflect(engine::TypeBuilder<AndAsset>& t) { t.Field("m_triggers", &AndAsset::m_triggers); }
};

// Holds when any listed condition holds.
class OrAsset : public BaseTriggerAsset {
  public:
    // The children are checked in this order up to the first that holds. If no entry is usable,
    // the condition never holds.
    std::vector<engine::AssetRef<BaseTriggerAsset>> m_triggers;

    const std::vector<engine::AssetRef<BaseTriggerAsset>>& Triggers() const { return m_triggers; }
    std::unique_ptr<BaseTrigger> Make() const override;
    // As AndAsset::MakeChildren.
    std::vector<std::unique_ptr<BaseTrigger>> MakeChildren() const;

    static void Reflect(engine::TypeBuilder<OrAsset>& t) { t.Field("m_triggers", &OrAsset::m_triggers); }
};

class ComboTriggerAsset : public BaseTriggerAsset {
  public:
    // The combo to reach. The highest combo starts at 0 and is compared with >=, so the default of
    // 0 holds at once.
    int m_comboValue = 0;

    int ComboValue() const { return m_comboValue; }
    std::unique_ptr<BaseTrigger> Make() const override;

    static void Reflect(engine::TypeBuilder<ComboTriggerAsset>& t) {
        t.Field("m_comboValue", &ComboTriggerAsset::m_comboValue);
    }
};

class EnemiesDefeatedAsset : public BaseTriggerAsset {
  public:
    // Also serves the two derived kinds below, which inherit this field and its getter.
    int m_numEnemiesToDefeat = 0;

    int NumEnemiesToDefeat() const { return m_numEnemiesToDefeat; }
    std::unique_ptr<BaseTrigger> Make() const override;

    static void Reflect(engine::TypeBuilder<EnemiesDefeatedAsset>& t) {
        t.Field("m_numEnemiesToDefeat", &EnemiesDefeatedAsset::m_numEnemiesToDefeat);
    }
};

class SpecificEnemiesDefeatedAsset : public EnemiesDefeatedAsset {
  public:
    // The enemies that count towards this trigger.
    Gameplay::EntityType m_enemyTypes = static_cast<Gameplay::EntityType>(0);

    // A set of bits that can name several enemy kinds at once; the default of 0 names none.
    Gameplay::EntityType EnemyTypes() const { return m_enemyTypes; }
    std::unique_ptr<BaseTrigger> Make() const override;

    static void Reflect(engine::TypeBuilder<SpecificEnemiesDefeatedAsset>& t) {
        t.Field("m_enemyTypes", &SpecificEnemiesDefeatedAsset::m_enemyTypes);
    }
};

// Takes a single alien form, not a set; until the field is set, the form is JARN.
class EnemiesDefeatedAsAlienAsset : public EnemiesDefeatedAsset {
  public:
    // The alien that must be used to satisfy this trigger.
    Gameplay::AlienFormType m_alien = Gameplay::AlienFormType::JARN;

    Gameplay::AlienFormType Alien() const { return m_alien; }
    std::unique_ptr<BaseTrigger> Make() const override;

    static void Reflect(engine::TypeBuilder<EnemiesDefeatedAsAlienAsset>& t) {
        t.Field("m_alien", &EnemiesDefeatedAsAlienAsset::m_alien);
    }
};

class TimedAsset : public BaseTriggerAsset {
  public:
    // The condition holds once the elapsed time is at least this: with 30 it starts to hold at
    // exactly 30, and with 0 it holds at once.
    float m_duration = 0.0f;  // seconds

    float Duration() const { return m_duration; }
    std::unique_ptr<BaseTrigger> Make() const override;

    static void Reflect(engine::TypeBuilder<TimedAsset>& t) {
        t.Field("m_duration", &TimedAsset::m_duration);
    }
};

class TimeAttackAsset : public BaseTriggerAsset {
  public:
    // The reverse of `TimedAsset`: the condition holds from the start and is lost when the time
    // goes past this. With 30 it still holds at exactly 30 and no longer at 30.5.
    float m_duration = 0.0f;  // seconds

    float Duration() const { return m_duration; }
    std::unique_ptr<BaseTrigger> Make() const override;

    static void Reflect(engine::TypeBuilder<TimeAttackAsset>& t) {
        t.Field("m_duration", &TimeAttackAsset::m_duration);
    }
};

class PrismexTokenAsset : public BaseTriggerAsset {
  public:
    // Tokens to gain after the condition is added, not a balance to reach: with 5 here and 40
    // already held, a balance of 45 satisfies it.
    int m_numPrismexTokens = 0;

    int NumPrismexTokens() const { return m_numPrismexTokens; }
    std::unique_ptr<BaseTrigger> Make() const override;

    static void Reflect(engine::TypeBuilder<PrismexTokenAsset>& t) {
        t.Field("m_numPrismexTokens", &PrismexTokenAsset::m_numPrismexTokens);
    }
};

// Has no fields of its own, so only the inherited icon can be set.
class DefeatEnemiesInWaveAsset : public BaseTriggerAsset {
  public:
    std::unique_ptr<BaseTrigger> Make() const override;
    static void Reflect(engine::TypeBuilder<DefeatEnemiesInWaveAsset>&) {}
};

}  // namespace Zorbel::Triggers
