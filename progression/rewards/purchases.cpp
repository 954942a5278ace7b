/*
 * Applies shop purchases to the save record that the caller passes in. Purchase does the shared
 * part, checking and charging the balance, and then calls the virtual UpdateSaveDataOnPurchase,
 * where each kind of item makes its own change. PurchaseAssetInfo stands apart from this: it swaps
 * the item a widget shows and tells its listeners.
 */
#include "progression/rewards/purchases.h"

#include "core/save/save_data.h"
#include "engine/core/log.h"

namespace Zorbel::Rewards {

using SelfieMode::SelfieModeHeads;

bool PurchaseAsset::CanAfford(const Save::SaveData& data) const {
    return data.NumPrismexTokens() >= m_cost;
}

bool PurchaseAsset::Purchase(Save::SaveData& data) const {
    if (!CanAfford(data)) return false;
    // For a cost of zero or more, the check above keeps the balance from going negative: 120
    // tokens less a cost of 100 leaves 20.
    data.SetNumPrismexTokens(data.NumPrismexTokens() - m_cost);
    UpdateSaveDataOnPurchase(data);
    return true;
}

void BoosterPurchase::UpdateSaveDataOnPurchase(Save::SaveData& data) const {
    if (!m_boosterAsset) {
        engine::LogError("The booster purchase \"{}\" has no booster; nothing is added", Path());
        return;
    }
    const Upgrades::BoosterType type = m_boosterAsset->Type();
    data.SetNumPurchasedBoostersOfType(type,
                                       Save::SaturatingAdd(data.GetNumPurchasedBoostersOfType(type), 1));
}

void UpgradePurchase::UpdateSaveDataOnPurchase(Save::SaveData& data) const {
    if (!m_upgradeAsset) {
        engine::LogError("The upgrade purchase \"{}\" has no upgrade; no level is set", Path());
        return;
    }
    data.SetUpgradeLevelForCharacter(m_upgradeAsset->Type(), m_upgradeAsset->Level());
}

bool HeadsUnlockedWithForm(AlienFormType form, SelfieModeHeads& current, SelfieModeHeads& classic) {
    using F = AlienFormType;
    using H = SelfieModeHeads;
    struct Entry {
        F form;
        H current;
        H classic;
    };
    // The pairs are listed because they cannot be derived from the names: VOLTAGON goes with
    // CLASSIC_MECHLUX. A form without a row here unlocks no heads.
    static constexpr Entry kTable[] = {
        {F::QUADFIST, H::QUADFIST, H::CLASSIC_QUADFIST},    {F::PYRANT, H::PYRANT, H::CLASSIC_PYRANT},
        {F::REEKWING, H::REEKWING, H::CLASSIC_REEKWING},    {F::BOULDRON, H::BOULDRON, H::CLASSIC_BOULDRON},
        {F::CRYSTAK, H::CRYSTAK, H::CLASSIC_CRYSTAK},       {F::BRAINLET, H::BRAINLET, H::CLASSIC_BRAINLET},
        {F::HYDRAX, H::HYDRAX, H::CLASSIC_HYDRAX},          {F::VOLTAGON, H::VOLTAGON, H::CLASSIC_MECHLUX},
        {F::THORNLASH, H::THORNLASH, H::CLASSIC_THORNLASH}, {F::ZIPRA, H::ZIPRA, H::CLASSIC_ZIPRA},
    };
    for (const Entry& entry : kTable) {
        if (entry.form != form) continue;
        current = entry.current;
        classic = entry.classic;
        return true;
    }
    // Both outputs are left as the caller set them, so they mean something only when the result is
    // true.
    return false;
}

void CharacterUnlockPurchase::UpdateSaveDataOnPurchase(Save::SaveData& data) const {
    data.SetIsCharacterUnlocked(m_type, true);
    SelfieModeHeads current{};
    SelfieModeHeads classic{};
    // The character is already unlocked at this point, so returning here skips the heads alone, as
    // happens for JARN.
    if (!HeadsUnlockedWithForm(m_type, current, classic)) return;
    data.SetIsHeadUnlocked(current, true);
    data.SetIsHeadUnlocked(classic, true);
}

void PurchaseAssetInfo::SetAsset(PurchaseAsset* asset) {
    // Read before the reset, or listeners would get the new asset in both arguments. The reset in
    // turn comes before the event, so a listener that calls Asset() sees the new one.
    PurchaseAsset* previous = m_asset.Get();
    m_asset.Reset(asset);
    m_onAssetChanged.Invoke(asset, previous);
}

}  // namespace Zorbel::Rewards
