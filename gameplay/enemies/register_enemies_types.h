#pragma once
// Registers the enemy grid, identity, tracker and combo components.

namespace engine {
class TypeRegistry;
}

void RegisterEnemiesTypes(engine::TypeRegistry& registry);
