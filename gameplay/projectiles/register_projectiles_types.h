#pragma once
// Registers the projectile, homing and knock-back components under their dotted names.

namespace engine {
class TypeRegistry;
}

void RegisterProjectilesTypes(engine::TypeRegistry& registry);
