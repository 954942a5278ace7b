/*
 * Enters the power-up screen's components in the type registry, each with Component as its base.
 */
#include "ui/powerup_selection/register_powerup_selection_types.h"

#include "engine/reflect/type_registry.h"
#include "ui/powerup_selection/booster_button.h"
#include "ui/powerup_selection/selected_powerup.h"

void RegisterPowerupSelectionTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::UI::PowerupSelection;
    using engine::Component;
    registry.Register<BoosterAssetInfo, Component>("Zorbel.UI.PowerupSelection.BoosterAssetInfo");
    registry.Register<BoosterComponents, Component>("Zorbel.UI.PowerupSelection.BoosterComponents");
    registry.Register<SelectedPowerup, Component>("Zorbel.UI.PowerupSelection.SelectedPowerup");
    // This type and the next are nested classes, so their strings carry SelectedPowerup as an
    // extra level; SelectedPowerup::Start adds both to the boosters in code.
    registry.Register<SelectedPowerup::SetInteractable, Component>(
        "Zorbel.UI.PowerupSelection.SelectedPowerup.SetInteractable");
    registry.Register<SelectedPowerup::SetNumBoosters, Component>(
        "Zorbel.UI.PowerupSelection.SelectedPowerup.SetNumBoosters");
}
