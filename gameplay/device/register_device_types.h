#pragma once
// Registers the device, form and loadout components.

namespace engine {
class TypeRegistry;
}

void RegisterDeviceTypes(engine::TypeRegistry& registry);
