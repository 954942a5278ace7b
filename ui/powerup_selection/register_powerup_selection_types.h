#pragma once
// Registers the power-up screen's components under their dotted names.

namespace engine {
class TypeRegistry;
}

void RegisterPowerupSelectionTypes(engine::TypeRegistry& registry);
