/*
 * Registers LoadEnvironmentScene with Component as its base; a further level overview component
 * would need its own call here.
 */
#include "ui/level_overview/register_level_overview_types.h"

#include "engine/reflect/type_registry.h"
#include "ui/level_overview/load_environment_scene.h"

void RegisterLevelOverviewTypes(engine::TypeRegistry& registry) {
    registry.Register<Zorbel::UI::LevelOverview::LoadEnvironmentScene, engine::Component>(
        "Zorbel.UI.LevelOverview.LoadEnvironmentScene");
}
