/*
 * Runs SaveToDisk against real files in the data folder of a TestWorld: a record goes out through
 * Save, comes back through Load, and the two are compared by their JSON text. The failure cases
 * put broken text, a directory or a missing folder in the way and check the return value, the
 * record handed back and the log lines. When Load finds no usable file it returns false but still
 * fills the slot with a default record, so the tests look at both. The interrupt switch and the
 * data path are shared by the whole process, so a test that changes them has to put them back.
 */
#include "core/save/save_to_disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/json_record.h"
#include "engine/testing/test_world.h"

namespace {

using namespace Zorbel::Save;
using Zorbel::Gameplay::AlienFormType;
using Zorbel::Levels::LevelRating;
using Zorbel::SelfieMode::SelfieModeFilters;
using Zorbel::SelfieMode::SelfieModeHeads;
using Zorbel::Upgrades::BoosterType;

// The text serves as the equality key for whole records, so a different entry order in a map
// counts as a difference too. A failed conversion is recorded with its error and the test goes on.
std::string StoredForm(SaveData& data) {
    std::string text, error;
    EXPECT_TRUE(engine::TryToJson(data, text, error)) << error;
    return text;
}

// Built from a new record on each call, so the comparisons follow the defaults when those change.
std::string DefaultStoredForm() {
    SaveData fresh;
    return StoredForm(fresh);
}

class SaveToDiskTest : public ::testing::Test {
  protected:
    // A failed ASSERT leaves a test body early, so the switch is cleared here as well; left on, it
    // would make saves in later tests fail.
    void TearDown() override { engine::Files::SetInterruptBeforeRenameForTests(false); }

    std::filesystem::path SavePath() const { return world.DataFolder() / "Save.json"; }
    // A failed ASSERT returns from this helper only, so the calling test carries on after it.
    void WriteSaveFile(const std::string& text) {
        std::string error;
        ASSERT_TRUE(engine::Files::WriteAllText(SavePath(), text, error)) << error;
    }
    std::string ReadFile(const std::filesystem::path& path) {
        std::string text;
        EXPECT_EQ(engine::Files::ReadAllText(path, text), engine::ReadResult::Ok) << path;
        return text;
    }

    // Has to stand before disk: members are initialised in order of declaration, and disk refers
    // to a component created in this world.
    engine::testing::TestWorld world;
    SaveToDisk& disk = world.CreateObject("saver").AddComponent<SaveToDisk>();
};

TEST_F(SaveToDiskTest, SavedRecordLoadsBackEqual) {
    SaveData record;
    // The values set here differ from the defaults, so a member lost on the way to disk or back
    // would change the compared text.
    record.SetNumPrismexTokens(1234);
    record.SetLastDayPlayed(200);
    record.SetLastWeekPlayed(28);
    record.SetHasCompletedLevelOverviewTutorial(true);
    record.SetNumPurchasedBoostersOfType(BoosterType::SPEED, 7);
    record.SetHasUsedBooster(BoosterType::ENERGY, true);
    record.SetIsCharacterUnlocked(AlienFormType::BOULDRON, true);
    record.SetUpgradeLevelForCharacter(AlienFormType::CRYSTAK, UpgradeLevel::LEVEL_THREE);
    record.SetIsFilterUnlocked(SelfieModeFilters::FILTER_TWELVE, true);
    record.SetIsHeadUnlocked(SelfieModeHeads::CLASSIC_MECHLUX, true);
    record.SetIsLevelUnlocked("3 - 6", true);
    record.SetLevelRating("1 - B", LevelRating::TWO_STARS);
    auto daily = std::make_shared<XmlMission>();
    daily->SetGoalXmlString("<Goal />");
    daily->SetRewardClaimed(true);
    record.SetDailyMission(daily);

    ASSERT_TRUE(disk.Save(record));
    const std::string saved = StoredForm(record);
    EXPECT_EQ(ReadFile(SavePath()), saved);  // compact, no byte-order mark

    std::shared_ptr<SaveData> loaded;
    ASSERT_TRUE(disk.Load(loaded));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(StoredForm(*loaded), saved);  // every member, maps in the same entry order
    EXPECT_EQ(loaded->SaveVersion(), "0.2.0");
    EXPECT_EQ(loaded->NumPrismexTokens(), 1234);
    ASSERT_NE(loaded->DailyMission(), nullptr);
    EXPECT_TRUE(loaded->DailyMission()->RewardClaimed());
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

TEST_F(SaveToDiskTest, FirstStartLoadsTheDefaultRecordSilently) {
    auto previous = std::make_shared<SaveData>();
    previous->SetNumPrismexTokens(9);
    std::shared_ptr<SaveData> slot = previous;
    EXPECT_FALSE(disk.Load(slot));
    ASSERT_NE(slot, nullptr);
    // Load has to point the slot at a new object instead of returning the one it was given.
    EXPECT_NE(slot, previous);
    EXPECT_EQ(StoredForm(*slot), DefaultStoredForm());
    // Having no file yet is the normal state of a first start, so the false result comes without a
    // log line.
    EXPECT_TRUE(world.Logs().Entries().empty());
}

TEST_F(SaveToDiskTest, UnparsableFileIsKeptAsideAndGivesTheDefaultRecord) {
    // Plain words, an empty file, valid JSON with a member of the wrong type, and an object cut
    // off after its first member. The last one still shows 500 tokens, yet the default record has
    // to come back, so nothing is taken from a text that fails partway.
    const char* const texts[] = {"this is not JSON", "", R"({"m_numPrismexTokens":"many"})",
                                 R"({"m_numPrismexTokens":500,)"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        WriteSaveFile(text);
        // A new capture for each text keeps the expected count at two instead of adding up over
        // the loop.
        engine::LogCapture logs;
        std::shared_ptr<SaveData> slot;
        EXPECT_FALSE(disk.Load(slot));
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(StoredForm(*slot), DefaultStoredForm());
        const auto entries = logs.Entries();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0], (engine::LogEntry{engine::LogLevel::Error, "Failed to parse JSON!"}));
        EXPECT_EQ(entries[1].level, engine::LogLevel::Error);
        EXPECT_FALSE(entries[1].text.empty());
        // The copy has to hold the text of this round, so a copy left by the round before must be
        // replaced.
        EXPECT_EQ(ReadFile(world.DataFolder() / "Save.json.bad"), text);
        EXPECT_EQ(ReadFile(SavePath()), text);  // the load itself changes nothing on disk
    }
}

TEST_F(SaveToDiskTest, UnreadableFileLogsTwoLinesAndGivesTheDefaultRecord) {
    // A directory with the name of the save file exists but cannot be read as a file, which brings
    // about a read error rather than the silent case of a missing file.
    std::filesystem::create_directory(SavePath());
    std::shared_ptr<SaveData> slot;
    EXPECT_FALSE(disk.Load(slot));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(StoredForm(*slot), DefaultStoredForm());
    const auto entries = world.Logs().Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (engine::LogEntry{engine::LogLevel::Error, "Failed to read JSON!"}));
    EXPECT_NE(entries[1].text.find("Save.json"), std::string::npos) << entries[1].text;
}

TEST_F(SaveToDiskTest, InterruptedSaveLeavesThePreviousOneLoadable) {
    SaveData first;
    first.SetNumPrismexTokens(500);
    ASSERT_TRUE(disk.Save(first));

    // While the switch is on, the write fails before the rename that would put the new file in
    // place, so Save.json keeps the 500 tokens of the first save and not the 7 of the second.
    engine::Files::SetInterruptBeforeRenameForTests(true);
    SaveData second;
    second.SetNumPrismexTokens(7);
    EXPECT_FALSE(disk.Save(second));
    engine::Files::SetInterruptBeforeRenameForTests(false);
    const auto entries = world.Logs().Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (engine::LogEntry{engine::LogLevel::Error, "Failed to write JSON!"}));

    std::shared_ptr<SaveData> loaded;
    ASSERT_TRUE(disk.Load(loaded));
    EXPECT_EQ(loaded->NumPrismexTokens(), 500);
}

TEST_F(SaveToDiskTest, SaveIntoAMissingFolderFails) {
    // Nothing creates this folder, and Save reports the failure instead of making the folder
    // itself.
    engine::Files::SetPersistentDataPath(world.DataFolder() / "gone");
    SaveData record;
    EXPECT_FALSE(disk.Save(record));
    const auto entries = world.Logs().Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "Failed to write JSON!");
    EXPECT_FALSE(entries[1].text.empty());
    engine::Files::SetPersistentDataPath(world.DataFolder());
}

TEST_F(SaveToDiskTest, ValidatesThatARecordIsPresent) {
    // An untouched default record is enough to pass, while null has to give a plain false.
    EXPECT_TRUE(disk.TryValidateData(std::make_shared<SaveData>()));
    EXPECT_FALSE(disk.TryValidateData(nullptr));
}

}  // namespace
