#pragma once
// Registers the save back-ends and the debug cheats under their dotted names.

namespace engine {
class TypeRegistry;
}

void RegisterSaveTypes(engine::TypeRegistry& registry);
