/*
 * Binds each flying-object, steering and pushing component to a fixed name and to Component as its
 * base, in the registry the caller passes in.
 */
#include "gameplay/projectiles/register_projectiles_types.h"

#include "engine/reflect/type_registry.h"
#include "gameplay/projectiles/homing.h"
#include "gameplay/projectiles/projectiles.h"
#include "gameplay/projectiles/push.h"

// This function sits in the global namespace, so the using directive in its body is what lets the
// component types be written unqualified, without spreading their names over the rest of the file.
void RegisterProjectilesTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    using namespace Zorbel::Gameplay;
    registry.Register<OnProjectileEnter, Component>("Zorbel.Gameplay.OnProjectileEnter");
    registry.Register<SetProjectileDamage, Component>("Zorbel.Gameplay.SetProjectileDamage");
    registry.Register<SetVelocityOnSpawned, Component>("Zorbel.Gameplay.SetVelocityOnSpawned");
    registry.Register<Projectile, Component>("Zorbel.Gameplay.Projectile");
    registry.Register<Homing, Component>("Zorbel.Gameplay.Homing");
    registry.Register<FindHomingTarget, Component>("Zorbel.Gameplay.FindHomingTarget");
    registry.Register<ReekwingMissile, Component>("Zorbel.Gameplay.ReekwingMissile");
    registry.Register<MoveForward, Component>("Zorbel.Gameplay.MoveForward");
    registry.Register<PushTarget, Component>("Zorbel.Gameplay.PushTarget");
    registry.Register<PushTargets, Component>("Zorbel.Gameplay.PushTargets");
}
