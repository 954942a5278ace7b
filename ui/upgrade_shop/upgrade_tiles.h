#pragma once
// The upgrade shop's tiles: each alien's tile holds its next `UpgradePurchase` in its
// `PurchaseAssetInfo` and shows that purchase's cost and level; its buy button is usable only while
// the player can afford the purchase and the alien is below the top level.
//
// Every widget here follows the save record or its tile's purchase: it subscribes when it starts,
// applies its rule then, and unsubscribes when destroyed. A tile without a purchase is not
// interactable and its texts stay as authored.

#include <vector>

#include "engine/content/asset_ref.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/text.h"
#include "gameplay/combat/alien_form_info.h"
#include "progression/rewards/purchases.h"
#include "ui/widgets/save_data_widget.h"

namespace Zorbel::UI::UpgradeShop {

using Rewards::PurchaseAsset;
using Rewards::PurchaseAssetInfo;
using Rewards::UpgradePurchase;

// Puts the upgrade bought from the alien's saved level into the tile: entry min(level, count - 1)
// of `m_allUpgrades` (at the top level the last one stays). An empty list leaves the tile as it is.
class ManageUpgradesForCharacter : public SaveDataWidget {
  public:
    using RequiredComponents = engine::Requires<PurchaseAssetInfo, Gameplay::AlienFormInfo>;

    // The alien's upgrades in buying order: entry i is bought from level i.
    std::vector<engine::AssetRef<UpgradePurchase>> m_allUpgrades;

    static void Reflect(engine::TypeBuilder<ManageUpgradesForCharacter>& t) {
        t.Field("m_allUpgrades", &ManageUpgradesForCharacter::m_allUpgrades);
    }

  protected:
    void Awake() override;
    void OnSaveDataModified(Save::SaveData& data) override;

  private:
    engine::Ref<Gameplay::AlienFormInfo> m_alienInfo;
    engine::Ref<PurchaseAssetInfo> m_upgradeInfo;
};

// Own control interactable while the tile's purchase can be afforded (on start and save changes).
class SetInteractableIfAffordable : public SaveDataWidget {
  public:
    using RequiredComponents = engine::Requires<PurchaseAssetInfo>;

    static void Reflect(engine::TypeBuilder<SetInteractableIfAffordable>&) {}

  protected:
    void Awake() override;
    void OnSaveDataModified(Save::SaveData& data) override;

  private:
    engine::Ref<engine::Selectable> m_selectable;
    engine::Ref<PurchaseAssetInfo> m_assetInfo;
};

// Own control interactable while the alien is below LEVEL_FIVE and the balance covers the tile's
// purchase (on start, save changes and the tile's purchase changes). Any level of five or more
// blocks, so an edited save above the top is not sold a purchase that would set it back.
class SetInteractableIfUpgradeable : public SaveDataWidget {
  public:
    using RequiredComponents = engine::Requires<Gameplay::AlienFormInfo, PurchaseAssetInfo>;

    static void Reflect(engine::TypeBuilder<SetInteractableIfUpgradeable>&) {}

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnSaveDataModified(Save::SaveData& data) override;

  private:
    void OnAssetChanged(PurchaseAsset* current, PurchaseAsset* previous);
    void Apply(const Save::SaveData& data);

    engine::Ref<engine::Selectable> m_selectable;
    engine::Ref<Gameplay::AlienFormInfo> m_alienInfo;
    engine::Ref<PurchaseAssetInfo> m_assetInfo;
};

// Shared by the two tile texts: follows the tile's purchase from start to destruction.
class TileAssetText : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<PurchaseAssetInfo>;

    engine::Ref<engine::Text> m_textMesh;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The text for the purchase; false leaves the text unchanged.
    virtual bool TextFor(const PurchaseAsset& asset, std::string& text) const = 0;

  private:
    void OnAssetChanged(PurchaseAsset* current, PurchaseAsset* previous);
    void Show(const PurchaseAsset* asset);

    engine::Ref<PurchaseAssetInfo> m_info;
};

// The purchase's cost.
class SetTextWithCost : public TileAssetText {
  public:
    static void Reflect(engine::TypeBuilder<SetTextWithCost>& t) {
        t.Field("m_textMesh", &SetTextWithCost::m_textMesh);
    }

  protected:
    bool TextFor(const PurchaseAsset& asset, std::string& text) const override;
};

// The level of the upgrade behind the purchase, as a number; a purchase that is not an upgrade (or
// names none) leaves the text unchanged.
class SetTextWithLevel : public TileAssetText {
  public:
    static void Reflect(engine::TypeBuilder<SetTextWithLevel>& t) {
        t.Field("m_textMesh", &SetTextWithLevel::m_textMesh);
    }

  protected:
    bool TextFor(const PurchaseAsset& asset, std::string& text) const override;
};

// Own text: the token balance (on start and save changes).
class SetNumPrismexTokens : public SaveDataWidget {
  public:
    using RequiredComponents = engine::Requires<engine::Text>;

    static void Reflect(engine::TypeBuilder<SetNumPrismexTokens>&) {}

  protected:
    void Awake() override;
    void OnSaveDataModified(Save::SaveData& data) override;

  private:
    engine::Ref<engine::Text> m_mesh;
};

// Buys the tile's purchase at once when its button is clicked (the purchase refuses what the
// balance cannot cover).
class PurchaseOnClick : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Button, PurchaseAssetInfo>;

    static void Reflect(engine::TypeBuilder<PurchaseOnClick>&) {}

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnClick();

    engine::Ref<engine::Button> m_button;
    engine::Ref<PurchaseAssetInfo> m_assetInfo;
};

// A tile's parts, for scene wiring; no behaviour.
class UpgradeComponents : public engine::Component {
  public:
    engine::Ref<engine::Button> m_button;
    engine::Ref<engine::Text> m_costText;
    engine::Ref<engine::Text> m_levelText;

    static void Reflect(engine::TypeBuilder<UpgradeComponents>& t) {
        t.Field("m_button", &UpgradeComponents::m_button)
            .Field("m_costText", &UpgradeComponents::m_costText)
            .Field("m_levelText", &UpgradeComponents::m_levelText);
    }
};

}  // namespace Zorbel::UI::UpgradeShop
