#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the game's graph actions and conditions in the graph task registry, under
// "Zorbel.GraphTasks.Actions.<class>" and "Zorbel.GraphTasks.Conditionals.<class>".
void RegisterFlowTaskTypes(engine::TypeRegistry& registry);
