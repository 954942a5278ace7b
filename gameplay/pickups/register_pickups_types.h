#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the pickup and collectible types.
void RegisterPickupsTypes(engine::TypeRegistry& registry);
