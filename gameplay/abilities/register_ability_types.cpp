/*
 * Fills the type registry with ten ability classes, each paired with engine::Component and a
 * dotted string name. The string is passed separately from the C++ type, so renaming a class
 * leaves its registered name as it was until the string is edited too. Each name here is
 * "Zorbel.Gameplay." followed by the class name.
 */
#include "gameplay/abilities/register_ability_types.h"

#include "gameplay/abilities/abilities.h"

namespace Zorbel::Gameplay {

void RegisterAbilityTypes(engine::TypeRegistry& registry) {
    registry.Register<SpecialAbility, engine::Component>("Zorbel.Gameplay.SpecialAbility");
    registry.Register<BouldronAbility, engine::Component>("Zorbel.Gameplay.BouldronAbility");
    registry.Register<VoltagonAbility, engine::Component>("Zorbel.Gameplay.VoltagonAbility");
    registry.Register<BrainletAbility, engine::Component>("Zorbel.Gameplay.BrainletAbility");
    registry.Register<HydraxAbility, engine::Component>("Zorbel.Gameplay.HydraxAbility");
    registry.Register<ZipraAbility, engine::Component>("Zorbel.Gameplay.ZipraAbility");
    registry.Register<BlockAbility, engine::Component>("Zorbel.Gameplay.BlockAbility");
    registry.Register<AreaOfEffectAbility, engine::Component>("Zorbel.Gameplay.AreaOfEffectAbility");
    registry.Register<ThrowAbility, engine::Component>("Zorbel.Gameplay.ThrowAbility");
    registry.Register<SpawnStunEffect, engine::Component>("Zorbel.Gameplay.SpawnStunEffect");
}

}  // namespace Zorbel::Gameplay
