#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the head enumeration's assets and components: the icons, the roster and its switches.
void RegisterHeadsTypes(engine::TypeRegistry& registry);
