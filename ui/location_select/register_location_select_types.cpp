/*
 * Enters the location-select components in the type registry, each with Component as its base and
 * a dotted name that spells out its namespace and class. The types come from two namespaces with
 * similar names, LocationSelect and LocationSelection, so they are registered in two separate
 * blocks.
 */
#include "ui/location_select/register_location_select_types.h"

#include "engine/reflect/type_registry.h"
#include "ui/location_select/diorama_manager.h"
#include "ui/location_select/last_selected_chapter.h"
#include "ui/location_select/level_button_widgets.h"
#include "ui/location_select/table_rotation.h"

// Each using-directive ends with its block, so a class name is looked up without the other
// namespace in view; a new type has to go in the block of its own namespace.
void RegisterLocationSelectTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    {
        using namespace Zorbel::UI::LocationSelect;
        // The compiler does not check the string against the class: after a class rename the old
        // string still registers, so the two have to be kept in step by hand.
        registry.Register<DioramaManager, Component>("Zorbel.UI.LocationSelect.DioramaManager");
        registry.Register<LastSelectedChapter, Component>("Zorbel.UI.LocationSelect.LastSelectedChapter");
        registry.Register<RotateToTarget, Component>("Zorbel.UI.LocationSelect.RotateToTarget");
        registry.Register<RotateOnClick, Component>("Zorbel.UI.LocationSelect.RotateOnClick");
        registry.Register<SwipeToRotate, Component>("Zorbel.UI.LocationSelect.SwipeToRotate");
        registry.Register<SetEnabledOnRotationComplete, Component>(
            "Zorbel.UI.LocationSelect.SetEnabledOnRotationComplete");
        registry.Register<SetInteractableOnRotationComplete, Component>(
            "Zorbel.UI.LocationSelect.SetInteractableOnRotationComplete");
        registry.Register<SetLastSelectedChapterOnClick, Component>(
            "Zorbel.UI.LocationSelect.SetLastSelectedChapterOnClick");
        registry.Register<ShowAndOrientToLastSelectedChapter, Component>(
            "Zorbel.UI.LocationSelect.ShowAndOrientToLastSelectedChapter");
    }
    {
        using namespace Zorbel::UI::LocationSelection;
        // From here the strings say LocationSelection; a line copied from the block above needs
        // that part changed as well.
        registry.Register<SetBehaviourEnabledIfLevelUnlocked, Component>(
            "Zorbel.UI.LocationSelection.SetBehaviourEnabledIfLevelUnlocked");
        registry.Register<SetCanvasGroupAlphaIfLevelUnlocked, Component>(
            "Zorbel.UI.LocationSelection.SetCanvasGroupAlphaIfLevelUnlocked");
        registry.Register<SetObjectActiveIfLevelUnlocked, Component>(
            "Zorbel.UI.LocationSelection.SetObjectActiveIfLevelUnlocked");
        registry.Register<SetInteractableIfLevelUnlocked, Component>(
            "Zorbel.UI.LocationSelection.SetInteractableIfLevelUnlocked");
        registry.Register<SetLevelRating, Component>("Zorbel.UI.LocationSelection.SetLevelRating");
    }
}
