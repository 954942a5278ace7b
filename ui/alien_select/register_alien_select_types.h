#pragma once
// Registers the loadout screen's components under their dotted names.

namespace engine {
class TypeRegistry;
}

void RegisterAlienSelectTypes(engine::TypeRegistry& registry);
