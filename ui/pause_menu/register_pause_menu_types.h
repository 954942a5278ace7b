#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the pause screen and the time-scale switches.
void RegisterPauseMenuTypes(engine::TypeRegistry& registry);
