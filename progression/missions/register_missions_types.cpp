/*
 * Enters the mission asset and the mission components in the type registry, each with its base
 * class and a string name, and then installs the content hooks for daily and weekly missions.
 */
#include "progression/missions/register_missions_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"
#include "progression/missions/daily_mission.h"
#include "progression/missions/mission.h"
#include "progression/missions/mission_feed.h"
#include "progression/missions/mission_slots.h"
#include "progression/missions/reward_completed_missions.h"

void RegisterMissionsTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::Missions;
    // The names are written out by hand, so renaming a C++ class does not change the name it is
    // registered under.
    registry.Register<MissionAsset, engine::DataAsset>("Zorbel.Missions.MissionAsset");
    registry.Register<MissionGoalsInfo, engine::Component>("Zorbel.Missions.MissionGoalsInfo");
    registry.Register<MissionSource, engine::Component>("Zorbel.Missions.MissionSource");
    registry.Register<MissionTracker, engine::Component>("Zorbel.Missions.MissionTracker");
    registry.Register<CleanupMissionTrackerOnQuit, engine::Component>(
        "Zorbel.Missions.CleanupMissionTrackerOnQuit");
    registry.Register<RewardCompletedMissions, engine::Component>("Zorbel.Missions.RewardCompletedMissions");
    registry.Register<UpdateDailyAndWeeklyMissions, engine::Component>(
        "Zorbel.Missions.UpdateDailyAndWeeklyMissions");
    // Registers no type. ClaimRewardUsing and GetIconFor reach the live parts of an XmlMission
    // through LiveOf().
    XmlMissionContent::Install();
}
