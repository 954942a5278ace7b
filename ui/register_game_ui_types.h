#pragma once

namespace engine {
class TypeRegistry;
}

// Registers every type of the game's screens and HUD: one call per folder.
void RegisterGameUiTypes(engine::TypeRegistry& registry);
