#pragma once
// Registers the loading screen, scene changers and Android-side components.

namespace engine {
class TypeRegistry;
}

void RegisterLoadingTypes(engine::TypeRegistry& registry);
