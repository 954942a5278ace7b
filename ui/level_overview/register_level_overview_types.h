#pragma once
// Registers the level overview's components under their dotted names.

namespace engine {
class TypeRegistry;
}

void RegisterLevelOverviewTypes(engine::TypeRegistry& registry);
