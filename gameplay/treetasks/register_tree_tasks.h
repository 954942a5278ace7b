#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the component the tree tasks put on minions, and every enemy tree task by name in the
// behaviour-tree task registry.
void RegisterTreeTaskTypes(engine::TypeRegistry& registry);
