/*
 * Registers the selfie filter classes with the engine's type registry, each with its engine base
 * and a dotted name.
 */
#include "selfie/filters/register_filters_types.h"

#include "engine/reflect/type_registry.h"
#include "selfie/filters/filter_icon_collection.h"
#include "selfie/filters/filter_manager.h"
#include "selfie/filters/filter_unlock_switches.h"
#include "selfie/filters/register_with_filter_manager.h"
#include "selfie/filters/take_picture.h"

// The names are string literals, so renaming a C++ class or namespace leaves its registered name
// as it was.
void RegisterFiltersTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::SelfieMode;
    using engine::Component;
    // The one data asset in the list; the others are registered as components, and the base given
    // here must match the class's real one.
    registry.Register<FilterIconCollection, engine::DataAsset>("Zorbel.SelfieMode.FilterIconCollection");
    registry.Register<FilterManager, Component>("Zorbel.SelfieMode.FilterManager");
    registry.Register<RegisterWithFilterManager, Component>("Zorbel.SelfieMode.RegisterWithFilterManager");
    registry.Register<SetActiveIfFilterUnlocked, Component>("Zorbel.SelfieMode.SetActiveIfFilterUnlocked");
    registry.Register<SetEnabledIfFilterUnlocked, Component>("Zorbel.SelfieMode.SetEnabledIfFilterUnlocked");
    registry.Register<SetInteractableIfFilterUnlocked, Component>(
        "Zorbel.SelfieMode.SetInteractableIfFilterUnlocked");
    // This class lives in the `Zorbel::UI::SelfieMode` namespace, outside the one opened above,
    // hence the full qualification and the different name prefix.
    registry.Register<Zorbel::UI::SelfieMode::TakePicture, Component>("Zorbel.UI.SelfieMode.TakePicture");
}
