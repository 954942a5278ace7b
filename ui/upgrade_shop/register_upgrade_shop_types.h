#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the upgrade shop's widgets.
void RegisterUpgradeShopTypes(engine::TypeRegistry& registry);
