/*
 * Pairs each enemy component type with the string it is registered under, with Component given as
 * the base every time. The strings mirror the C++ scopes, with dots where the code has double
 * colons. The using-directives take effect partway down the function, so where a line stands
 * decides which namespaces its short names are looked up in.
 */
#include "gameplay/enemies/register_enemies_types.h"

#include "engine/reflect/type_registry.h"
#include "gameplay/enemies/combo_meter.h"
#include "gameplay/enemies/enemy_identity.h"
#include "gameplay/enemies/enemy_positioning.h"
#include "gameplay/enemies/enemy_trackers.h"

void RegisterEnemiesTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    // Looked up before any Zorbel namespace is opened, so this is a global type and its string has
    // no prefix.
    registry.Register<EnemyPositioning, Component>("EnemyPositioning");

    using namespace Zorbel::Gameplay;
    registry.Register<EntityInfo, Component>("Zorbel.Gameplay.EntityInfo");
    registry.Register<CharacterVision, Component>("Zorbel.Gameplay.CharacterVision");
    registry.Register<TrackEnemiesSpawned, Component>("Zorbel.Gameplay.TrackEnemiesSpawned");
    registry.Register<TrackEnemiesSpawned::DecrementOnDespawn, Component>(
        "Zorbel.Gameplay.TrackEnemiesSpawned.DecrementOnDespawn");
    registry.Register<ComboMeter, Component>("Zorbel.Gameplay.ComboMeter");

    using namespace Zorbel::Waves;
    registry.Register<EnemyTracker, Component>("Zorbel.Waves.EnemyTracker");
    // Two nested types are called RemoveOnDisable; the outer type's name in the string keeps them
    // apart.
    registry.Register<EnemyTracker::RemoveOnDisable, Component>("Zorbel.Waves.EnemyTracker.RemoveOnDisable");
    registry.Register<EnemiesInWaveTracker, Component>("Zorbel.Waves.EnemiesInWaveTracker");
    registry.Register<EnemiesInWaveTracker::RemoveOnDisable, Component>(
        "Zorbel.Waves.EnemiesInWaveTracker.RemoveOnDisable");
    registry.Register<RegisterWithEnemyTracker, Component>("Zorbel.Waves.RegisterWithEnemyTracker");
    registry.Register<RegisterWithWaveTracker, Component>("Zorbel.Waves.RegisterWithWaveTracker");
}
