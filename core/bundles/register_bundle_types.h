#pragma once
// Registers the level bundle manager.

namespace engine {
class TypeRegistry;
}

void RegisterBundleTypes(engine::TypeRegistry& registry);
