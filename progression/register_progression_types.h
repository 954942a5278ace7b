#pragma once
// Registers the progression layer's scene components and data assets under their dotted names.

namespace engine {
class TypeRegistry;
}

void RegisterProgressionTypes(engine::TypeRegistry& registry);
