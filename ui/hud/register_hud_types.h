#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the HUD's widgets under their stored names.
void RegisterHudTypes(engine::TypeRegistry& registry);
