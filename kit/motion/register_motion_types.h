#pragma once
// Registers the kit's motion behaviours: spinners, followers and screen followers.

namespace engine {
class TypeRegistry;
}

void RegisterKitMotionTypes(engine::TypeRegistry& registry);
