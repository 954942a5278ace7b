/*
 * Runs one purchase confirmation at a time, from opening to cancel or confirm. Purchase remembers
 * the tile's info, makes the copy and attaches both button listeners; Cleanup undoes the copy and
 * the listeners, and serves as the cancel handler too. OnConfirm closes the panel's state first
 * and then buys through the remembered info.
 */
#include "ui/upgrade_shop/purchase_confirmation.h"

#include "core/globals.h"
#include "core/save/save_data.h"
#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace Zorbel::UI::UpgradeShop {

void PurchaseConfirmation::Purchase(engine::SceneObject* tile) {
    Cleanup();
    auto* info = tile ? tile->GetComponent<Rewards::PurchaseAssetInfo>() : nullptr;
    if (!info) return;
    m_assetInfo = engine::Ref<Rewards::PurchaseAssetInfo>(info);

    engine::SceneObject* parent = m_upgradeParent.Get();
    engine::Placement placement;
    placement.rotation = engine::Identity();
    if (parent) {
        placement.position = parent->GetTransform().Position();
        placement.parent = &parent->GetTransform();
    }
    // The listeners are attached only after the copy exists, so a failed copy leaves neither
    // button wired to an offer.
    engine::SceneObject* clone = engine::Instantiate(*tile, placement);
    if (!clone) {
        engine::LogError("PurchaseConfirmation could not copy the tile '{}'; nothing is offered",
                         tile->Name());
        m_assetInfo = {};
        return;
    }
    m_clone = engine::Ref<engine::SceneObject>(clone);
    if (auto* button = clone->GetComponent<engine::Button>()) button->SetEnabled(false);

    if (engine::Button* cancel = m_cancelButton.Get())
        cancel->onClick.AddListener(this, &PurchaseConfirmation::Cleanup);
    if (engine::Button* confirm = m_confirmButton.Get())
        confirm->onClick.AddListener(this, &PurchaseConfirmation::OnConfirm);
}

// Works with nothing open, as on the first Purchase. It leaves m_assetInfo alone, since only
// OnConfirm reads it and its listener is gone.
void PurchaseConfirmation::Cleanup() {
    if (engine::Button* cancel = m_cancelButton.Get())
        cancel->onClick.RemoveListener(this, &PurchaseConfirmation::Cleanup);
    if (engine::Button* confirm = m_confirmButton.Get())
        confirm->onClick.RemoveListener(this, &PurchaseConfirmation::OnConfirm);
    if (engine::SceneObject* clone = m_clone.Get()) GetWorld().Destroy(clone);
    m_clone = {};
}

void PurchaseConfirmation::OnConfirm() {
    // The tile is remembered before Cleanup, which ends this opening; the copy is gone before the
    // purchase raises its save change.
    Rewards::PurchaseAssetInfo* info = m_assetInfo.Get();
    Cleanup();
    m_assetInfo = {};
    // If the info or its asset no longer exists, the confirmation still closes and nothing is
    // bought.
    if (Rewards::PurchaseAsset* asset = info ? info->Asset() : nullptr) asset->Purchase(Globals::SaveData());
}

}  // namespace Zorbel::UI::UpgradeShop
