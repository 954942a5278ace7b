#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the heads' expression-triggered effects and the overlays they drive.
void RegisterEffectsTypes(engine::TypeRegistry& registry);
