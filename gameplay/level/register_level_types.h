#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the level start-up, the run's outcome record, the results components and the relays.
void RegisterLevelTypes(engine::TypeRegistry& registry);
