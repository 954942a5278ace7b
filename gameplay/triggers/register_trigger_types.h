#pragma once
// Registers the condition assets and the condition collection.

namespace engine {
class TypeRegistry;
}

void RegisterTriggerTypes(engine::TypeRegistry& registry);
