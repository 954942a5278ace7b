/*
 * Works out from the save data whether an achievement is earned and how far along it is, and picks
 * the leaderboard for a chapter. Two switches send an achievement to its own pair of functions: a
 * yes-or-no test and a progress figure. Most pairs run one predicate over a list from Globals,
 * through Every for the test and CountOf plus Percent for the progress, so both must use the same
 * condition to agree. The mission pairs compare a counter with a target instead. No result is
 * stored here; each call reads the save data again.
 */
#include "progression/game_center/game_center.h"

#include <algorithm>

#include "core/globals.h"
#include "core/levels/level_data.h"

namespace Zorbel::GameCenter {

namespace {

using Gameplay::AlienFormType;
using Levels::Chapter;
using Levels::LevelData;
using Levels::LevelRating;
using Levels::LevelTypes;
using Levels::LevelUtils;
using Upgrades::UpgradeLevel;

// Stops at the first item that fails. An empty list passes, whereas Percent gives the initial
// value for a total of 0.
template <class List, class Test>
bool Every(const List& list, Test test) {
    for (const auto& item : list)
        if (!test(item)) return false;
    return true;
}

// Visits the whole list, as the progress figures need the number of matches and not just whether
// one is missing.
template <class List, class Test>
int CountOf(const List& list, Test test) {
    int count = 0;
    for (const auto& item : list)
        if (test(item)) ++count;
    return count;
}

bool IsPrismEnhanced(SaveData& data, AlienFormType form) {
    // Equality, not "at least": only LEVEL_FIVE itself counts as enhanced.
    return data.GetUpgradeLevelForCharacter(form) == UpgradeLevel::LEVEL_FIVE;
}

bool IsBossCompleted(SaveData& data, Chapter chapter) {
    // Save entries for levels are looked up by a string built from chapter and level type; the
    // endless and rating helpers below use the same key.
    return data.GetIsLevelCompleted(LevelUtils::ChapterAndLevelToString(chapter, LevelTypes::BOSS));
}

bool IsEndlessUnlocked(SaveData& data, Chapter chapter) {
    return data.GetIsLevelUnlocked(LevelUtils::ChapterAndLevelToString(chapter, LevelTypes::ENDLESS));
}

int EndlessProgress(SaveData& data, Chapter chapter) {
    // An endless achievement has no steps in between: progress jumps from initial to complete when
    // the level is unlocked.
    return IsEndlessUnlocked(data, chapter) ? UnlockAchievement::GAME_CENTER_ACHIEVEMENT_COMPLETE
                                            : UnlockAchievement::GAME_CENTER_ACHIEVEMENT_INITIAL;
}

bool IsThreeStars(SaveData& data, Chapter chapter, LevelTypes type) {
    return data.GetLevelRating(LevelUtils::ChapterAndLevelToString(chapter, type)) ==
           LevelRating::THREE_STARS;
}

constexpr int kWeeklyWarriorCount = 25;
// This target and the next are both measured against the daily mission count, so 50 daily missions
// earn EVERYDAY_HERO and put JARN_100 at 50 percent.
constexpr int kEverydayHeroCount = 50;
constexpr int kJarn100Count = 100;

int CappedPercent(int count, int total) {
    // Percent has no upper limit, and a mission counter can pass its target: 30 of 25 gives 120,
    // which min brings down to the complete value.
    return std::min(UnlockAchievement::Percent(count, total),
                    UnlockAchievement::GAME_CENTER_ACHIEVEMENT_COMPLETE);
}

}  // namespace

int UnlockAchievement::Percent(int count, int total) {
    // Keeps an empty list or an invalid total from reaching the division.
    if (total <= 0) return GAME_CENTER_ACHIEVEMENT_INITIAL;
    // The casts are needed because integer division would give 0 for any count below the total.
    const float percent = static_cast<float>(count) / static_cast<float>(total) * 100.0f;
    // The fraction is dropped, not rounded: 7 of 8 is 87.5 and gives 87.
    return static_cast<int>(percent);
}

// An achievement needs a case both here and in GetProgressForAchievement. Without one it falls to
// the default and is judged by the weekly mission count, as is a value outside the enumeration.
bool UnlockAchievement::ShouldUnlockAchievement(SaveData& data, Achievement achievement) {
    switch (achievement) {
        case Achievement::PRISMEXED_OUT:
            return ShouldUnlockPrismexedOut(data);
        case Achievement::PRISM_ENHANCED:
            return ShouldUnlockPrismEnhanced(data);
        case Achievement::POWERED_UP:
            return ShouldUnlockPoweredUp(data);
        case Achievement::BOSS_BADDIE_BEATDOWN:
            return ShouldUnlockBossBaddieBeatdown(data);
        case Achievement::ENDLESS_CIRCUS:
            return ShouldUnlockEndlessCircus(data);
        case Achievement::ENDLESS_SWARM:
            return ShouldUnlockEndlessSwarm(data);
        case Achievement::ENDLESS_STORM:
            return ShouldUnlockEndlessStorm(data);
        case Achievement::ENDLESS_BATTLE:
            return ShouldUnlockEndlessBattle(data);
        case Achievement::ENDLESS_VILLAINS:
            return ShouldUnlockEndlessVillains(data);
        case Achievement::MASTER_OF_THE_PRISMEX:
            return ShouldUnlockMasterOfThePrismex(data);
        case Achievement::SAY_CHEESE:
            return ShouldUnlockSayCheese(data);
        case Achievement::PHOTO_FABULOUS:
            return ShouldUnlockPhotoFabulous(data);
        case Achievement::EVERYDAY_HERO:
            return ShouldUnlockEverydayHero(data);
        case Achievement::JARN_100:
            return ShouldUnlockJarn100(data);
        case Achievement::WEEKLY_WARRIOR:
        default:
            return ShouldUnlockWeeklyWarrior(data);
    }
}

// Mirrors the switch above case by case, with the same fallback to the weekly figure, so that test
// and progress for one achievement describe the same goal.
int UnlockAchievement::GetProgressForAchievement(SaveData& data, Achievement achievement) {
    switch (achievement) {
        case Achievement::PRISMEXED_OUT:
            return GetProgressForPrismexedOut(data);
        case Achievement::PRISM_ENHANCED:
            return GetProgressForPrismEnhanced(data);
        case Achievement::POWERED_UP:
            return GetProgressForPoweredUp(data);
        case Achievement::BOSS_BADDIE_BEATDOWN:
            return GetProgressForBossBaddieBeatdown(data);
        case Achievement::ENDLESS_CIRCUS:
            return GetProgressForEndlessCircus(data);
        case Achievement::ENDLESS_SWARM:
            return GetProgressForEndlessSwarm(data);
        case Achievement::ENDLESS_STORM:
            return GetProgressForEndlessStorm(data);
        case Achievement::ENDLESS_BATTLE:
            return GetProgressForEndlessBattle(data);
        case Achievement::ENDLESS_VILLAINS:
            return GetProgressForEndlessVillains(data);
        case Achievement::MASTER_OF_THE_PRISMEX:
            return GetProgressForMasterOfThePrismex(data);
        case Achievement::SAY_CHEESE:
            return GetProgressForSayCheese(data);
        case Achievement::PHOTO_FABULOUS:
            return GetProgressForPhotoFabulous(data);
        case Achievement::EVERYDAY_HERO:
            return GetProgressForEverydayHero(data);
        case Achievement::JARN_100:
            return GetProgressForJarn100(data);
        case Achievement::WEEKLY_WARRIOR:
        default:
            return GetProgressForWeeklyWarrior(data);
    }
}

// Forms.
bool UnlockAchievement::ShouldUnlockPrismexedOut(SaveData& data) {
    // JARN gets no exemption here, unlike in the enhancement test below: every listed form must be
    // unlocked.
    return Every(Globals::AlienFormTypes(), [&](AlienFormType f) { return data.GetIsCharacterUnlocked(f); });
}
int UnlockAchievement::GetProgressForPrismexedOut(SaveData& data) {
    const auto& forms = Globals::AlienFormTypes();
    const int count = CountOf(forms, [&](AlienFormType f) { return data.GetIsCharacterUnlocked(f); });
    return Percent(count, static_cast<int>(forms.size()));
}

bool UnlockAchievement::ShouldUnlockPrismEnhanced(SaveData& data) {
    // JARN passes without its upgrade level being read, so it cannot hold the achievement back.
    return Every(Globals::AlienFormTypes(),
                 [&](AlienFormType f) { return f == AlienFormType::JARN || IsPrismEnhanced(data, f); });
}
int UnlockAchievement::GetProgressForPrismEnhanced(SaveData& data) {
    const auto& forms = Globals::AlienFormTypes();
    // JARN is left out of the count whatever its upgrade level, to match the total below.
    const int count =
        CountOf(forms, [&](AlienFormType f) { return f != AlienFormType::JARN && IsPrismEnhanced(data, f); });
    // One less than the list for the excluded JARN, which relies on the list holding it exactly
    // once. With 5 forms and 2 of the other 4 enhanced, this gives 2 of 4, or 50; dividing by 5
    // would keep progress below 100 even with all four enhanced.
    return Percent(count, static_cast<int>(forms.size()) - 1);
}

// Boosters.
bool UnlockAchievement::ShouldUnlockPoweredUp(SaveData& data) {
    // The flag is per booster type, so using one type many times adds nothing.
    return Every(Globals::BoosterTypes(), [&](Upgrades::BoosterType b) { return data.GetHasUsedBooster(b); });
}
int UnlockAchievement::GetProgressForPoweredUp(SaveData& data) {
    const auto& boosters = Globals::BoosterTypes();
    const int count = CountOf(boosters, [&](Upgrades::BoosterType b) { return data.GetHasUsedBooster(b); });
    return Percent(count, static_cast<int>(boosters.size()));
}

// Boss levels.
bool UnlockAchievement::ShouldUnlockBossBaddieBeatdown(SaveData& data) {
    return Every(Globals::Chapters(), [&](Chapter c) { return IsBossCompleted(data, c); });
}
int UnlockAchievement::GetProgressForBossBaddieBeatdown(SaveData& data) {
    const auto& chapters = Globals::Chapters();
    // The predicate is the one the test uses, so the count equals the number of chapters exactly
    // when the test passes.
    const int count = CountOf(chapters, [&](Chapter c) { return IsBossCompleted(data, c); });
    return Percent(count, static_cast<int>(chapters.size()));
}

// Endless levels: the unlocked flag of each chapter's endless level.
bool UnlockAchievement::ShouldUnlockEndlessCircus(SaveData& data) {
    // Unlocking the level is enough; it need not be played or completed. The chapter is fixed per
    // achievement: CIRCUS is ONE, SWARM TWO, STORM THREE, BATTLE FOUR and VILLAINS FIVE, and the
    // progress functions below must use the same pairing.
    return IsEndlessUnlocked(data, Chapter::ONE);
}
bool UnlockAchievement::ShouldUnlockEndlessSwarm(SaveData& data) {
    return IsEndlessUnlocked(data, Chapter::TWO);
}
bool UnlockAchievement::ShouldUnlockEndlessStorm(SaveData& data) {
    return IsEndlessUnlocked(data, Chapter::THREE);
}
bool UnlockAchievement::ShouldUnlockEndlessBattle(SaveData& data) {
    return IsEndlessUnlocked(data, Chapter::FOUR);
}
bool UnlockAchievement::ShouldUnlockEndlessVillains(SaveData& data) {
    return IsEndlessUnlocked(data, Chapter::FIVE);
}
int UnlockAchievement::GetProgressForEndlessCircus(SaveData& data) {
    return EndlessProgress(data, Chapter::ONE);
}
int UnlockAchievement::GetProgressForEndlessSwarm(SaveData& data) {
    return EndlessProgress(data, Chapter::TWO);
}
int UnlockAchievement::GetProgressForEndlessStorm(SaveData& data) {
    return EndlessProgress(data, Chapter::THREE);
}
int UnlockAchievement::GetProgressForEndlessBattle(SaveData& data) {
    return EndlessProgress(data, Chapter::FOUR);
}
int UnlockAchievement::GetProgressForEndlessVillains(SaveData& data) {
    return EndlessProgress(data, Chapter::FIVE);
}

// Ratings: every level type of every chapter.
bool UnlockAchievement::ShouldUnlockMasterOfThePrismex(SaveData& data) {
    return Every(Globals::Chapters(), [&](Chapter c) {
        // The inner Every covers one chapter's level types, boss and endless included if listed.
        // The first level short of three stars ends both loops.
        return Every(Globals::LevelTypes(), [&](LevelTypes t) { return IsThreeStars(data, c, t); });
    });
}
int UnlockAchievement::GetProgressForMasterOfThePrismex(SaveData& data) {
    const auto& chapters = Globals::Chapters();
    const auto& types = Globals::LevelTypes();
    int count = 0;
    // Adds up the three-star levels chapter by chapter, giving one count across the whole grid of
    // chapters and types.
    for (Chapter c : chapters)
        count += CountOf(types, [&](LevelTypes t) { return IsThreeStars(data, c, t); });
    // The total is the number of chapter and type pairs: 5 chapters of 4 types make 20 levels, so
    // 15 with three stars give 75. If either list is empty the product is 0 and Percent returns
    // the initial value.
    return Percent(count, static_cast<int>(chapters.size() * types.size()));
}

// Selfie heads and filters.
bool UnlockAchievement::ShouldUnlockSayCheese(SaveData& data) {
    // The list in Globals sets what is required, so a head added there must be unlocked too before
    // this passes.
    return Every(Globals::SelfieModeHeads(),
                 [&](SelfieMode::SelfieModeHeads h) { return data.GetIsHeadUnlocked(h); });
}
int UnlockAchievement::GetProgressForSayCheese(SaveData& data) {
    const auto& heads = Globals::SelfieModeHeads();
    const int count =
        CountOf(heads, [&](SelfieMode::SelfieModeHeads h) { return data.GetIsHeadUnlocked(h); });
    // The total is the current list size, so a longer list lowers the percentage for the same
    // unlocked heads.
    return Percent(count, static_cast<int>(heads.size()));
}

bool UnlockAchievement::ShouldUnlockPhotoFabulous(SaveData& data) {
    // Filters follow the same scheme as heads, with their own list and their own unlocked flag.
    return Every(Globals::SelfieModeFilters(),
                 [&](SelfieMode::SelfieModeFilters f) { return data.GetIsFilterUnlocked(f); });
}
int UnlockAchievement::GetProgressForPhotoFabulous(SaveData& data) {
    const auto& filters = Globals::SelfieModeFilters();
    const int count =
        CountOf(filters, [&](SelfieMode::SelfieModeFilters f) { return data.GetIsFilterUnlocked(f); });
    return Percent(count, static_cast<int>(filters.size()));
}

// Mission counts: earned at the count or above, progress held at complete.
bool UnlockAchievement::ShouldUnlockWeeklyWarrior(SaveData& data) {
    // Compares the raw count, not the truncated percentage, so the result does not depend on
    // rounding.
    return data.GetNumWeeklyMissionsCompleted() >= kWeeklyWarriorCount;
}
int UnlockAchievement::GetProgressForWeeklyWarrior(SaveData& data) {
    return CappedPercent(data.GetNumWeeklyMissionsCompleted(), kWeeklyWarriorCount);
}
bool UnlockAchievement::ShouldUnlockEverydayHero(SaveData& data) {
    return data.GetNumDailyMissionsCompleted() >= kEverydayHeroCount;
}
int UnlockAchievement::GetProgressForEverydayHero(SaveData& data) {
    return CappedPercent(data.GetNumDailyMissionsCompleted(), kEverydayHeroCount);
}
bool UnlockAchievement::ShouldUnlockJarn100(SaveData& data) {
    // Reads the same counter as EVERYDAY_HERO, so with the higher target this one cannot be earned
    // before that one.
    return data.GetNumDailyMissionsCompleted() >= kJarn100Count;
}
int UnlockAchievement::GetProgressForJarn100(SaveData& data) {
    return CappedPercent(data.GetNumDailyMissionsCompleted(), kJarn100Count);
}

// FIVE shares its branch with the default, so a chapter outside the five also gets
// ENDLESS_ARENA_FIVE and the caller receives no sign of it. A new chapter needs its own case to
// get its own board.
Leaderboard LeaderboardUtils::GetLeaderboardForChapter(Levels::Chapter chapter) {
    switch (chapter) {
        case Chapter::ONE:
            return Leaderboard::ENDLESS_ARENA_ONE;
        case Chapter::TWO:
            return Leaderboard::ENDLESS_ARENA_TWO;
        case Chapter::THREE:
            return Leaderboard::ENDLESS_ARENA_THREE;
        case Chapter::FOUR:
            return Leaderboard::ENDLESS_ARENA_FOUR;
        case Chapter::FIVE:
        default:
            return Leaderboard::ENDLESS_ARENA_FIVE;
    }
}

}  // namespace Zorbel::GameCenter
