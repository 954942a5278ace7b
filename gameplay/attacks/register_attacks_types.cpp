/*
 * Binds each attack component class to the dotted string under which the given registry knows it,
 * passing engine::Component as the second type argument in each call. The body is a flat run of
 * calls and keeps no state of its own. The names are plain literals, so renaming a class in C++
 * leaves its registered name unchanged until the string is edited too.
 */
#include "gameplay/attacks/register_attacks_types.h"

#include "engine/reflect/type_registry.h"
#include "gameplay/attacks/attack.h"
#include "gameplay/attacks/melee_attack.h"
#include "gameplay/attacks/ranged_attack.h"

void RegisterAttacksTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    using namespace Zorbel::Gameplay;
    registry.Register<Attack, Component>("Zorbel.Gameplay.Attack");
    registry.Register<AutoAttack, Component>("Zorbel.Gameplay.AutoAttack");
    registry.Register<ManualAttack, Component>("Zorbel.Gameplay.ManualAttack");
    registry.Register<MeleeAttack, Component>("Zorbel.Gameplay.MeleeAttack");
    registry.Register<RangedAttack, Component>("Zorbel.Gameplay.RangedAttack");
    registry.Register<AlternateProjectileSpawn, Component>("Zorbel.Gameplay.AlternateProjectileSpawn");
    registry.Register<Pyrant, Component>("Zorbel.Gameplay.Pyrant");
    registry.Register<Reekwing, Component>("Zorbel.Gameplay.Reekwing");
    registry.Register<OnBrainletAttack, Component>("Zorbel.Gameplay.OnBrainletAttack");
    registry.Register<BlockAttack, Component>("Zorbel.Gameplay.BlockAttack");
    registry.Register<EnemyMelee, Component>("Zorbel.Gameplay.EnemyMelee");
    registry.Register<PassMeleeEventUpwards, Component>("Zorbel.Gameplay.PassMeleeEventUpwards");
}
