#pragma once
// Registers the kit's destructible scenery and its round-robin sound player.

namespace engine {
class TypeRegistry;
}

void RegisterKitDestructionTypes(engine::TypeRegistry& registry);
