#pragma once

namespace engine {
class TypeRegistry;
}

// Registers every type of the progression layer: one call per folder.
void RegisterProgressionTypes(engine::TypeRegistry& registry);
