#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the wave collections, the wave managers and the enemy spawners.
void RegisterWavesTypes(engine::TypeRegistry& registry);
