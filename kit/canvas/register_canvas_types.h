#pragma once
// Registers the kit's canvas-group faders, togglers and the broadcast display.

namespace engine {
class TypeRegistry;
}

void RegisterKitCanvasTypes(engine::TypeRegistry& registry);
