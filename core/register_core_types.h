#pragma once
// Registers the core layer's scene components and data assets under their dotted names.

namespace engine {
class TypeRegistry;
}

void RegisterCoreTypes(engine::TypeRegistry& registry);
