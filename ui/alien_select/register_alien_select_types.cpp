/*
 * Hands the type registry eight component classes of the loadout screen, each with
 * engine::Component as its base and a name string that spells out its namespace and class. The
 * slot types and the widgets come from two headers but share this one function, so a component
 * added to either needs its own call here to be registered with them.
 */
#include "ui/alien_select/register_alien_select_types.h"

#include "engine/reflect/type_registry.h"
#include "ui/alien_select/character_slot.h"
#include "ui/alien_select/loadout_widgets.h"

void RegisterAlienSelectTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::UI::AlienSelect;
    using engine::Component;
    registry.Register<CharacterSlotInfo, Component>("Zorbel.UI.AlienSelect.CharacterSlotInfo");
    registry.Register<CharacterSlotManager, Component>("Zorbel.UI.AlienSelect.CharacterSlotManager");
    registry.Register<EnableIfActiveSlot, Component>("Zorbel.UI.AlienSelect.EnableIfActiveSlot");
    registry.Register<EnableIfSelectedCharacter, Component>(
        "Zorbel.UI.AlienSelect.EnableIfSelectedCharacter");
    registry.Register<InteractableIfNotSelected, Component>(
        "Zorbel.UI.AlienSelect.InteractableIfNotSelected");
    registry.Register<SelectCharacterOnClick, Component>("Zorbel.UI.AlienSelect.SelectCharacterOnClick");
    registry.Register<SetCharacterPortrait, Component>("Zorbel.UI.AlienSelect.SetCharacterPortrait");
    registry.Register<SetTextFromLevelData, Component>("Zorbel.UI.AlienSelect.SetTextFromLevelData");
}
