#pragma once
// Registers the reticle targeting components under their dotted names.

namespace engine {
class TypeRegistry;
}

void RegisterTargetingTypes(engine::TypeRegistry& registry);
