/*
 * Gives the type registry eight targeting components, each with Component as the second type
 * argument and a fixed dotted name.
 */
#include "gameplay/targeting/register_targeting_types.h"

#include "engine/reflect/type_registry.h"
#include "gameplay/targeting/aiming.h"
#include "gameplay/targeting/calculate_enemy_range.h"
#include "gameplay/targeting/damage_falloff.h"
#include "gameplay/targeting/find_target_in_reticle.h"

void RegisterTargetingTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    using namespace Zorbel::Gameplay;
    // The names are literal strings, not derived from the C++ types, so renaming a class leaves
    // its registered name as it was. Anything that looks a type up by name depends on these exact
    // spellings.
    registry.Register<FindTargetInReticle, Component>("Zorbel.Gameplay.FindTargetInReticle");
    registry.Register<FindObjectsInReticle, Component>("Zorbel.Gameplay.FindObjectsInReticle");
    registry.Register<DamageFalloff, Component>("Zorbel.Gameplay.DamageFalloff");
    registry.Register<CalculateEnemyRange, Component>("Zorbel.Gameplay.CalculateEnemyRange");
    registry.Register<DrawLineToTarget, Component>("Zorbel.Gameplay.DrawLineToTarget");
    registry.Register<ProjectileTarget, Component>("Zorbel.Gameplay.ProjectileTarget");
    registry.Register<OrientToTarget, Component>("Zorbel.Gameplay.OrientToTarget");
    registry.Register<OrientToPlayer, Component>("Zorbel.Gameplay.OrientToPlayer");
}
