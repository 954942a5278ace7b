/*
 * Enters the wave assets, managers and spawners in the engine's type registry, pairing each type
 * with its base class and a namespaced string name.
 */
#include "gameplay/waves/register_waves_types.h"

#include "engine/reflect/type_registry.h"
#include "gameplay/waves/enemy_spawners.h"
#include "gameplay/waves/wave_collections.h"

void RegisterWavesTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    using engine::DataAsset;
    using namespace Zorbel::Waves;
    // Registered ahead of the two collections below, which name it as their base.
    registry.Register<WaveCollection, DataAsset>("Zorbel.Waves.WaveCollection");
    registry.Register<FiniteWaveCollection, WaveCollection>("Zorbel.Waves.FiniteWaveCollection");
    registry.Register<EndlessWaveCollection, WaveCollection>("Zorbel.Waves.EndlessWaveCollection");
    registry.Register<FiniteWaveManager, Component>("Zorbel.Waves.FiniteWaveManager");
    registry.Register<EndlessWaveManager, Component>("Zorbel.Waves.EndlessWaveManager");
    registry.Register<SpawnOnStart, Component>("Zorbel.Waves.SpawnOnStart");
    registry.Register<SpawnAfterSeconds, Component>("Zorbel.Waves.SpawnAfterSeconds");
}
