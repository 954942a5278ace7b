#pragma once
// Registers the kit's scene components and its serialisable ranges under their names.

namespace engine {
class TypeRegistry;
}

void RegisterKitTypes(engine::TypeRegistry& registry);
