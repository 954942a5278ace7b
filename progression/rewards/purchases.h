#pragma once
// Purchases: shop items bought with Prismex tokens. `Purchase` charges the cost through the save
// record's token setter and then lets the item change the record; an item the balance cannot cover
// changes nothing.

#include "core/enums.h"
#include "engine/content/asset_ref.h"
#include "engine/content/data_asset.h"
#include "engine/core/event.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "progression/upgrades/boosters.h"
#include "progression/upgrades/upgrades.h"

namespace Zorbel::Save {
class SaveData;
}

namespace Zorbel::Rewards {

using Gameplay::AlienFormType;

class PurchaseAsset : public engine::DataAsset {
  public:
    // The number of prismex tokens required to purchase this asset.
    int m_cost = 0;

    int Cost() const { return m_cost; }

    // The token balance is at least the cost.
    bool CanAfford(const Save::SaveData& data) const;
    // Charges the cost and applies the item; false, with nothing changed, when it cannot be afforded.
    bool Purchase(Save::SaveData& data) const;

    static void Reflect(engine::TypeBuilder<PurchaseAsset>& t) { t.Field("m_cost", &PurchaseAsset::m_cost); }

  protected:
    virtual void UpdateSaveDataOnPurchase(Save::SaveData& data) const = 0;
};

// Held boosters of the booster's type += 1.
class BoosterPurchase : public PurchaseAsset {
  public:
    engine::AssetRef<Upgrades::BoosterAsset> m_boosterAsset;  // The booster to be purchased.

    Upgrades::BoosterAsset* Booster() const { return m_boosterAsset.Get(); }

    static void Reflect(engine::TypeBuilder<BoosterPurchase>& t) {
        t.Field("m_boosterAsset", &BoosterPurchase::m_boosterAsset);
    }

  protected:
    void UpdateSaveDataOnPurchase(Save::SaveData& data) const override;
};

// Sets (does not add) the form's upgrade level to the upgrade's level.
class UpgradePurchase : public PurchaseAsset {
  public:
    engine::AssetRef<Upgrades::UpgradeAsset> m_upgradeAsset;  // The upgrade to be purchased.

    Upgrades::UpgradeAsset* Upgrade() const { return m_upgradeAsset.Get(); }

    static void Reflect(engine::TypeBuilder<UpgradePurchase>& t) {
        t.Field("m_upgradeAsset", &UpgradePurchase::m_upgradeAsset);
    }

  protected:
    void UpdateSaveDataOnPurchase(Save::SaveData& data) const override;
};

// Unlocks the form and its two selfie heads (current look first); `JARN` unlocks the form only.
class CharacterUnlockPurchase : public PurchaseAsset {
  public:
    AlienFormType m_type = AlienFormType::JARN;  // The character being purchased.

    static void Reflect(engine::TypeBuilder<CharacterUnlockPurchase>& t) {
        t.Field("m_type", &CharacterUnlockPurchase::m_type);
    }

  protected:
    void UpdateSaveDataOnPurchase(Save::SaveData& data) const override;
};

// The selfie heads unlocked with a form: (current look, classic look); false for a form without.
bool HeadsUnlockedWithForm(AlienFormType form, SelfieMode::SelfieModeHeads& current,
                           SelfieMode::SelfieModeHeads& classic);

// Names the shop item a shop widget stands for. Setting the asset raises `OnAssetChanged` with
// (new, previous), also when both are the same.
class PurchaseAssetInfo : public engine::Component {
  public:
    using AssetChanged = engine::Event<PurchaseAsset*, PurchaseAsset*>;

    // The PurchaseAsset associated with this item.
    engine::AssetRef<PurchaseAsset> m_asset;

    PurchaseAsset* Asset() const { return m_asset.Get(); }
    void SetAsset(PurchaseAsset* asset);
    AssetChanged& OnAssetChanged() { return m_onAssetChanged; }

    static void Reflect(engine::TypeBuilder<PurchaseAssetInfo>& t) {
        t.Field("m_asset", &PurchaseAssetInfo::m_asset);
    }

  private:
    AssetChanged m_onAssetChanged;
};

}  // namespace Zorbel::Rewards
