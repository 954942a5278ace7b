/*
 * Registers the shared menu widgets with the type registry, each under a namespaced text name and
 * with Component as its base.
 */
#include "ui/widgets/register_widget_types.h"

#include "engine/reflect/type_registry.h"
#include "ui/widgets/character_widgets.h"
#include "ui/widgets/simple_widgets.h"

void RegisterWidgetTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::UI;
    using engine::Component;
    // The name is a separate string literal, so renaming the C++ class does not change the
    // registered name.
    registry.Register<ManageCanvasGroup, Component>("Zorbel.UI.ManageCanvasGroup");
    registry.Register<PreferenceToggle, Component>("Zorbel.UI.PreferenceToggle");
    registry.Register<SetActiveOnClick, Component>("Zorbel.UI.SetActiveOnClick");
    registry.Register<SetTextWithVersionNumber, Component>("Zorbel.UI.SetTextWithVersionNumber");
    registry.Register<UISetCamera, Component>("Zorbel.UI.UISetCamera");
    // CharacterInSlotWidget and CharacterUnlockedWidget are not registered: they are abstract and
    // have no Reflect of their own. Their concrete classes name Component as the base and list the
    // inherited fields in their own Reflect.
    registry.Register<SetActiveIfCharacterInSlot, Component>("Zorbel.UI.SetActiveIfCharacterInSlot");
    registry.Register<SetEnabledIfCharacterInSlot, Component>("Zorbel.UI.SetEnabledIfCharacterInSlot");
    registry.Register<SetInteractableIfCharacterInSlot, Component>(
        "Zorbel.UI.SetInteractableIfCharacterInSlot");
    registry.Register<SetActiveIfCharacterUnlocked, Component>("Zorbel.UI.SetActiveIfCharacterUnlocked");
    registry.Register<SetEnabledIfCharacterUnlocked, Component>("Zorbel.UI.SetEnabledIfCharacterUnlocked");
    registry.Register<SetInteractableIfCharacterUnlocked, Component>(
        "Zorbel.UI.SetInteractableIfCharacterUnlocked");
    registry.Register<SetAlphaIfCharacterUnlocked, Component>("Zorbel.UI.SetAlphaIfCharacterUnlocked");
}
