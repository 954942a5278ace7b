#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the transformation show: the effect and its comets and rays.
void RegisterShowTypes(engine::TypeRegistry& registry);
