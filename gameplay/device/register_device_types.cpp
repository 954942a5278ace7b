/*
 * Fills the caller's type registry with one entry per component, pairing the C++ type with a name
 * string that spells its namespaces with dots.
 */
#include "gameplay/device/register_device_types.h"

#include "engine/reflect/type_registry.h"
#include "gameplay/device/character_data.h"
#include "gameplay/device/character_slots.h"
#include "gameplay/device/form_driven_components.h"
#include "gameplay/device/jarn.h"
#include "gameplay/device/prismex.h"

void RegisterDeviceTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::Gameplay;
    using engine::Component;
    registry.Register<Prismex, Component>("Zorbel.Gameplay.Prismex");
    registry.Register<Jarn, Component>("Zorbel.Gameplay.Jarn");
    // The name has no prefix because the class is declared outside any namespace. Component is the
    // second type argument here too, although this class and Jarn derive directly from
    // HealthStatListener.
    registry.Register<ChangeToJarnOnDeath, Component>("ChangeToJarnOnDeath");
    registry.Register<CharacterData, Component>("Zorbel.Gameplay.CharacterData");
    registry.Register<InstantiateOrGetCharacterData, Component>(
        "Zorbel.Gameplay.InstantiateOrGetCharacterData");
    registry.Register<CharacterSlotInfo, Component>("Zorbel.Gameplay.CharacterSlotInfo");
    registry.Register<PlayRandomClipOnTransformationSuccessful, Component>(
        "Zorbel.Gameplay.PlayRandomClipOnTransformationSuccessful");
    registry.Register<PlayRandomClipOnTransformationFailure, Component>(
        "Zorbel.Gameplay.PlayRandomClipOnTransformationFailure");
    // Qualified in full, since the using directive covers Zorbel::Gameplay only.
    registry.Register<Zorbel::Utils::EnableObjectIfAlien, Component>("Zorbel.Utils.EnableObjectIfAlien");
}
