#pragma once
// `PurchaseConfirmation`: the panel that asks before a tile's purchase is bought. It shows a copy
// of the chosen tile (with the copy's button disabled, so it only shows) under `m_upgradeParent`
// and listens to its cancel and confirm buttons until one of them is clicked. The panel's own
// visibility is scene wiring around these calls.
//
// Opening it again first closes what the last opening left (its copy and its two listeners), so
// a second opening neither leaks a copy nor makes one confirm buy twice.

#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/button.h"
#include "progression/rewards/purchases.h"

namespace Zorbel::UI::UpgradeShop {

class PurchaseConfirmation : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> m_upgradeParent;  // where the copy of the chosen tile goes
    engine::Ref<engine::Button> m_cancelButton;
    engine::Ref<engine::Button> m_confirmButton;

    // Opens the confirmation for a tile; a tile without a PurchaseAssetInfo is ignored.
    void Purchase(engine::SceneObject* tile);
    // Stops listening to both buttons and destroys the copy (cancel).
    void Cleanup();

    // The copy on show, or null.
    engine::SceneObject* Clone() const { return m_clone.Get(); }

    static void Reflect(engine::TypeBuilder<PurchaseConfirmation>& t) {
        t.Field("m_upgradeParent", &PurchaseConfirmation::m_upgradeParent)
            .Field("m_cancelButton", &PurchaseConfirmation::m_cancelButton)
            .Field("m_confirmButton", &PurchaseConfirmation::m_confirmButton)
            .Method("Purchase", &PurchaseConfirmation::Purchase)
            .Method("Cleanup", &PurchaseConfirmation::Cleanup);
    }

  private:
    void OnConfirm();

    engine::Ref<engine::SceneObject> m_clone;
    engine::Ref<Rewards::PurchaseAssetInfo> m_assetInfo;
};

}  // namespace Zorbel::UI::UpgradeShop
