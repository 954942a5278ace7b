/*
 * Adds the six game service components to the caller's type registry, each with Component as its
 * base and under a full dotted name.
 */
#include "progression/game_center/register_game_center_types.h"

#include "engine/reflect/type_registry.h"
#include "progression/game_center/game_center.h"

void RegisterGameCenterTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    using namespace Zorbel::GameCenter;
    // The name is a plain string, so renaming the class does not change it.
    registry.Register<GameCenterManager, Component>("Zorbel.GameCenter.GameCenterManager");
    registry.Register<ResetAchievementsOnClick, Component>("Zorbel.GameCenter.ResetAchievementsOnClick");
    registry.Register<ShowAchievementsOnClick, Component>("Zorbel.GameCenter.ShowAchievementsOnClick");
    registry.Register<ShowLeaderboardsOnClick, Component>("Zorbel.GameCenter.ShowLeaderboardsOnClick");
    registry.Register<TryToUnlockAchievements, Component>("Zorbel.GameCenter.TryToUnlockAchievements");
    registry.Register<TryToUpdateLeaderboard, Component>("Zorbel.GameCenter.TryToUpdateLeaderboard");
}
