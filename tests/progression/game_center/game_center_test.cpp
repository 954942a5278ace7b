/*
 * Checks the rules that turn a save record into achievement progress and an earned flag, the
 * choice of leaderboard for a chapter, and the registration of the service components. Most tests
 * build a record with SaveDataBuilder and pass it to two separate functions, one for the
 * percentage and one for the yes or no, so that the two are seen to agree. The lists of forms,
 * chapters, boosters, heads and filters come from Globals, which is reset around each test. The
 * expected percentages depend on the lengths of those lists, so adding an entry to one changes
 * them.
 */
#include "progression/game_center/game_center.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/levels/level_data.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "progression/register_progression_types.h"

namespace {

using namespace Zorbel::GameCenter;
using Zorbel::Gameplay::AlienFormType;
using Zorbel::Levels::Chapter;
using Zorbel::Levels::LevelRating;
using Zorbel::Levels::LevelTypes;
using Zorbel::Levels::LevelUtils;
using Zorbel::Save::SaveData;
using Zorbel::Save::SaveDataBuilder;
using Zorbel::Upgrades::UpgradeLevel;

class GameCenterTest : public ::testing::Test {
  protected:
    GameCenterTest() { Globals::ResetForTests(); }
    ~GameCenterTest() override { Globals::ResetForTests(); }

    // Every form locked except the first `unlocked` ones of the value list.
    static std::shared_ptr<SaveData> WithFormsUnlocked(int unlocked) {
        SaveDataBuilder builder;
        // Counts positions in the list: with 9 unlocked, positions 0 to 8 are written as true and
        // the rest explicitly as false. A value of 0 unlocks none.
        int i = 0;
        for (AlienFormType form : Globals::AlienFormTypes())
            builder.IsCharacterUnlocked(form, i++ < unlocked);
        return builder.Finish();
    }
    // Every level of every chapter at three stars, except `twoStarKeys`.
    static std::shared_ptr<SaveData> WithRatings(const std::vector<std::string>& twoStarKeys) {
        SaveDataBuilder builder;
        for (Chapter c : Globals::Chapters())
            for (LevelTypes t : Globals::LevelTypes())
                builder.LevelRating(LevelUtils::ChapterAndLevelToString(c, t), LevelRating::THREE_STARS);
        // Has to follow the loop above, because the later rating for a key replaces the earlier
        // one.
        for (const std::string& key : twoStarKeys) builder.LevelRating(key, LevelRating::TWO_STARS);
        return builder.Finish();
    }

    engine::testing::TestWorld world;
};

// The fraction is dropped, not rounded: 9/11 is 81.8 and gives 81, and 39/40 is 97.5 and gives 97.
// The 26/25 case gives 104, so Percent itself sets no upper limit; the mission test covers the
// rules that hold their progress at 100.
TEST_F(GameCenterTest, PercentIsComputedInSinglePrecisionAndRoundedDown) {
    struct Case {
        int count, total, percent;
    };
    // 7/10 and 29/100 give 69 and 28 when the float quotient is multiplied in double.
    const std::vector<Case> cases = {{9, 11, 81}, {39, 40, 97}, {7, 10, 70},  {29, 100, 29},
                                     {0, 5, 0},   {5, 5, 100},  {26, 25, 104}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.total));
        EXPECT_EQ(UnlockAchievement::Percent(c.count, c.total), c.percent);
    }
}

// The expected values rest on a list of 11 forms: 10 of 11 is 90.9, which gives 90. Rounding down
// means that progress cannot read 100 while a form is still locked.
TEST_F(GameCenterTest, FormsUnlockedGivePrismexedOutProgressAndEarnItOnlyWhenAllAre) {
    struct Case {
        int unlocked, progress;
        bool earned;
    };
    for (const Case& c : std::vector<Case>{{9, 81, false}, {10, 90, false}, {11, 100, true}, {0, 0, false}}) {
        SCOPED_TRACE(c.unlocked);
        auto data = WithFormsUnlocked(c.unlocked);
        EXPECT_EQ(UnlockAchievement::GetProgressForAchievement(*data, Achievement::PRISMEXED_OUT),
                  c.progress);
        EXPECT_EQ(UnlockAchievement::ShouldUnlockAchievement(*data, Achievement::PRISMEXED_OUT), c.earned);
    }
}

// JARN is left out, so the total is 10 and not 11. A form above level five does not count either,
// because the rule asks for exactly five.
TEST_F(GameCenterTest, PrismEnhancedCountsFormsOtherThanJarnAtExactlyLevelFive) {
    SaveDataBuilder builder;
    const auto& forms = Globals::AlienFormTypes();
    // JARN at level zero, seven forms at level five, one at six, the rest at four.
    builder.UpgradeLevelForCharacter(AlienFormType::JARN, UpgradeLevel::LEVEL_ZERO);
    // Starting at 1 skips JARN and so relies on JARN being first in the list. Positions 1 to 7 get
    // level five, 8 gets six, and 9 and 10 get four, which makes 7 of 10, or 70.
    for (std::size_t i = 1; i < forms.size(); ++i)
        builder.UpgradeLevelForCharacter(forms[i], i <= 7   ? UpgradeLevel::LEVEL_FIVE
                                                   : i == 8 ? UpgradeLevel::LEVEL_SIX
                                                            : UpgradeLevel::LEVEL_FOUR);
    auto data = builder.Finish();
    EXPECT_EQ(UnlockAchievement::GetProgressForAchievement(*data, Achievement::PRISM_ENHANCED), 70);
    EXPECT_FALSE(UnlockAchievement::ShouldUnlockAchievement(*data, Achievement::PRISM_ENHANCED));

    // JARN stays at level zero here and must neither block the achievement nor lower the progress
    // below 100.
    SaveDataBuilder all;
    for (std::size_t i = 1; i < forms.size(); ++i)
        all.UpgradeLevelForCharacter(forms[i], UpgradeLevel::LEVEL_FIVE);
    all.UpgradeLevelForCharacter(AlienFormType::JARN, UpgradeLevel::LEVEL_ZERO);
    auto enhanced = all.Finish();
    EXPECT_TRUE(UnlockAchievement::ShouldUnlockAchievement(*enhanced, Achievement::PRISM_ENHANCED));
    EXPECT_EQ(UnlockAchievement::GetProgressForAchievement(*enhanced, Achievement::PRISM_ENHANCED), 100);

    // Nine forms at five and one at six give 90, so raising a form past five takes it out of the
    // count. JARN is not set at all, as the rule does not look at it.
    SaveDataBuilder oneAtSix;
    for (std::size_t i = 1; i < forms.size(); ++i)
        oneAtSix.UpgradeLevelForCharacter(forms[i],
                                          i == 3 ? UpgradeLevel::LEVEL_SIX : UpgradeLevel::LEVEL_FIVE);
    auto six = oneAtSix.Finish();
    EXPECT_FALSE(UnlockAchievement::ShouldUnlockAchievement(*six, Achievement::PRISM_ENHANCED));
    EXPECT_EQ(UnlockAchievement::GetProgressForAchievement(*six, Achievement::PRISM_ENHANCED), 90);
}

// One level short of three stars gives 97, which holds for any total from 34 to 49 levels: 33/34
// is 97.06 and 48/49 is 97.96. From 50 levels on the expected value would be 98.
TEST_F(GameCenterTest, ThreeStarsEverywhereEarnsMasterAndOneTwoStarLevelBlocksIt) {
    auto all = WithRatings({});
    EXPECT_TRUE(UnlockAchievement::ShouldUnlockAchievement(*all, Achievement::MASTER_OF_THE_PRISMEX));
    EXPECT_EQ(UnlockAchievement::GetProgressForAchievement(*all, Achievement::MASTER_OF_THE_PRISMEX), 100);

    auto blocked = WithRatings({LevelUtils::ChapterAndLevelToString(Chapter::FOUR, LevelTypes::BOSS)});
    EXPECT_FALSE(UnlockAchievement::ShouldUnlockAchievement(*blocked, Achievement::MASTER_OF_THE_PRISMEX));
    EXPECT_EQ(UnlockAchievement::GetProgressForAchievement(*blocked, Achievement::MASTER_OF_THE_PRISMEX), 97);
}

// These achievements have no partial progress: the flag gives either 0 or 100. Each case is also
// run with a different chapter unlocked, so a rule that accepted any endless level would fail.
TEST_F(GameCenterTest, EndlessRulesReadTheUnlockedFlagOfTheirChapter) {
    struct Case {
        Achievement achievement;
        Chapter chapter;
    };
    const std::vector<Case> cases = {{Achievement::ENDLESS_CIRCUS, Chapter::ONE},
                                     {Achievement::ENDLESS_SWARM, Chapter::TWO},
                                     {Achievement::ENDLESS_STORM, Chapter::THREE},
                                     {Achievement::ENDLESS_BATTLE, Chapter::FOUR},
                                     {Achievement::ENDLESS_VILLAINS, Chapter::FIVE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.chapter));
        const std::string key = LevelUtils::ChapterAndLevelToString(c.chapter, LevelTypes::ENDLESS);
        // Unlocked but never played (no rating, not completed).
        auto unlocked = SaveDataBuilder().IsLevelUnlocked(key, true).Finish();
        EXPECT_TRUE(UnlockAchievement::ShouldUnlockAchievement(*unlocked, c.achievement));
        EXPECT_EQ(UnlockAchievement::GetProgressForAchievement(*unlocked, c.achievement), 100);
        // Another chapter's endless level does not count.
        const Chapter other = c.chapter == Chapter::ONE ? Chapter::TWO : Chapter::ONE;
        auto wrong =
            SaveDataBuilder()
                .IsLevelUnlocked(LevelUtils::ChapterAndLevelToString(other, LevelTypes::ENDLESS), true)
                .Finish();
        EXPECT_FALSE(UnlockAchievement::ShouldUnlockAchievement(*wrong, c.achievement));
        EXPECT_EQ(UnlockAchievement::GetProgressForAchievement(*wrong, c.achievement), 0);
    }
}

// One record serves four achievements, each with some but not all of its items, so a rule that
// read the wrong list would most likely show a wrong percentage. The second record has everything
// and must bring each of them to 100 and earned.
TEST_F(GameCenterTest, BoostersBossLevelsHeadsAndFiltersCountTowardsTheirAchievements) {
    SaveDataBuilder builder;
    const auto& boosters = Globals::BoosterTypes();
    // Three of five boosters make 60. Entries past the third are written as false instead of being
    // left out.
    for (std::size_t i = 0; i < boosters.size(); ++i) builder.HasUsedBooster(boosters[i], i < 3);
    const auto& chapters = Globals::Chapters();
    // Only the boss level of a chapter is marked complete; four of five chapters make 80.
    for (std::size_t i = 0; i < chapters.size(); ++i)
        builder.IsLevelCompleted(LevelUtils::ChapterAndLevelToString(chapters[i], LevelTypes::BOSS), i < 4);
    const auto& heads = Globals::SelfieModeHeads();
    // 19 of 20 heads make 95.
    for (std::size_t i = 0; i < heads.size(); ++i) builder.IsHeadUnlocked(heads[i], i < 19);
    const auto& filters = Globals::SelfieModeFilters();
    // 10 of 30 filters make 33.3, which is rounded down to 33.
    for (std::size_t i = 0; i < filters.size(); ++i) builder.IsFilterUnlocked(filters[i], i < 10);
    auto data = builder.Finish();

    struct Case {
        Achievement achievement;
        int progress;
    };
    for (const Case& c : std::vector<Case>{{Achievement::POWERED_UP, 60},
                                           {Achievement::BOSS_BADDIE_BEATDOWN, 80},
                                           {Achievement::SAY_CHEESE, 95},
                                           {Achievement::PHOTO_FABULOUS, 33}}) {
        SCOPED_TRACE(static_cast<int>(c.achievement));
        EXPECT_EQ(UnlockAchievement::GetProgressForAchievement(*data, c.achievement), c.progress);
        EXPECT_FALSE(UnlockAchievement::ShouldUnlockAchievement(*data, c.achievement));
    }

    SaveDataBuilder complete;
    for (auto b : boosters) complete.HasUsedBooster(b, true);
    for (auto ch : chapters)
        complete.IsLevelCompleted(LevelUtils::ChapterAndLevelToString(ch, LevelTypes::BOSS), true);
    for (auto h : heads) complete.IsHeadUnlocked(h, true);
    for (auto f : filters) complete.IsFilterUnlocked(f, true);
    auto full = complete.Finish();
    for (Achievement a : {Achievement::POWERED_UP, Achievement::BOSS_BADDIE_BEATDOWN, Achievement::SAY_CHEESE,
                          Achievement::PHOTO_FABULOUS}) {
        SCOPED_TRACE(static_cast<int>(a));
        EXPECT_TRUE(UnlockAchievement::ShouldUnlockAchievement(*full, a));
        EXPECT_EQ(UnlockAchievement::GetProgressForAchievement(*full, a), 100);
    }
}

// Just below, at and above each count are tested. 24 of 25 weekly missions make 96, while 26 of 25
// would be 104 and is held at 100. The last case has 100 daily missions and no weekly ones and
// must give 0, so the weekly rule does not read the daily count.
TEST_F(GameCenterTest, MissionCountsEarnAtTheirCountOrAboveWithProgressHeldAtComplete) {
    struct Case {
        Achievement achievement;
        int weekly, daily;
        bool earned;
        int progress;
    };
    const std::vector<Case> cases = {
        {Achievement::WEEKLY_WARRIOR, 24, 0, false, 96}, {Achievement::WEEKLY_WARRIOR, 25, 0, true, 100},
        {Achievement::WEEKLY_WARRIOR, 26, 0, true, 100}, {Achievement::EVERYDAY_HERO, 0, 49, false, 98},
        {Achievement::EVERYDAY_HERO, 0, 50, true, 100},  {Achievement::EVERYDAY_HERO, 0, 80, true, 100},
        {Achievement::JARN_100, 0, 29, false, 29},       {Achievement::JARN_100, 0, 100, true, 100},
        {Achievement::JARN_100, 0, 150, true, 100},      {Achievement::WEEKLY_WARRIOR, 0, 100, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.achievement)) + " weekly " + std::to_string(c.weekly) +
                     " daily " + std::to_string(c.daily));
        auto data = SaveDataBuilder()
                        .NumWeeklyMissionsCompleted(c.weekly)
                        .NumDailyMissionsCompleted(c.daily)
                        .Finish();
        EXPECT_EQ(UnlockAchievement::ShouldUnlockAchievement(*data, c.achievement), c.earned);
        EXPECT_EQ(UnlockAchievement::GetProgressForAchievement(*data, c.achievement), c.progress);
    }
}

// Values just past the enum, far past it and negative all fall to the same rule. 20 of 25 weekly
// missions make 80. The 100 daily missions would earn either of the daily achievements, so a fall
// to one of those would show up as earned.
TEST_F(GameCenterTest, AnOutOfRangeAchievementUsesTheWeeklyWarriorRule) {
    auto data = SaveDataBuilder().NumWeeklyMissionsCompleted(20).NumDailyMissionsCompleted(100).Finish();
    for (int value : {15, 99, -1}) {
        SCOPED_TRACE(value);
        const auto achievement = static_cast<Achievement>(value);
        EXPECT_FALSE(UnlockAchievement::ShouldUnlockAchievement(*data, achievement));
        EXPECT_EQ(UnlockAchievement::GetProgressForAchievement(*data, achievement), 80);
    }
    // With 25 weekly missions the same unknown value is earned, so the fallback applies to the
    // flag as well as to the progress.
    data = SaveDataBuilder().NumWeeklyMissionsCompleted(25).Finish();
    EXPECT_TRUE(UnlockAchievement::ShouldUnlockAchievement(*data, static_cast<Achievement>(15)));
}

// Chapter values 0 to 4 map one to one. The 7 is no named chapter and still yields a board, so
// callers get no sign that the value was out of range.
TEST_F(GameCenterTest, ChaptersMapToTheirEndlessArenaAndAnyOtherValueToTheFifth) {
    struct Case {
        int chapter;
        Leaderboard board;
    };
    const std::vector<Case> cases = {
        {0, Leaderboard::ENDLESS_ARENA_ONE},   {1, Leaderboard::ENDLESS_ARENA_TWO},
        {2, Leaderboard::ENDLESS_ARENA_THREE}, {3, Leaderboard::ENDLESS_ARENA_FOUR},
        {4, Leaderboard::ENDLESS_ARENA_FIVE},  {7, Leaderboard::ENDLESS_ARENA_FIVE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        EXPECT_EQ(LeaderboardUtils::GetLeaderboardForChapter(static_cast<Chapter>(c.chapter)), c.board);
    }
}

// Components are looked up by their full text name, so renaming one or its namespace without
// updating the registration breaks the lookup. Only the leaderboard component is attached to an
// object: the test adds no button itself, so the one it finds came with the component.
TEST_F(GameCenterTest, TheServiceComponentsAreRegisteredAndTheClickOnesBringAButton) {
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    RegisterProgressionTypes(engine::TypeRegistry::Global());
    for (const char* name :
         {"Zorbel.GameCenter.GameCenterManager", "Zorbel.GameCenter.ResetAchievementsOnClick",
          "Zorbel.GameCenter.ShowAchievementsOnClick", "Zorbel.GameCenter.ShowLeaderboardsOnClick",
          "Zorbel.GameCenter.TryToUnlockAchievements", "Zorbel.GameCenter.TryToUpdateLeaderboard"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(engine::TypeRegistry::Global().Find(name), nullptr);
    }
    engine::SceneObject& o = world.CreateObject("Show");
    o.AddComponent<ShowLeaderboardsOnClick>();
    EXPECT_NE(o.GetComponent<engine::Button>(), nullptr);
}

}  // namespace
