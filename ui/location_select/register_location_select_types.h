#pragma once
// Registers the chapter diorama's components and the level-button widgets under their dotted names.

namespace engine {
class TypeRegistry;
}

void RegisterLocationSelectTypes(engine::TypeRegistry& registry);
