/*
 * Fixes the JSON form of the save record and the rules of its setters, getters and builder. Maps
 * are stored as two parallel lists, one of keys and one of values, and keep their insertion order
 * through writing and reading. Setters for tokens, dates, boosters and unlocks raise the change
 * event even for an equal value, while those for levels and missions raise none. Reading also
 * brings records of an older version up to date. Default records take their day and week from the
 * world's clock, so expected values rest on the date pinned there.
 */
#include "core/save/save_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>

#include "core/globals.h"
#include "engine/io/json_record.h"
#include "engine/testing/test_world.h"

namespace {

using namespace Zorbel::Save;
using Zorbel::Gameplay::AlienFormType;
using Zorbel::SelfieMode::SelfieModeFilters;
using Zorbel::SelfieMode::SelfieModeHeads;
using Zorbel::Upgrades::BoosterType;

class SaveDataTest : public ::testing::Test {
  protected:
    // The world member already exists at this point, so a record created from here on gets its day
    // and week from the pinned clock.
    void SetUp() override { Globals::ResetForTests(); }
    void TearDown() override { Globals::ResetForTests(); }

    // Counts the record's change events.
    struct Counter : engine::Lifetime {
        int count = 0;
        // Counts events without looking at the record, so repeated and unchanged values show up as
        // well.
        void On(SaveData&) { ++count; }
    };

    engine::testing::TestWorld world;  // pins the wall clock to 2026-01-05 (day 5, week 0)
};

// The text matches down to field order and the absence of spaces. Key lists are in insertion
// order, not sorted, and pair with the value list by position: for the characters, true stands at
// positions 0, 3 and 5, whose keys are forms 0, 1 and 2. Reordering the code that fills a default
// map would change this text.
const char* const kDefaultRecord =
    R"({"m_saveVersion":"0.2.0","m_numPrismexTokens":100,"m_lastDayPlayed":5,"m_lastWeekPlayed":0,)"
    R"("m_dailyMission":{"m_conditionXmlString":"","m_goalXmlString":"","m_rewardXmlString":"","m_rewardClaimed":false},)"
    R"("m_weeklyMission":{"m_conditionXmlString":"","m_goalXmlString":"","m_rewardXmlString":"","m_rewardClaimed":false},)"
    R"("m_numWeeklyMissionsCompleted":0,"m_numDailyMissionsCompleted":0,"m_hasCompletedLevelOverviewTutorial":false,)"
    R"("m_levelProgressKeys":[],"m_levelProgressValues":[],"m_purchasedBoostersKeys":[0,1,3,2,4],)"
    R"("m_purchasedBoostersValues":[0,0,0,0,0],"m_alienFormToCharacterUnlockedKeys":[0,4,5,1,6,2,7,8,3,9,10],)"
    R"("m_alienFormToCharacterUnlockedValues":[true,false,false,true,false,true,false,false,false,false,false],)"
    R"("m_characterUpgradesKeys":[0,4,5,1,6,2,7,8,3,9,10],"m_characterUpgradesValues":[0,0,0,0,0,0,0,0,0,0,0],)"
    R"("m_unlockedSelfieModeFiltersKeys":[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29],)"
    R"("m_unlockedSelfieModeFiltersValues":[false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false],)"
    R"("m_unlockedSelfieModeHeadsKeys":[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,17,16,18,19],)"
    R"("m_unlockedSelfieModeHeadsValues":[false,true,true,false,true,false,false,true,false,false,false,false,true,false,true,false,false,false,false,false],)"
    R"("m_hasUsedBoosterKeys":[4,0,1,3,2],"m_hasUsedBoosterValues":[false,false,false,false,false]})";

// Comparing raw text and not parsed values catches a changed field order or number format that a
// reader would accept silently.
TEST_F(SaveDataTest, DefaultRecordIsWrittenByteForByte) {
    std::string text, error;
    ASSERT_TRUE(engine::TryToJson(Globals::SaveData(), text, error)) << error;
    EXPECT_EQ(text, kDefaultRecord);
}

TEST_F(SaveDataTest, DefaultDayAndWeekComeFromTheUtcClock) {
    using namespace std::chrono;
    // 2026 has 365 days, so this is day 365 with 52 full weeks before it. The late hour matters: a
    // clock moved to a zone ahead of UTC would already show day 1 of the next year.
    world.SetUtcNow(sys_days{year{2026} / December / day{31}} + hours{23});
    // Created after the clock is moved, because the day and week are taken when a record is
    // constructed.
    SaveData late;
    EXPECT_EQ(late.LastDayPlayed(), 365);
    EXPECT_EQ(late.LastWeekPlayed(), 52);
}

TEST_F(SaveDataTest, DefaultRecordReadsBackEqualWithTheSameMapOrder) {
    std::string text, error;
    SaveData original;
    ASSERT_TRUE(engine::TryToJson(original, text, error));
    SaveData read;
    // Makes the target differ from the stored record, so finding 100 afterwards proves that
    // reading replaced the value.
    read.SetNumPrismexTokens(7);
    ASSERT_TRUE(engine::TryFromJson(text, read, error)) << error;
    EXPECT_EQ(read.NumPrismexTokens(), 100);
    EXPECT_EQ(read.UnlockedHeads(), original.UnlockedHeads());
    EXPECT_EQ(read.UnlockedCharacters(), original.UnlockedCharacters());
    EXPECT_EQ(read.PurchasedBoosters(), original.PurchasedBoosters());
    EXPECT_EQ(read.HasUsedBoosters(), original.HasUsedBoosters());
    ASSERT_NE(read.DailyMission(), nullptr);  // stored as an empty object, read back present
    EXPECT_TRUE(read.DailyMission()->ConditionXmlString().empty());
    std::string again;
    ASSERT_TRUE(engine::TryToJson(read, again, error));
    // Writing the record that was read must give the same text again, which also proves that the
    // maps kept their order.
    EXPECT_EQ(again, text);
}

// Covers the limits of the setters: tokens and boosters stop at 0, days stay within 1 to 366 and
// weeks within 0 to 52.
TEST_F(SaveDataTest, SettersClampAndRaiseTheEventAlsoForUnchangedValues) {
    struct Case {
        const char* name;
        // Plain function pointers are enough, since the lambdas in the table capture nothing.
        void (*apply)(SaveData&);
        int (*read)(const SaveData&);
        int expected;
    };
    const Case cases[] = {
        {"tokens -5", [](SaveData& d) { d.SetNumPrismexTokens(-5); },
         [](const SaveData& d) { return d.NumPrismexTokens(); }, 0},
        {"tokens 100 again", [](SaveData& d) { d.SetNumPrismexTokens(100); },
         [](const SaveData& d) { return d.NumPrismexTokens(); }, 100},
        {"day 400", [](SaveData& d) { d.SetLastDayPlayed(400); },
         [](const SaveData& d) { return d.LastDayPlayed(); }, 366},
        {"day 0", [](SaveData& d) { d.SetLastDayPlayed(0); },
         [](const SaveData& d) { return d.LastDayPlayed(); }, 1},
        {"week 60", [](SaveData& d) { d.SetLastWeekPlayed(60); },
         [](const SaveData& d) { return d.LastWeekPlayed(); }, 52},
        {"week -1", [](SaveData& d) { d.SetLastWeekPlayed(-1); },
         [](const SaveData& d) { return d.LastWeekPlayed(); }, 0},
        {"boosters -3", [](SaveData& d) { d.SetNumPurchasedBoostersOfType(BoosterType::SPEED, -3); },
         [](const SaveData& d) { return d.GetNumPurchasedBoostersOfType(BoosterType::SPEED); }, 0},
    };
    for (const Case& c : cases) {
        // A new record and counter for each row keep the expected count at 1. The row that sets
        // 100 tokens writes the default value again and still has to raise its event.
        SaveData data;
        Counter counter;
        data.OnSaveDataModified().AddListener(&counter, &Counter::On);
        c.apply(data);
        EXPECT_EQ(c.read(data), c.expected) << c.name;
        EXPECT_EQ(counter.count, 1) << c.name;
    }
}

// Asking about an unknown level is not free of side effects: the getter adds a locked entry for
// it, which would then be saved along with the others.
TEST_F(SaveDataTest, PerLevelGettersCreateLockedEntriesWithoutEvents) {
    SaveData data;
    Counter counter;
    data.OnSaveDataModified().AddListener(&counter, &Counter::On);
    EXPECT_FALSE(data.GetIsLevelUnlocked("2 - B"));
    ASSERT_NE(data.LevelProgress().Find("2 - B"), nullptr);
    EXPECT_FALSE(data.LevelProgress().Find("2 - B")->IsUnlocked());
    data.UnlockLevel("1 - 1");
    data.SetLevelRating("1 - 1", Zorbel::Levels::LevelRating::TWO_STARS);
    data.SetDailyMission(std::make_shared<XmlMission>());
    data.IncrementNumDailyMissionsCompleted();
    EXPECT_EQ(counter.count, 0);
    // One entry came from the getter for "2 - B" and one from unlocking "1 - 1"; the rating went
    // into the existing second entry.
    EXPECT_EQ(data.LevelProgress().Size(), 2u);
    data.SetIsHeadUnlocked(SelfieModeHeads::ZIPRA, true);
    data.SetIsHeadUnlocked(SelfieModeHeads::ZIPRA, true);
    // The second call sets the same value again and is reported all the same, so two calls give
    // two events.
    EXPECT_EQ(counter.count, 2);
}

TEST_F(SaveDataTest, NextLockedFilterAndHeadWalkInAscendingOrder) {
    SaveData data;
    SelfieModeFilters filter{};
    // The result arrives through the argument, and the return value tells whether a locked filter
    // was found at all.
    EXPECT_TRUE(data.GetNextLockedFilter(filter));
    EXPECT_EQ(filter, SelfieModeFilters::FILTER_ONE);
    for (auto f : Globals::SelfieModeFilters()) data.SetIsFilterUnlocked(f, true);
    // Set to something other than the first filter, so the check below shows that the argument is
    // overwritten even when nothing is locked. Callers must look at the return value before using
    // it.
    filter = SelfieModeFilters::FILTER_TEN;
    EXPECT_FALSE(data.GetNextLockedFilter(filter));
    EXPECT_EQ(filter, SelfieModeFilters::FILTER_ONE);
    EXPECT_TRUE(data.AreAllFiltersUnlocked());
    SelfieModeHeads head{};
    EXPECT_TRUE(data.GetNextLockedHead(head));
    // The search goes by value and not by map order; the lowest head is still locked in a default
    // record, so it comes first.
    EXPECT_EQ(head, SelfieModeHeads::BOULDRON);
    EXPECT_EQ(
        data.GetAllUnlockedCharacters(),
        (std::vector<AlienFormType>{AlienFormType::JARN, AlienFormType::QUADFIST, AlienFormType::PYRANT}));
}

TEST_F(SaveDataTest, Version010RecordMigratesHeadsOfUnlockedForms) {
    // Forms BOULDRON (4) and VOLTAGON (8) unlocked, every head locked.
    const std::string stored =
        R"({"m_saveVersion":"0.1.0","m_alienFormToCharacterUnlockedKeys":[0,4,8],)"
        R"("m_alienFormToCharacterUnlockedValues":[true,true,true],)"
        R"("m_unlockedSelfieModeHeadsKeys":[0,1,2,3],"m_unlockedSelfieModeHeadsValues":[false,false,false,false]})";
    SaveData data;
    std::string error;
    ASSERT_TRUE(engine::TryFromJson(stored, data, error)) << error;
    // The version moves up with the migration, so a migrated record that is saved and read again
    // is treated as current.
    EXPECT_EQ(data.SaveVersion(), "0.2.0");
    std::vector<int> unlocked;
    for (const auto& [head, on] : data.UnlockedHeads())
        if (on) unlocked.push_back(static_cast<int>(head));
    // The map yields heads in insertion order, so they are sorted before the comparison.
    std::sort(unlocked.begin(), unlocked.end());
    // Six of these, 1, 2, 4, 7, 12 and 14, are the heads a default record has unlocked; 0, 6, 10
    // and 17 come on top. The stored lists ended at head 3, so the migration also has to add
    // entries and not just turn on flags.
    EXPECT_EQ(unlocked, (std::vector<int>{0, 1, 2, 4, 6, 7, 10, 12, 14, 17}));
}

// A record already at 0.2.0 passes through without the migration, so its heads keep the flags they
// were stored with.
TEST_F(SaveDataTest, Version020RecordReadsBackUnchanged) {
    SaveData data;
    std::string error;
    ASSERT_TRUE(engine::TryFromJson(kDefaultRecord, data, error)) << error;
    SaveData fresh;
    EXPECT_EQ(data.UnlockedHeads(), fresh.UnlockedHeads());
}

// Keys 2 and 4 pair with 7 and 9, while key 0 has no value and is left out. The last check shows
// that a booster without an entry counts as 0.
TEST_F(SaveDataTest, ListsOfUnequalLengthGiveThePairsOfTheShorter) {
    SaveData data;
    std::string error;
    ASSERT_TRUE(engine::TryFromJson(
        R"({"m_purchasedBoostersKeys":[2,4,0],"m_purchasedBoostersValues":[7,9]})", data, error));
    EXPECT_EQ(data.PurchasedBoosters().Size(), 2u);
    EXPECT_EQ(data.GetNumPurchasedBoostersOfType(BoosterType::SPEED), 7);
    EXPECT_EQ(data.GetNumPurchasedBoostersOfType(BoosterType::CURRENCY), 9);
    EXPECT_EQ(data.GetNumPurchasedBoostersOfType(BoosterType::DAMAGE), 0);
}

// Key 1 comes first with false and again with true, so it keeps its place ahead of key 0 but ends
// as true, leaving two entries from three pairs.
TEST_F(SaveDataTest, DuplicateStoredKeysKeepTheFirstPositionAndTheLastValue) {
    SaveData data;
    std::string error;
    ASSERT_TRUE(engine::TryFromJson(
        R"({"m_hasUsedBoosterKeys":[1,0,1],"m_hasUsedBoosterValues":[false,false,true]})", data, error));
    ASSERT_EQ(data.HasUsedBoosters().Size(), 2u);
    EXPECT_EQ(data.HasUsedBoosters().begin()->first, BoosterType::DEFENSE);
    EXPECT_TRUE(data.GetHasUsedBooster(BoosterType::DEFENSE));
}

// Lists missing from the text leave empty maps, not the defaults. That is why JARN, unlocked in a
// default record, is locked here.
TEST_F(SaveDataTest, EmptyObjectGivesEmptyMaps) {
    SaveData data;
    std::string error;
    ASSERT_TRUE(engine::TryFromJson("{}", data, error));
    EXPECT_FALSE(data.GetIsCharacterUnlocked(AlienFormType::JARN));
    EXPECT_EQ(data.UnlockedHeads().Size(), 0u);
    EXPECT_EQ(data.SaveVersion(), "0.2.0");
}

// Signed overflow is undefined in C++, so adding past either limit has to stop at INT_MAX or
// INT_MIN.
TEST_F(SaveDataTest, CountersSaturateInsteadOfOverflowing) {
    EXPECT_EQ(SaturatingAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(SaturatingAdd(INT_MIN, -1), INT_MIN);
    // The builder puts the counter at its limit directly, and one more completed mission must
    // leave it there.
    auto data = SaveDataBuilder().NumDailyMissionsCompleted(INT_MAX).Finish();
    EXPECT_EQ(data->IncrementNumDailyMissionsCompleted(), INT_MAX);
}

TEST_F(SaveDataTest, BuilderStepsWriteDirectlyOrThroughTheSetters) {
    // The token step stores -20 as it is, while the day step turns 999 into 366. Code that uses
    // the builder gets no range check on tokens.
    auto data =
        SaveDataBuilder().NumPrismexTokens(-20).LastDayPlayed(999).IsLevelUnlocked("3 - 6", true).Finish();
    EXPECT_EQ(data->NumPrismexTokens(), -20);  // direct, not clamped
    EXPECT_EQ(data->LastDayPlayed(), 366);     // through the setter
    EXPECT_TRUE(data->GetIsLevelUnlocked("3 - 6"));
}

// Listeners belong to one record and do not move to its successor, so code that wants to follow
// the current record has to subscribe again after a replacement.
TEST_F(SaveDataTest, ReplacingTheRecordLeavesOldListenersOnTheOldRecord) {
    Counter counter;
    // This copy keeps the old record alive after Globals lets go of it, which the removal at the
    // end relies on.
    std::shared_ptr<SaveData> old = Globals::SaveDataPtr();
    old->OnSaveDataModified().AddListener(&counter, &Counter::On);
    Globals::SetSaveData(SaveDataBuilder().Finish());
    Globals::SaveData().SetNumPrismexTokens(5);
    // The new record raised its event for the 5 tokens, but the counter is registered with the old
    // one and hears nothing.
    EXPECT_EQ(counter.count, 0);
    old->OnSaveDataModified().RemoveListener(&counter, &Counter::On);  // still valid: held by `old`
}

}  // namespace
