/*
 * Keeps the shop's tiles in step with the save record and with the purchase each tile holds. On a
 * save change, ManageUpgradesForCharacter picks the purchase for the alien's level and puts it
 * into the PurchaseAssetInfo on its own object. The texts and the upgrade control listen to that
 * component and refresh when its purchase is replaced. A click runs the held purchase against the
 * current save record. Sibling components are looked up in Awake, so the handlers added in Start
 * can rely on them.
 */
#include "ui/upgrade_shop/upgrade_tiles.h"

#include <algorithm>

#include "core/globals.h"
#include "core/save/save_data.h"
#include "ui/widgets/decimal_text.h"

namespace Zorbel::UI::UpgradeShop {

using Upgrades::UpgradeLevel;

void ManageUpgradesForCharacter::Awake() {
    m_alienInfo = engine::Ref<Gameplay::AlienFormInfo>(GetComponent<Gameplay::AlienFormInfo>());
    m_upgradeInfo = engine::Ref<PurchaseAssetInfo>(GetComponent<PurchaseAssetInfo>());
}

void ManageUpgradesForCharacter::OnSaveDataModified(Save::SaveData& data) {
    Gameplay::AlienFormInfo* alien = m_alienInfo.Get();
    PurchaseAssetInfo* info = m_upgradeInfo.Get();
    if (!alien || !info || m_allUpgrades.empty()) return;
    const int level = static_cast<int>(data.GetUpgradeLevelForCharacter(alien->Type()));
    const int last = static_cast<int>(m_allUpgrades.size()) - 1;
    // With five entries, level 2 picks entry 2 and level 5 is clamped to entry 4. The empty list
    // has already returned above, so the upper bound is at least 0.
    const int index = std::clamp(level, 0, last);
    info->SetAsset(m_allUpgrades[static_cast<std::size_t>(index)].Get());
}

void SetInteractableIfAffordable::Awake() {
    m_selectable = engine::Ref<engine::Selectable>(GetComponent<engine::Selectable>());
    m_assetInfo = engine::Ref<PurchaseAssetInfo>(GetComponent<PurchaseAssetInfo>());
}

void SetInteractableIfAffordable::OnSaveDataModified(Save::SaveData& data) {
    engine::Selectable* selectable = m_selectable.Get();
    if (!selectable) return;
    PurchaseAssetInfo* info = m_assetInfo.Get();
    const PurchaseAsset* asset = info ? info->Asset() : nullptr;
    // A missing info component or an empty tile gives a null asset, which switches the control off
    // before CanAfford is reached.
    selectable->interactable = asset && asset->CanAfford(data);
}

void SetInteractableIfUpgradeable::Awake() {
    m_selectable = engine::Ref<engine::Selectable>(GetComponent<engine::Selectable>());
    m_alienInfo = engine::Ref<Gameplay::AlienFormInfo>(GetComponent<Gameplay::AlienFormInfo>());
    m_assetInfo = engine::Ref<PurchaseAssetInfo>(GetComponent<PurchaseAssetInfo>());
}

void SetInteractableIfUpgradeable::Start() {
    if (PurchaseAssetInfo* info = m_assetInfo.Get())
        info->OnAssetChanged().AddListener(this, &SetInteractableIfUpgradeable::OnAssetChanged);
    // The base call is required: it subscribes to the save record and applies the rule for the
    // first time. Without it the control would react only to purchase changes.
    SaveDataWidget::Start();
}

void SetInteractableIfUpgradeable::OnDestroy() {
    if (PurchaseAssetInfo* info = m_assetInfo.Get())
        info->OnAssetChanged().RemoveListener(this, &SetInteractableIfUpgradeable::OnAssetChanged);
    SaveDataWidget::OnDestroy();
}

void SetInteractableIfUpgradeable::OnSaveDataModified(Save::SaveData& data) {
    Apply(data);
}

void SetInteractableIfUpgradeable::OnAssetChanged(PurchaseAsset*, PurchaseAsset*) {
    // On a save change this widget may be called before the tile's purchase is replaced, and would
    // then test the old cost. This second pass tests the new one. The event's arguments are not
    // needed, because Apply reads the held purchase itself.
    Apply(Globals::SaveData());
}

void SetInteractableIfUpgradeable::Apply(const Save::SaveData& data) {
    engine::Selectable* selectable = m_selectable.Get();
    if (!selectable) return;
    Gameplay::AlienFormInfo* alien = m_alienInfo.Get();
    PurchaseAssetInfo* info = m_assetInfo.Get();
    const PurchaseAsset* asset = info ? info->Asset() : nullptr;
    // A tile without alien info counts as not below the top, so its control is switched off.
    const bool belowTop = alien && static_cast<int>(data.GetUpgradeLevelForCharacter(alien->Type())) <
                                       static_cast<int>(UpgradeLevel::LEVEL_FIVE);
    // A balance equal to the cost is enough: 10 tokens cover a cost of 10.
    selectable->interactable = belowTop && asset && data.NumPrismexTokens() >= asset->Cost();
}

void TileAssetText::Awake() {
    m_info = engine::Ref<PurchaseAssetInfo>(GetComponent<PurchaseAssetInfo>());
}

void TileAssetText::Start() {
    PurchaseAssetInfo* info = m_info.Get();
    if (!info) return;
    info->OnAssetChanged().AddListener(this, &TileAssetText::OnAssetChanged);
    // The listener handles later changes; this call shows the purchase that is already in the
    // tile.
    Show(info->Asset());
}

void TileAssetText::OnDestroy() {
    if (PurchaseAssetInfo* info = m_info.Get())
        info->OnAssetChanged().RemoveListener(this, &TileAssetText::OnAssetChanged);
}

void TileAssetText::OnAssetChanged(PurchaseAsset* current, PurchaseAsset*) {
    Show(current);
}

void TileAssetText::Show(const PurchaseAsset* asset) {
    engine::Text* mesh = m_textMesh.Get();
    std::string text;
    // TextFor is asked last, so the derived classes can rely on a real purchase and on a text to
    // show it in.
    if (!mesh || !asset || !TextFor(*asset, text)) return;
    mesh->SetText(std::move(text));
}

bool SetTextWithCost::TextFor(const PurchaseAsset& asset, std::string& text) const {
    text = DecimalText(asset.Cost());
    return true;
}

bool SetTextWithLevel::TextFor(const PurchaseAsset& asset, std::string& text) const {
    // The pointer form of dynamic_cast gives null for another kind of purchase, so that case and
    // an upgrade purchase without an upgrade share the same exit.
    const auto* purchase = dynamic_cast<const UpgradePurchase*>(&asset);
    const Upgrades::UpgradeAsset* upgrade = purchase ? purchase->Upgrade() : nullptr;
    if (!upgrade) return false;
    text = DecimalText(static_cast<int>(upgrade->Level()));
    return true;
}

void SetNumPrismexTokens::Awake() {
    m_mesh = engine::Ref<engine::Text>(GetComponent<engine::Text>());
}

void SetNumPrismexTokens::OnSaveDataModified(Save::SaveData& data) {
    if (engine::Text* mesh = m_mesh.Get()) mesh->SetText(DecimalText(data.NumPrismexTokens()));
}

void PurchaseOnClick::Awake() {
    m_button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    m_assetInfo = engine::Ref<PurchaseAssetInfo>(GetComponent<PurchaseAssetInfo>());
}

void PurchaseOnClick::Start() {
    if (engine::Button* button = m_button.Get()) button->onClick.AddListener(this, &PurchaseOnClick::OnClick);
}

void PurchaseOnClick::OnDestroy() {
    if (engine::Button* button = m_button.Get())
        button->onClick.RemoveListener(this, &PurchaseOnClick::OnClick);
}

void PurchaseOnClick::OnClick() {
    PurchaseAssetInfo* info = m_assetInfo.Get();
    // The purchase is read at click time, so a click buys what the tile holds now and not what it
    // held at Start.
    if (PurchaseAsset* asset = info ? info->Asset() : nullptr) asset->Purchase(Globals::SaveData());
}

}  // namespace Zorbel::UI::UpgradeShop
