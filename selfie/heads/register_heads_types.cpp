/*
 * Binds the head types to the string names and base types under which the registry knows them.
 */
#include "selfie/heads/register_heads_types.h"

#include "engine/reflect/type_registry.h"
#include "selfie/heads/character_manager.h"
#include "selfie/heads/head_icon_collection.h"
#include "selfie/heads/head_unlock_switches.h"
#include "selfie/heads/selfie_mode_icon.h"

void RegisterHeadsTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::SelfieMode;
    using engine::Component;
    // The template arguments are the type and its base. The name is a separate literal, so
    // renaming the C++ class does not change the registered name; anything that looks the type up
    // by string depends on this literal staying the same.
    registry.Register<HeadIconCollection, engine::DataAsset>("Zorbel.SelfieMode.HeadIconCollection");
    registry.Register<CharacterManager, Component>("Zorbel.SelfieMode.CharacterManager");
    registry.Register<SetSelfieModeIcon, Component>("Zorbel.SelfieMode.SetSelfieModeIcon");
    registry.Register<SelfieModeHeadsInfo, Component>("Zorbel.SelfieMode.SelfieModeHeadsInfo");
    registry.Register<SetActiveIfHeadUnlocked, Component>("Zorbel.SelfieMode.SetActiveIfHeadUnlocked");
    registry.Register<SetEnabledIfHeadUnlocked, Component>("Zorbel.SelfieMode.SetEnabledIfHeadUnlocked");
    registry.Register<SetInteractableIfHeadUnlocked, Component>(
        "Zorbel.SelfieMode.SetInteractableIfHeadUnlocked");
}
