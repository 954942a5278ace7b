#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the face-tracking driver, its binder, the head bindings and the layout offsets.
void RegisterTrackingTypes(engine::TypeRegistry& registry);
