#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the results screen's widgets.
void RegisterResultsTypes(engine::TypeRegistry& registry);
