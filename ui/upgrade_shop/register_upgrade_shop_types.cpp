/*
 * Makes the upgrade shop's components known to the type registry: the upgrade and cost tiles, the
 * purchase confirmation and the pager. Each call ties a class and its Component base to a dotted
 * name, and the function keeps nothing itself. A further shop component needs its header included
 * and a call of its own here.
 */
#include "ui/upgrade_shop/register_upgrade_shop_types.h"

#include "engine/reflect/type_registry.h"
#include "ui/upgrade_shop/purchase_confirmation.h"
#include "ui/upgrade_shop/store_pager.h"
#include "ui/upgrade_shop/upgrade_tiles.h"

void RegisterUpgradeShopTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::UI::UpgradeShop;
    using engine::Component;
    // The name is a literal, so renaming or moving the class leaves the registered name as it was.
    registry.Register<ManageUpgradesForCharacter, Component>(
        "Zorbel.UI.UpgradeShop.ManageUpgradesForCharacter");
    registry.Register<SetInteractableIfAffordable, Component>(
        "Zorbel.UI.UpgradeShop.SetInteractableIfAffordable");
    registry.Register<SetInteractableIfUpgradeable, Component>(
        "Zorbel.UI.UpgradeShop.SetInteractableIfUpgradeable");
    registry.Register<SetTextWithCost, Component>("Zorbel.UI.UpgradeShop.SetTextWithCost");
    registry.Register<SetTextWithLevel, Component>("Zorbel.UI.UpgradeShop.SetTextWithLevel");
    registry.Register<SetNumPrismexTokens, Component>("Zorbel.UI.UpgradeShop.SetNumPrismexTokens");
    registry.Register<PurchaseOnClick, Component>("Zorbel.UI.UpgradeShop.PurchaseOnClick");
    registry.Register<PurchaseConfirmation, Component>("Zorbel.UI.UpgradeShop.PurchaseConfirmation");
    registry.Register<StorePager, Component>("Zorbel.UI.UpgradeShop.StorePager");
    registry.Register<UpgradeComponents, Component>("Zorbel.UI.UpgradeShop.UpgradeComponents");
}
