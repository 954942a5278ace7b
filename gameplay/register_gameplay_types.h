#pragma once
// Registers the gameplay layer's scene components and data assets under their dotted names.

namespace engine {
class TypeRegistry;
}

void RegisterGameplayTypes(engine::TypeRegistry& registry);
