/*
 * Exercises the Preferences store through its static calls: integers and strings are kept in
 * memory by key, loaded from one JSON file at the first access after a reset, and written back by
 * Save or by the end of the world. The fixture gives a test its own folder with a TestWorld on it;
 * Restart stands for a clean end of the app, and a bare ResetForTests for a sudden one.
 * Preferences and Files keep process-wide state, so order matters: the world must go before the
 * memory is forgotten, or unsaved changes go with it.
 */
#include "engine/io/preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/limits.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The app's persistent data folder, which outlives the worlds of one test (a test world removes
// its own folder when it goes).
class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id separates test programs that run at the same time, and the counter
        // separates the tests of one run: in process 812 the first test gets a folder ending in
        // 812-1, the second 812-2.
        static int serial = 0;
        folder = fs::temp_directory_path() /
                 ("zorbel-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        // An earlier process with the same id may have died before TearDown; its file would
        // otherwise turn up here as stored values.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Files::ResetForTests();
        Preferences::ResetForTests();
        StartWorld();
    }
    void TearDown() override {
        // The world saves unsaved changes as it goes, so it must go while the memory and the
        // folder still exist. The folder is removed last, after that save.
        world.reset();
        Preferences::ResetForTests();
        Files::ResetForTests();
        fs::remove_all(folder);
    }

    // A new world on the app's folder (set after the world, which may bring a folder of its own).
    void StartWorld() {
        // Both callers come here with world null. Otherwise the new world would be built before
        // the assignment destroyed the old one, and the two would overlap.
        world = std::make_unique<testing::TestWorld>();
        Files::SetPersistentDataPath(folder);
    }

    // Ends the app and starts it again: the world goes, the process memory is forgotten.
    void Restart() {
        world.reset();
        Preferences::ResetForTests();
        StartWorld();
    }

    fs::path file() const { return folder / Preferences::kFileName; }

    fs::path folder;
    std::unique_ptr<testing::TestWorld> world;
};

// The folder is still empty, so these reads also cover a first run without a file. A default given
// by the caller wins over the built-in 0 and empty string.
TEST_F(PreferencesTest, AbsentKeysGiveTheDefaults) {
    EXPECT_FALSE(Preferences::HasKey("AgreementAccepted"));
    EXPECT_EQ(Preferences::GetInt("AgreementAccepted"), 0);
    EXPECT_EQ(Preferences::GetInt("AgreementAccepted", 7), 7);
    EXPECT_EQ(Preferences::GetString("TermsHTML"), "");
    EXPECT_EQ(Preferences::GetString("TermsHTML", "built-in"), "built-in");
}

TEST_F(PreferencesTest, IntegersAndStringsAreSeparateKinds) {
    Preferences::SetInt("MUSIC_ENABLED", 1);
    Preferences::SetString("DAILY_MISSION", "5");
    EXPECT_TRUE(Preferences::HasKey("MUSIC_ENABLED"));
    EXPECT_TRUE(Preferences::HasKey("DAILY_MISSION"));
    EXPECT_EQ(Preferences::GetInt("MUSIC_ENABLED"), 1);
    EXPECT_EQ(Preferences::GetString("DAILY_MISSION"), "5");
    // The wrong kind reads as the default, not as a conversion.
    EXPECT_EQ(Preferences::GetInt("DAILY_MISSION", -1), -1);
    EXPECT_EQ(Preferences::GetString("MUSIC_ENABLED", "none"), "none");

    // Setting the other kind replaces the value.
    Preferences::SetInt("DAILY_MISSION", 3);
    EXPECT_EQ(Preferences::GetInt("DAILY_MISSION"), 3);
    EXPECT_EQ(Preferences::GetString("DAILY_MISSION", "none"), "none");
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllRemoveValues) {
    Preferences::SetInt("timespent", 12);
    Preferences::SetInt("timesplayed", 3);
    Preferences::SetString("PrivacyHTML", "<p>");
    Preferences::DeleteKey("timespent");
    // Deleting a key that was not set is harmless: the neighbouring value is still there below.
    Preferences::DeleteKey("never-set");
    EXPECT_FALSE(Preferences::HasKey("timespent"));
    EXPECT_EQ(Preferences::GetInt("timesplayed"), 3);

    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("timesplayed"));
    EXPECT_FALSE(Preferences::HasKey("PrivacyHTML"));
    ASSERT_TRUE(Preferences::Save());
    Restart();
    EXPECT_FALSE(Preferences::HasKey("timesplayed"));
}

TEST_F(PreferencesTest, SavedValuesPersistIntoTheNextWorld) {
    // The text mixes what JSON must escape (quotes, a backslash, a newline) with two-byte and
    // four-byte UTF-8 sequences, so equality after the restart checks escaping and encoding
    // together.
    const std::string html = "<p class=\"a\">Caf\xC3\xA9 \\ \xF0\x9F\x91\xBD</p>\n";
    Preferences::SetInt("AgreementAccepted", 1);
    // The smallest int, written as a subtraction because 2147483648 does not fit an int and would
    // make the literal a wider type.
    Preferences::SetInt("moneyspent", -2147483647 - 1);
    Preferences::SetString("TermsHTML", html);
    Preferences::SetString("", "empty key");
    ASSERT_TRUE(Preferences::Save());
    EXPECT_FALSE(Preferences::HasUnsavedChanges());

    Restart();
    EXPECT_EQ(Preferences::GetInt("AgreementAccepted"), 1);
    EXPECT_EQ(Preferences::GetInt("moneyspent"), -2147483647 - 1);
    EXPECT_EQ(Preferences::GetString("TermsHTML"), html);
    EXPECT_EQ(Preferences::GetString(""), "empty key");
}

TEST_F(PreferencesTest, TheWorldTeardownSavesUnsavedChanges) {
    Preferences::SetInt("SFX_ENABLED", 0);
    Preferences::SetString("PrivacyHTML", "cached");
    EXPECT_TRUE(Preferences::HasUnsavedChanges());
    // The set calls changed memory alone, so the values found after the restart must come from the
    // save at teardown.
    EXPECT_FALSE(fs::exists(file()));

    // Restart: the world goes first (it saves), and only then is the memory forgotten.
    Restart();
    EXPECT_TRUE(Preferences::HasKey("SFX_ENABLED"));
    EXPECT_EQ(Preferences::GetString("PrivacyHTML"), "cached");
}

TEST_F(PreferencesTest, ChangesReachTheDiskOnlyWhenSaved) {
    Preferences::SetInt("AR_ENABLED", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::SetInt("AR_ENABLED", 0);
    Preferences::SetInt("LAST_DAY_PLAYED", 40);
    // A crash now (memory forgotten, no teardown) loses only what was not saved.
    Preferences::ResetForTests();
    // The first read after the reset loads the file again, which gives the saved 1 and not the
    // later 0.
    EXPECT_EQ(Preferences::GetInt("AR_ENABLED"), 1);
    EXPECT_FALSE(Preferences::HasKey("LAST_DAY_PLAYED"));
}

TEST_F(PreferencesTest, TheFileIsOneJsonObjectOfNumbersAndStrings) {
    Preferences::SetInt("TermsUpdate", 1700000000);
    Preferences::SetString("GameName", "zorbel");
    ASSERT_TRUE(Preferences::Save());
    std::ifstream in(file(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The JSON parser skips a leading byte order mark, so the parse below would not notice one;
    // the raw bytes are checked first.
    ASSERT_FALSE(text.starts_with("\xEF\xBB\xBF"));
    const auto document = nlohmann::json::parse(text);
    // Objects compare by keys and values, so the order of the members in the file does not matter.
    EXPECT_EQ(document, nlohmann::json({{"GameName", "zorbel"}, {"TermsUpdate", 1700000000}}));
}

TEST_F(PreferencesTest, ASaveInterruptedBeforeTheRenameKeepsThePreviousStore) {
    Preferences::SetInt("NUM_PRISMEX_TOKENS", 120);
    ASSERT_TRUE(Preferences::Save());

    Preferences::SetInt("NUM_PRISMEX_TOKENS", 999);
    Preferences::SetString("WEEKLY_MISSION", "new");
    // With this switch on, a save gets as far as its side file and fails before the rename that
    // would put it in the store's place.
    Files::SetInterruptBeforeRenameForTests(true);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(world->Logs().Contains(LogLevel::Error, "Preferences not saved"));
    EXPECT_TRUE(Preferences::HasUnsavedChanges());
    bool sideFileLeft = false;
    // The side file lies next to the store, under the store's name plus ".tmp-" and a suffix.
    // Finding it proves that the save failed after creating it, not before.
    for (const auto& entry : fs::directory_iterator(folder))
        sideFileLeft |=
            entry.path().filename().string().starts_with(std::string(Preferences::kFileName) + ".tmp-");
    EXPECT_TRUE(sideFileLeft);

    // The process dies there; the next run reads the store of the last complete save.
    Files::SetInterruptBeforeRenameForTests(false);
    Preferences::ResetForTests();
    EXPECT_EQ(Preferences::GetInt("NUM_PRISMEX_TOKENS"), 120);
    EXPECT_FALSE(Preferences::HasKey("WEEKLY_MISSION"));
    EXPECT_EQ(world->Logs().Count(LogLevel::Error), 1u);  // the leftover side file is not an error
}

TEST_F(PreferencesTest, AFailedSaveIsRetriedByTheNextSave) {
    Preferences::SetInt("SAVE_VERSION", 2);
    Files::SetInterruptBeforeRenameForTests(true);
    EXPECT_FALSE(Preferences::Save());
    Files::SetInterruptBeforeRenameForTests(false);
    // Nothing is set between the two saves. The failed one must leave the change pending, or this
    // one would have nothing to write and the reload would not find the 2.
    EXPECT_TRUE(Preferences::Save());
    Preferences::ResetForTests();
    EXPECT_EQ(Preferences::GetInt("SAVE_VERSION"), 2);
}

TEST_F(PreferencesTest, AnUnusableFileStartsTheStoreEmptyAndIsReplacedAtTheNextSave) {
    // Two of these, the array and the bare string, are valid JSON; they are refused because the
    // top level must be an object.
    const char* const contents[] = {"not json", "[1,2]", "{\"a\":1", "\"text\"", ""};
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        {
            // Truncation drops the valid store saved by the previous round, and the inner block
            // closes the stream so that the bytes are written before the store loads.
            std::ofstream out(file(), std::ios::binary | std::ios::trunc);
            out << content;
        }
        Preferences::ResetForTests();
        // The capture must exist before HasKey, because that call loads the file and logs the
        // error.
        LogCapture logs;
        EXPECT_FALSE(Preferences::HasKey("a"));
        EXPECT_EQ(logs.Count(LogLevel::Error), 1u);

        Preferences::SetInt("a", 5);
        ASSERT_TRUE(Preferences::Save());
        Preferences::ResetForTests();
        EXPECT_EQ(Preferences::GetInt("a"), 5);
    }
}

TEST_F(PreferencesTest, EntriesOfOtherKindsAreDroppedAndTheRestKept) {
    {
        std::ofstream out(file(), std::ios::binary);
        // 4294967296 is 2^32, a whole number but too large for an int. It is dropped like the
        // wrong kinds instead of being cut down to 0.
        out << R"({"int":4,"text":"t","float":1.5,"bool":true,"null":null,"big":4294967296,"list":[1]})";
    }
    LogCapture logs;
    EXPECT_EQ(Preferences::GetInt("int"), 4);
    EXPECT_EQ(Preferences::GetString("text"), "t");
    for (const char* dropped : {"float", "bool", "null", "big", "list"}) {
        SCOPED_TRACE(dropped);
        EXPECT_FALSE(Preferences::HasKey(dropped));
        EXPECT_TRUE(logs.Contains(LogLevel::Warning, std::string("'") + dropped + "'"));
    }
}

TEST_F(PreferencesTest, TextThatIsNotUtf8StillSaves) {
    Preferences::SetString("PrivacyHTML", "caf\xE9");
    Preferences::SetInt("AgreementAccepted", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::ResetForTests();
    EXPECT_EQ(Preferences::GetInt("AgreementAccepted"), 1);
    // The lone byte E9 is not valid UTF-8 and comes back as EF BF BD, the replacement character
    // U+FFFD: a bad byte costs itself, not the save.
    EXPECT_EQ(Preferences::GetString("PrivacyHTML"), "caf\xEF\xBF\xBD");
}

// A store that its reader would refuse is never made: the set that would pass the limit is
// refused, and everything else still saves.
TEST_F(PreferencesTest, AStringThatFillsTheStoreExactlyIsSavedOneByteMoreIsRefused) {
    Preferences::SetInt("MUSIC_ENABLED", 1);
    // The store is written without spaces, so everything around the text takes 34 bytes, and fits
    // has kMaxJsonBytes - 34 letters.
    const std::size_t frame = std::string(R"({"MUSIC_ENABLED":1,"TermsHTML":""})").size();
    const std::string fits(kMaxJsonBytes - frame, 'a');

    Preferences::SetString("TermsHTML", fits + "b");
    EXPECT_TRUE(world->Logs().Contains(LogLevel::Error, "Preferences key 'TermsHTML' not changed"));
    EXPECT_FALSE(Preferences::HasKey("TermsHTML"));

    Preferences::SetString("TermsHTML", fits);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(fs::file_size(file()), kMaxJsonBytes);

    // Growing the kept value past the limit keeps it as it was; a non-UTF-8 byte is stored as
    // three, and counts so.
    Preferences::SetString("TermsHTML", std::string(kMaxJsonBytes - frame - 2, 'a') + "\xE9");
    // Going from 1 to 10 adds one digit to a store that is already full, so the limit holds for
    // integers too.
    Preferences::SetInt("MUSIC_ENABLED", 10);
    // The three refusals are the first oversized string, the one ending in E9, and the integer 10.
    EXPECT_EQ(world->Logs().Count(LogLevel::Error), 3u);
    ASSERT_TRUE(Preferences::Save());

    Restart();
    EXPECT_EQ(Preferences::GetString("TermsHTML"), fits);
    EXPECT_EQ(Preferences::GetInt("MUSIC_ENABLED"), 1);

    // Room made by a deletion is room again.
    Preferences::DeleteKey("MUSIC_ENABLED");
    // The deletion frees 18 bytes: 15 for the quoted key, then the colon, the digit and the comma.
    // The 18 letters from b to s fill them exactly.
    Preferences::SetString("TermsHTML", fits + "bcdefghijklmnopqrs");
    EXPECT_EQ(Preferences::GetString("TermsHTML").size(), fits.size() + 18);
    EXPECT_TRUE(Preferences::Save());
}

TEST_F(PreferencesTest, AnotherPersistentFolderHasItsOwnStore) {
    Preferences::SetInt("PrivacyUpdate", 11);
    // Placed inside the fixture's folder so that TearDown removes it too.
    const fs::path other = folder / "other";
    fs::create_directories(other);
    Files::SetPersistentDataPath(other);
    EXPECT_FALSE(Preferences::HasKey("PrivacyUpdate"));
    Preferences::SetInt("PrivacyUpdate", 22);
    ASSERT_TRUE(Preferences::Save());

    // The change made before the move was saved to the first folder.
    Files::SetPersistentDataPath(folder);
    EXPECT_EQ(Preferences::GetInt("PrivacyUpdate"), 11);
}

TEST_F(PreferencesTest, WithoutAPersistentFolderNothingIsSaved) {
    // An empty path means that no folder is set; values then live in memory and Save fails.
    Files::SetPersistentDataPath({});
    Preferences::ResetForTests();
    Preferences::SetInt("TermsUpdate", 1);
    EXPECT_EQ(Preferences::GetInt("TermsUpdate"), 1);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(world->Logs().Contains(LogLevel::Error, "persistent data folder is not set"));
    // A bare file name is relative to the working directory, where joining it to an empty folder
    // would have put the store.
    EXPECT_FALSE(fs::exists(fs::path(Preferences::kFileName)));
    // Drops the pending value before TearDown ends the world, which would otherwise try to save
    // it.
    Preferences::ResetForTests();
}

}  // namespace
}  // namespace engine
