#pragma once
// `Zorbel::GameCenter`: the achievement rules and the leaderboard mapping, written for a platform
// game service (achievements in percent, one leaderboard per endless arena). The rules are pure
// functions over a save record. No service is connected here: nothing calls the rules, and the six
// components have no behaviour.
//
// Percentages are count / total in single precision, times 100, rounded down. The count rules
// (`WEEKLY_WARRIOR`, `EVERYDAY_HERO`, `JARN_100`) are earned at their count or above, and their
// progress is held at `GAME_CENTER_ACHIEVEMENT_COMPLETE`.

#include "core/enums.h"
#include "core/save/save_data.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/controls/button.h"

namespace Zorbel::GameCenter {

using Save::SaveData;

enum class Leaderboard {
    ENDLESS_ARENA_ONE = 0,
    ENDLESS_ARENA_TWO = 1,
    ENDLESS_ARENA_THREE = 2,
    ENDLESS_ARENA_FOUR = 3,
    ENDLESS_ARENA_FIVE = 4,
};

class UnlockAchievement {
  public:
    static constexpr int GAME_CENTER_ACHIEVEMENT_INITIAL = 0;
    static constexpr int GAME_CENTER_ACHIEVEMENT_COMPLETE = 100;

    // A value outside the other fourteen names uses `WEEKLY_WARRIOR`'s rule.
    static bool ShouldUnlockAchievement(SaveData& data, Achievement achievement);
    static int GetProgressForAchievement(SaveData& data, Achievement achievement);

    static bool ShouldUnlockPrismexedOut(SaveData& data);
    static bool ShouldUnlockPrismEnhanced(SaveData& data);
    static bool ShouldUnlockPoweredUp(SaveData& data);
    static bool ShouldUnlockBossBaddieBeatdown(SaveData& data);
    static bool ShouldUnlockEndlessCircus(SaveData& data);
    static bool ShouldUnlockEndlessSwarm(SaveData& data);
    static bool ShouldUnlockEndlessStorm(SaveData& data);
    static bool ShouldUnlockEndlessBattle(SaveData& data);
    static bool ShouldUnlockEndlessVillains(SaveData& data);
    static bool ShouldUnlockMasterOfThePrismex(SaveData& data);
    static bool ShouldUnlockSayCheese(SaveData& data);
    static bool ShouldUnlockPhotoFabulous(SaveData& data);
    static bool ShouldUnlockWeeklyWarrior(SaveData& data);
    static bool ShouldUnlockEverydayHero(SaveData& data);
    static bool ShouldUnlockJarn100(SaveData& data);

    static int GetProgressForPrismexedOut(SaveData& data);
    static int GetProgressForPrismEnhanced(SaveData& data);
    static int GetProgressForPoweredUp(SaveData& data);
    static int GetProgressForBossBaddieBeatdown(SaveData& data);
    static int GetProgressForEndlessCircus(SaveData& data);
    static int GetProgressForEndlessSwarm(SaveData& data);
    static int GetProgressForEndlessStorm(SaveData& data);
    static int GetProgressForEndlessBattle(SaveData& data);
    static int GetProgressForEndlessVillains(SaveData& data);
    static int GetProgressForMasterOfThePrismex(SaveData& data);
    static int GetProgressForSayCheese(SaveData& data);
    static int GetProgressForPhotoFabulous(SaveData& data);
    static int GetProgressForWeeklyWarrior(SaveData& data);
    static int GetProgressForEverydayHero(SaveData& data);
    static int GetProgressForJarn100(SaveData& data);

    // count / total * 100 in single precision, rounded down (0 for a total of 0).
    static int Percent(int count, int total);
};

class LeaderboardUtils {
  public:
    // Chapters ONE to FOUR map to arenas ONE to FOUR; FIVE and any other value to FIVE.
    static Leaderboard GetLeaderboardForChapter(Levels::Chapter chapter);
};

// Without behaviour on this platform.
class GameCenterManager : public engine::Component {};

class ResetAchievementsOnClick : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Button>;
};

class ShowAchievementsOnClick : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Button>;
};

class ShowLeaderboardsOnClick : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Button>;
};

class TryToUnlockAchievements : public engine::Component {};

class TryToUpdateLeaderboard : public engine::Component {};

}  // namespace Zorbel::GameCenter
