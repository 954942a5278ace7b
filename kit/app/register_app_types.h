#pragma once
// Registers the kit's app controller and its phase follower.

namespace engine {
class TypeRegistry;
}

void RegisterKitAppTypes(engine::TypeRegistry& registry);
