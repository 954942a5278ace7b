#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the camera filter types: the icons, the filter manager, the camera registration, the
// photo button and the unlock switches.
void RegisterFiltersTypes(engine::TypeRegistry& registry);
