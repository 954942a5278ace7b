/*
 * Declares the function that adds the game service components to a registry.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterGameCenterTypes(engine::TypeRegistry& registry);
