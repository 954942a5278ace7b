/*
 * Checks how SaveToPlayerPrefs spreads a record over separate keys of the preferences store and
 * builds a record from them again. The tests work from both ends: some save a record and read the
 * raw keys through Prefs, others set keys by hand and inspect what Load makes of them. An absent
 * key leaves the default value in place, so even an empty store loads with success. Level keys
 * depend on the collection in m_allLevels, which the fixture fills with "1 - 1" and "2 - B". The
 * store is shared by the whole process, so the fixture resets it before and after each test.
 */
#include "core/save/save_to_player_prefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/json_record.h"
#include "engine/io/preferences.h"
#include "engine/testing/test_world.h"

namespace {

using namespace Zorbel::Save;
using Zorbel::Gameplay::AlienFormType;
using Zorbel::Levels::Chapter;
using Zorbel::Levels::LevelCollection;
using Zorbel::Levels::LevelData;
using Zorbel::Levels::LevelRating;
using Zorbel::Levels::LevelTypes;
using Zorbel::SelfieMode::SelfieModeFilters;
using Zorbel::SelfieMode::SelfieModeHeads;
using Zorbel::Upgrades::BoosterType;
using Prefs = engine::Preferences;

// Covers missions and level entries along with the plain values, so one comparison of two texts
// checks the whole record.
std::string StoredForm(SaveData& data) {
    std::string text, error;
    EXPECT_TRUE(engine::TryToJson(data, text, error)) << error;
    return text;
}

// The whole store of a default record with levels "1 - 1" and "2 - B" (test clock: day 5, week 0).
const char* const kDefaultStore =
    "{"
    R"("1 - 1_IS_LEVEL_COMPLETED":0,"1 - 1_IS_LEVEL_UNLOCKED":0,"1 - 1_LEVEL_RATING":0,)"
    R"("2 - B_IS_LEVEL_COMPLETED":0,"2 - B_IS_LEVEL_UNLOCKED":0,"2 - B_LEVEL_RATING":0,)"
    R"("BOULDRON_HEAD_IS_UNLOCKED":0,"BOULDRON_IS_UNLOCKED":0,"BOULDRON_UPGRADE_LEVEL":0,)"
    R"("BRAINLET_HEAD_IS_UNLOCKED":0,"BRAINLET_IS_UNLOCKED":0,"BRAINLET_UPGRADE_LEVEL":0,)"
    R"("CLASSIC_BOULDRON_HEAD_IS_UNLOCKED":0,"CLASSIC_BRAINLET_HEAD_IS_UNLOCKED":0,)"
    R"("CLASSIC_CRYSTAK_HEAD_IS_UNLOCKED":0,"CLASSIC_HYDRAX_HEAD_IS_UNLOCKED":0,)"
    R"("CLASSIC_MECHLUX_HEAD_IS_UNLOCKED":0,"CLASSIC_PYRANT_HEAD_IS_UNLOCKED":1,)"
    R"("CLASSIC_QUADFIST_HEAD_IS_UNLOCKED":1,"CLASSIC_REEKWING_HEAD_IS_UNLOCKED":0,)"
    R"("CLASSIC_THORNLASH_HEAD_IS_UNLOCKED":0,"CLASSIC_ZIPRA_HEAD_IS_UNLOCKED":0,)"
    R"("CRYSTAK_HEAD_IS_UNLOCKED":1,"CRYSTAK_IS_UNLOCKED":0,"CRYSTAK_UPGRADE_LEVEL":0,)"
    R"("FILTER_EIGHTEEN_IS_UNLOCKED":0,"FILTER_EIGHT_IS_UNLOCKED":0,"FILTER_ELEVEN_IS_UNLOCKED":0,)"
    R"("FILTER_FIFTEEN_IS_UNLOCKED":0,"FILTER_FIVE_IS_UNLOCKED":0,"FILTER_FOURTEEN_IS_UNLOCKED":0,)"
    R"("FILTER_FOUR_IS_UNLOCKED":0,"FILTER_NINETEEN_IS_UNLOCKED":0,"FILTER_NINE_IS_UNLOCKED":0,)"
    R"("FILTER_ONE_IS_UNLOCKED":0,"FILTER_SEVENTEEN_IS_UNLOCKED":0,"FILTER_SEVEN_IS_UNLOCKED":0,)"
    R"("FILTER_SIXTEEN_IS_UNLOCKED":0,"FILTER_SIX_IS_UNLOCKED":0,"FILTER_TEN_IS_UNLOCKED":0,)"
    R"("FILTER_THIRTEEN_IS_UNLOCKED":0,"FILTER_THIRTY_IS_UNLOCKED":0,"FILTER_THREE_IS_UNLOCKED":0,)"
    R"("FILTER_TWELVE_IS_UNLOCKED":0,"FILTER_TWENTY_EIGHT_IS_UNLOCKED":0,)"
    R"("FILTER_TWENTY_FIVE_IS_UNLOCKED":0,"FILTER_TWENTY_FOUR_IS_UNLOCKED":0,)"
    R"("FILTER_TWENTY_IS_UNLOCKED":0,"FILTER_TWENTY_NINE_IS_UNLOCKED":0,)"
    R"("FILTER_TWENTY_ONE_IS_UNLOCKED":0,"FILTER_TWENTY_SEVEN_IS_UNLOCKED":0,)"
    R"("FILTER_TWENTY_SIX_IS_UNLOCKED":0,"FILTER_TWENTY_THREE_IS_UNLOCKED":0,)"
    R"("FILTER_TWENTY_TWO_IS_UNLOCKED":0,"FILTER_TWO_IS_UNLOCKED":0,)"
    R"("HAS_COMPLETED_LEVEL_OVERVIEW_TUTORIAL":0,"HAS_USED_CURRENCY_BOOSTER":0,)"
    R"("HAS_USED_DAMAGE_BOOSTER":0,"HAS_USED_DEFENSE_BOOSTER":0,"HAS_USED_ENERGY_BOOSTER":0,)"
    R"("HAS_USED_SPEED_BOOSTER":0,"HYDRAX_HEAD_IS_UNLOCKED":0,"HYDRAX_IS_UNLOCKED":0,)"
    R"("HYDRAX_UPGRADE_LEVEL":0,"JARN_IS_UNLOCKED":1,"JARN_UPGRADE_LEVEL":0,"LAST_DAY_PLAYED":5,)"
    R"("LAST_WEEK_PLAYED":0,"NUM_CURRENCY_BOOSTERS_PURCHASED":0,"NUM_DAILY_MISSIONS_COMPLETED":0,)"
    R"("NUM_DAMAGE_BOOSTERS_PURCHASED":0,"NUM_DEFENSE_BOOSTERS_PURCHASED":0,)"
    R"("NUM_ENERGY_BOOSTERS_PURCHASED":0,"NUM_PRISMEX_TOKENS":100,"NUM_SPEED_BOOSTERS_PURCHASED":0,)"
    R"("NUM_WEEKLY_MISSIONS_COMPLETED":0,"PYRANT_HEAD_IS_UNLOCKED":1,"PYRANT_IS_UNLOCKED":1,)"
    R"("PYRANT_UPGRADE_LEVEL":0,"QUADFIST_HEAD_IS_UNLOCKED":1,"QUADFIST_IS_UNLOCKED":1,)"
    R"("QUADFIST_UPGRADE_LEVEL":0,"REEKWING_HEAD_IS_UNLOCKED":1,"REEKWING_IS_UNLOCKED":0,)"
    R"("REEKWING_UPGRADE_LEVEL":0,"SAVE_VERSION":"0.2.0","THORNLASH_HEAD_IS_UNLOCKED":0,)"
    R"("THORNLASH_IS_UNLOCKED":0,"THORNLASH_UPGRADE_LEVEL":0,"VOLTAGON_HEAD_IS_UNLOCKED":0,)"
    R"("VOLTAGON_IS_UNLOCKED":0,"VOLTAGON_UPGRADE_LEVEL":0,"ZIPRA_HEAD_IS_UNLOCKED":0,)"
    R"("ZIPRA_IS_UNLOCKED":0,"ZIPRA_UPGRADE_LEVEL":0)"
    "}";

class SaveToPlayerPrefsTest : public ::testing::Test {
  protected:
    // The body runs after the member initialisers, so world and the component behind prefs already
    // exist here. The chapters and types have to be set before Make, which builds the collection
    // from them.
    SaveToPlayerPrefsTest() {
        Prefs::ResetForTests();
        // The level keys come from chapter and type, not from this name: ONE with ONE gives "1 -
        // 1", and TWO with BOSS gives "2 - B".
        first.m_name = "named after nothing";
        first.m_chapter = Chapter::ONE;
        first.m_levelType = LevelTypes::ONE;
        boss.m_chapter = Chapter::TWO;
        boss.m_levelType = LevelTypes::BOSS;
        // Make gets the addresses of two fixture members. They are declared ahead of levels and
        // therefore destroyed after it. The component then receives a plain pointer, while levels
        // keeps the ownership.
        levels = LevelCollection::Make({&first, &boss});
        prefs.m_allLevels = levels.get();
    }
    // A destructor body runs before the members are destroyed, so the reset happens while world
    // still exists.
    ~SaveToPlayerPrefsTest() override { Prefs::ResetForTests(); }

    // Starts from an empty slot, so whatever comes back was put there by Load. A false result is
    // recorded without stopping the test, so callers that may get null check for it first.
    std::shared_ptr<SaveData> LoadFresh() {
        std::shared_ptr<SaveData> slot;
        EXPECT_TRUE(prefs.Load(slot));
        return slot;
    }

    engine::testing::TestWorld world;
    LevelData first, boss;
    std::unique_ptr<LevelCollection> levels;
    SaveToPlayerPrefs& prefs = world.CreateObject("saver").AddComponent<SaveToPlayerPrefs>();
};

TEST_F(SaveToPlayerPrefsTest, SavedRecordLoadsBackEqual) {
    SaveData record;
    record.SetNumPrismexTokens(4321);
    record.SetLastDayPlayed(100);
    record.SetLastWeekPlayed(14);
    record.SetHasCompletedLevelOverviewTutorial(true);
    record.SetNumPurchasedBoostersOfType(BoosterType::DEFENSE, 3);
    record.SetHasUsedBooster(BoosterType::DAMAGE, true);
    record.SetIsCharacterUnlocked(AlienFormType::ZIPRA, true);
    // Jarn is unlocked by default, as is the Crystak head further down. Saving false for both
    // shows that a stored 0 replaces the default and is not mistaken for an absent key.
    record.SetIsCharacterUnlocked(AlienFormType::JARN, false);
    // Jarn and Crystak get different levels, six and two, because Crystak can fall back to the key
    // of Jarn; a mix-up of the two keys would show in the checks below.
    record.SetUpgradeLevelForCharacter(AlienFormType::JARN, UpgradeLevel::LEVEL_SIX);
    record.SetUpgradeLevelForCharacter(AlienFormType::CRYSTAK, UpgradeLevel::LEVEL_TWO);
    record.SetIsFilterUnlocked(SelfieModeFilters::FILTER_TEN, true);
    record.SetIsFilterUnlocked(SelfieModeFilters::FILTER_THIRTY, true);
    record.SetIsHeadUnlocked(SelfieModeHeads::CLASSIC_REEKWING, true);
    record.SetIsHeadUnlocked(SelfieModeHeads::CRYSTAK, false);
    // One daily and two weekly completions, so swapped counters would not go unnoticed.
    record.IncrementNumDailyMissionsCompleted();
    record.IncrementNumWeeklyMissionsCompleted();
    record.IncrementNumWeeklyMissionsCompleted();
    // Level entries in collection order.
    record.SetIsLevelUnlocked("1 - 1", true);
    record.SetIsLevelCompleted("1 - 1", true);
    record.SetLevelRating("1 - 1", LevelRating::THREE_STARS);
    // Added after "1 - 1" because the order of the entries is part of the compared text; the other
    // way round, equal values would still give different texts.
    record.SetIsLevelUnlocked("2 - B", true);
    // Each mission sets a member that the other leaves alone, so the checks would catch the daily
    // and the weekly text being exchanged.
    auto daily = std::make_shared<XmlMission>();
    daily->SetRewardXmlString("<Reward />");
    auto weekly = std::make_shared<XmlMission>();
    weekly->SetRewardClaimed(true);
    record.SetDailyMission(daily);
    record.SetWeeklyMission(weekly);

    ASSERT_TRUE(prefs.Save(record));
    auto loaded = LoadFresh();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(StoredForm(*loaded), StoredForm(record));
    ASSERT_NE(loaded->DailyMission(), nullptr);
    ASSERT_NE(loaded->WeeklyMission(), nullptr);
    EXPECT_EQ(loaded->DailyMission()->RewardXmlString(), "<Reward />");
    EXPECT_TRUE(loaded->WeeklyMission()->RewardClaimed());
    EXPECT_EQ(loaded->GetUpgradeLevelForCharacter(AlienFormType::JARN), UpgradeLevel::LEVEL_SIX);
    EXPECT_EQ(loaded->GetUpgradeLevelForCharacter(AlienFormType::CRYSTAK), UpgradeLevel::LEVEL_TWO);
    // Filter ten is unlocked and twelve is not. The 0 stored for twelve has to win over the
    // fallback to the 1 stored for ten.
    EXPECT_FALSE(loaded->GetIsFilterUnlocked(SelfieModeFilters::FILTER_TWELVE));
}

TEST_F(SaveToPlayerPrefsTest, DefaultRecordWritesTheKeyScheme) {
    SaveData record;
    ASSERT_TRUE(prefs.Save(record));
    // Save flushed the store: its file holds every key.
    std::string text, error;
    ASSERT_EQ(engine::Files::ReadAllText(world.DataFolder() / "prefs.json", text, error),
              engine::ReadResult::Ok)
        << error;
    // Both sides are parsed before they are compared, so spaces and line breaks in the file do not
    // matter, while a missing, extra or changed key does.
    engine::Json stored, expected;
    ASSERT_TRUE(engine::TryParseJson(text, stored, error)) << error;
    ASSERT_TRUE(engine::TryParseJson(kDefaultStore, expected, error)) << error;
    // The record has no level entries, yet three keys with value 0 are expected for each level of
    // the collection: Save goes by the collection, not by what the record holds.
    EXPECT_EQ(stored, expected);
    // 6 level keys, 22 for eleven characters (unlocked and upgrade level), 20 heads, 30 filters,
    // 10 for five boosters (used and purchased) and 7 single values make 95. A default record has
    // no missions, so neither mission key is counted. A new saved character, head, filter or
    // booster changes both this number and kDefaultStore.
    EXPECT_EQ(stored.size(), 95u);
}

TEST_F(SaveToPlayerPrefsTest, SavedStoreOutlivesTheProcess) {
    SaveData record;
    record.SetNumPrismexTokens(77);
    ASSERT_TRUE(prefs.Save(record));
    Prefs::ResetForTests();  // as if the app were killed now
    // The reset dropped what Prefs held in memory, so the 77 can come only from the file that Save
    // flushed.
    EXPECT_EQ(LoadFresh()->NumPrismexTokens(), 77);
}

// Each pair of keys gets opposite values: 3 against 0 for the upgrade levels, unlocked against
// locked for the filters. If Save put a pair under one key, the later write would replace the
// earlier one and one of the raw reads would fail.
TEST_F(SaveToPlayerPrefsTest, CrystakAndFilterTwelveKeepValuesOfTheirOwn) {
    SaveData record;
    record.SetUpgradeLevelForCharacter(AlienFormType::CRYSTAK, UpgradeLevel::LEVEL_THREE);
    record.SetUpgradeLevelForCharacter(AlienFormType::JARN, UpgradeLevel::LEVEL_ZERO);
    record.SetIsFilterUnlocked(SelfieModeFilters::FILTER_TWELVE, true);
    record.SetIsFilterUnlocked(SelfieModeFilters::FILTER_TEN, false);
    ASSERT_TRUE(prefs.Save(record));
    // The default of -1 tells an absent key from a stored 0.
    EXPECT_EQ(Prefs::GetInt("CRYSTAK_UPGRADE_LEVEL", -1), 3);
    EXPECT_EQ(Prefs::GetInt("JARN_UPGRADE_LEVEL", -1), 0);
    EXPECT_EQ(Prefs::GetInt("FILTER_TWELVE_IS_UNLOCKED", -1), 1);
    EXPECT_EQ(Prefs::GetInt("FILTER_TEN_IS_UNLOCKED", -1), 0);

    auto loaded = LoadFresh();
    EXPECT_EQ(loaded->GetUpgradeLevelForCharacter(AlienFormType::CRYSTAK), UpgradeLevel::LEVEL_THREE);
    EXPECT_EQ(loaded->GetUpgradeLevelForCharacter(AlienFormType::JARN), UpgradeLevel::LEVEL_ZERO);
    EXPECT_TRUE(loaded->GetIsFilterUnlocked(SelfieModeFilters::FILTER_TWELVE));
    EXPECT_FALSE(loaded->GetIsFilterUnlocked(SelfieModeFilters::FILTER_TEN));
}

// Sets just the keys of Jarn and filter ten. With no key of its own, Crystak takes the 3 from Jarn
// and filter twelve takes the 1 from filter ten. The fallback applies while the own key is absent;
// once a save has written it, the stored value counts, even if it is 0.
TEST_F(SaveToPlayerPrefsTest, OlderStoresWithSharedKeysLoadAsBefore) {
    // Written before Crystak and filter twelve had keys of their own.
    Prefs::SetInt("JARN_UPGRADE_LEVEL", 3);
    Prefs::SetInt("FILTER_TEN_IS_UNLOCKED", 1);
    auto loaded = LoadFresh();
    EXPECT_EQ(loaded->GetUpgradeLevelForCharacter(AlienFormType::JARN), UpgradeLevel::LEVEL_THREE);
    EXPECT_EQ(loaded->GetUpgradeLevelForCharacter(AlienFormType::CRYSTAK), UpgradeLevel::LEVEL_THREE);
    EXPECT_TRUE(loaded->GetIsFilterUnlocked(SelfieModeFilters::FILTER_TEN));
    EXPECT_TRUE(loaded->GetIsFilterUnlocked(SelfieModeFilters::FILTER_TWELVE));
    // Other forms and filters do not fall back.
    EXPECT_EQ(loaded->GetUpgradeLevelForCharacter(AlienFormType::BOULDRON), UpgradeLevel::LEVEL_ZERO);
    EXPECT_FALSE(loaded->GetIsFilterUnlocked(SelfieModeFilters::FILTER_ELEVEN));
}

TEST_F(SaveToPlayerPrefsTest, EmptyStoreLoadsTheDefaultRecord) {
    auto loaded = LoadFresh();
    ASSERT_NE(loaded, nullptr);
    SaveData fresh;
    EXPECT_EQ(StoredForm(*loaded), StoredForm(fresh));
    // A mission without a stored text stays null, unlike one whose text is present but cannot be
    // read.
    EXPECT_EQ(loaded->DailyMission(), nullptr);
    // The collection lists two levels, but a level without stored keys gets no entry in the
    // record.
    EXPECT_EQ(loaded->LevelProgress().Size(), 0u);
}

// Load does not treat all numbers alike: some are taken as they stand, others pass through setters
// that limit their range. The odd values below show which rule applies to which key.
TEST_F(SaveToPlayerPrefsTest, LoadTakesStoredValuesAsThePartSays) {
    Prefs::SetString("SAVE_VERSION", "0.1.0");  // never read: no head migration
    Prefs::SetInt("BOULDRON_IS_UNLOCKED", 1);
    Prefs::SetInt("NUM_PRISMEX_TOKENS", -5);  // taken without clamping
    Prefs::SetInt("NUM_SPEED_BOOSTERS_PURCHASED", -2);
    Prefs::SetInt("NUM_DAILY_MISSIONS_COMPLETED", 12);
    Prefs::SetInt("LAST_DAY_PLAYED", 400);  // through the clamping setters
    Prefs::SetInt("LAST_WEEK_PLAYED", -1);
    Prefs::SetInt("HAS_USED_ENERGY_BOOSTER", 5);  // any non-zero value is true
    auto loaded = LoadFresh();
    EXPECT_EQ(loaded->SaveVersion(), "0.2.0");
    EXPECT_TRUE(loaded->GetIsCharacterUnlocked(AlienFormType::BOULDRON));
    // The stored unlock for the character does not carry over to its head. The head has no key
    // here, so it keeps its locked default.
    EXPECT_FALSE(loaded->GetIsHeadUnlocked(SelfieModeHeads::BOULDRON));
    EXPECT_EQ(loaded->NumPrismexTokens(), -5);
    EXPECT_EQ(loaded->GetNumPurchasedBoostersOfType(BoosterType::SPEED), -2);
    EXPECT_EQ(loaded->GetNumDailyMissionsCompleted(), 12);
    // 400 is brought down to 366, the highest day number of a leap year, and week -1 is raised to
    // 0, whereas the token and booster counts above keep their negative values.
    EXPECT_EQ(loaded->LastDayPlayed(), 366);
    EXPECT_EQ(loaded->LastWeekPlayed(), 0);
    EXPECT_TRUE(loaded->GetHasUsedBooster(BoosterType::ENERGY));
}

// A null mission means that there is nothing to write, not that the key should be deleted. The
// daily text therefore survives the save, and the next Load returns that mission although the
// saved record had none. The weekly key did not exist before, and Save does not create it.
TEST_F(SaveToPlayerPrefsTest, RecordWithoutMissionLeavesTheStoredMissionText) {
    const std::string earlier = R"({"m_conditionXmlString":"","m_goalXmlString":"<Goal />",)"
                                R"("m_rewardXmlString":"","m_rewardClaimed":false})";
    Prefs::SetString("DAILY_MISSION", earlier);
    SaveData record;
    ASSERT_TRUE(prefs.Save(record));
    EXPECT_EQ(Prefs::GetString("DAILY_MISSION"), earlier);
    EXPECT_FALSE(Prefs::HasKey("WEEKLY_MISSION"));
    auto loaded = LoadFresh();
    ASSERT_NE(loaded->DailyMission(), nullptr);
    EXPECT_EQ(loaded->DailyMission()->GoalXmlString(), "<Goal />");
}

// A bad mission text costs no more than the mission itself: the record still gets a mission
// object, an empty one, and the 640 tokens load as usual.
TEST_F(SaveToPlayerPrefsTest, UnreadableMissionTextGivesAnEmptyMissionAndTheRestLoads) {
    Prefs::SetString("WEEKLY_MISSION", "<not json>");
    Prefs::SetInt("NUM_PRISMEX_TOKENS", 640);
    auto loaded = LoadFresh();
    ASSERT_NE(loaded->WeeklyMission(), nullptr);
    EXPECT_EQ(loaded->WeeklyMission()->ConditionXmlString(), "");
    EXPECT_FALSE(loaded->WeeklyMission()->HasCondition());
    EXPECT_EQ(loaded->NumPrismexTokens(), 640);
}

// The collection decides in both directions. "3 - 4" is in the record but not in the collection,
// so Save skips it; "4 - 2" has a key in the store, but Load does not look for it.
TEST_F(SaveToPlayerPrefsTest, LevelsOutsideTheCollectionAreNeitherWrittenNorRead) {
    SaveData record;
    record.SetIsLevelUnlocked("3 - 4", true);
    ASSERT_TRUE(prefs.Save(record));
    EXPECT_FALSE(Prefs::HasKey("3 - 4_IS_LEVEL_UNLOCKED"));

    Prefs::SetInt("4 - 2_IS_LEVEL_UNLOCKED", 1);
    // Replaces the 0 that the Save above wrote for this level, which shows that the same Load
    // still reads levels of the collection.
    Prefs::SetInt("2 - B_LEVEL_RATING", 2);
    auto loaded = LoadFresh();
    EXPECT_EQ(loaded->LevelProgress().Find("4 - 2"), nullptr);
    EXPECT_EQ(loaded->GetLevelRating("2 - B"), LevelRating::TWO_STARS);
}

// A null collection does not make Save fail. The level entry is left out and one warning is
// logged, while the other values, such as the default 100 tokens, are written.
TEST_F(SaveToPlayerPrefsTest, WithoutACollectionLevelsAreSkippedWithAWarning) {
    prefs.m_allLevels = nullptr;
    SaveData record;
    record.SetIsLevelUnlocked("1 - 1", true);
    ASSERT_TRUE(prefs.Save(record));
    EXPECT_FALSE(Prefs::HasKey("1 - 1_IS_LEVEL_UNLOCKED"));
    EXPECT_EQ(Prefs::GetInt("NUM_PRISMEX_TOKENS"), 100);
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
