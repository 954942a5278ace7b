/*
 * Enters the mission HUD's concrete types in the type registry, each under a full dotted name and
 * with its engine base.
 */
#include "ui/hud/missions/register_hud_mission_types.h"

#include "engine/content/data_asset.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"
#include "ui/hud/missions/goal_icon_collection.h"
#include "ui/hud/missions/manage_mission_goals.h"
#include "ui/hud/missions/mission_widgets.h"

void RegisterHudMissionTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::UI::HUD;
    using engine::Component;
    // The one data asset here; the remaining types are registered as components.
    registry.Register<GoalIconCollection, engine::DataAsset>("Zorbel.UI.HUD.GoalIconCollection");
    // Component is given as the base although the class derives from MissionProgressWidget, which
    // is abstract and is not registered itself.
    registry.Register<EnableObjectOnMissionComplete, Component>(
        "Zorbel.UI.HUD.EnableObjectOnMissionComplete");
    registry.Register<SetActiveOnMissionStatus, Component>("Zorbel.UI.HUD.SetActiveOnMissionStatus");
    registry.Register<SetGoalIcon, Component>("Zorbel.UI.HUD.SetGoalIcon");
    registry.Register<SetGoalText, Component>("Zorbel.UI.HUD.SetGoalText");
    registry.Register<SetTextToTargetGoal, Component>("Zorbel.UI.HUD.SetTextToTargetGoal");
    registry.Register<ManageMissionGoals, Component>("Zorbel.UI.HUD.ManageMissionGoals");
}
