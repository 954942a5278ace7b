#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the HUD's mission widgets and the goal icon collection.
void RegisterHudMissionTypes(engine::TypeRegistry& registry);
