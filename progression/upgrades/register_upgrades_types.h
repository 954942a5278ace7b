#pragma once
// Registers the upgrade and booster assets and components under their dotted names.

namespace engine {
class TypeRegistry;
}

void RegisterUpgradesTypes(engine::TypeRegistry& registry);
