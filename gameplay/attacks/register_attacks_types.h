#pragma once
// Registers the basic attack components under their dotted names.

namespace engine {
class TypeRegistry;
}

void RegisterAttacksTypes(engine::TypeRegistry& registry);
