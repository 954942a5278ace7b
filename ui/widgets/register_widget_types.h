#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the shared menu widgets.
void RegisterWidgetTypes(engine::TypeRegistry& registry);
