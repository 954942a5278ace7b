#pragma once
// Registers the mission asset and the mission components under their dotted names, and installs
// the content hooks that give the save record's daily and weekly missions their live parts.

namespace engine {
class TypeRegistry;
}

void RegisterMissionsTypes(engine::TypeRegistry& registry);
