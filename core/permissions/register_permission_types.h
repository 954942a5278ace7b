#pragma once
// Registers the permission bridge, the permission components and the platform switches.

namespace engine {
class TypeRegistry;
}

void RegisterPermissionTypes(engine::TypeRegistry& registry);
