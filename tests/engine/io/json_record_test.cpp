/*
 * Exercises whole records going to JSON text and back through TryToJson, TryFromJson and the
 * in-place read, and the raw parse and dump beneath them. The main fixture keeps its state in
 * insertion-ordered maps: a before-write hook flattens them into key and value lists, the lists
 * are stored, and an after-read hook rebuilds the maps. Failure tests check that the caller's
 * record or text stays as it was, apart from the in-place read, which promises less. The last
 * tests sit on the limits for size, depth and number range, where writer and reader must agree.
 */
#include "engine/io/json_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/limits.h"

namespace {

// Fixture records of the save record's shapes: scalars, two nullable nested records with hooks,
// insertion-ordered maps flattened into key and value lists by the before-write hook.

enum class Booster { DAMAGE = 0, DEFENSE = 1, SPEED = 2, ENERGY = 3, CURRENCY = 4 };
// Forms are stored as these numbers, so changing one would change the meaning of stored text and
// break the exact comparison with the default save.
enum class Form {
    JARN = 0,
    QUADFIST = 1,
    PYRANT = 2,
    REEKWING = 3,
    BOULDRON = 4,
    CRYSTAK = 5,
    BRAINLET = 6,
    HYDRAX = 7,
    VOLTAGON = 8,
    THORNLASH = 9,
    ZIPRA = 10
};
// Also stored as a number: TWO_STARS appears in the text as 2.
enum class Rating { ZERO_STARS = 0, ONE_STAR = 1, TWO_STARS = 2, THREE_STARS = 3 };

// A nested record with hooks of its own. Only the three texts and the claimed flag are stored; the
// two plain ints are not listed in Reflect.
struct MissionRecord {
    std::string m_conditionXmlString;
    std::string m_goalXmlString;
    std::string m_rewardXmlString;
    bool m_rewardClaimed = false;
    int condition = 0;  // run-time state, rebuilt from the text
    // Counts the runs of the after-read hook, so a test can tell one run from none or several.
    int rebuilt = 0;

    // Derives the stored text from the run-time value, so a condition of 4 becomes
    // "<condition>4</condition>". Whatever text was there before is lost. The goal and reward
    // texts are stored as they stand.
    void OnBeforeSerialize() {
        m_conditionXmlString = "<condition>" + std::to_string(condition) + "</condition>";
    }
    // Looks only at whether there is text, not at the number in it: a condition written as 4 comes
    // back as 1, and empty text gives 0.
    void OnAfterDeserialize() {
        ++rebuilt;
        condition = m_conditionXmlString.empty() ? 0 : 1;
    }

    static void Reflect(engine::TypeBuilder<MissionRecord>& t) {
        t.Field("m_conditionXmlString", &MissionRecord::m_conditionXmlString)
            .Field("m_goalXmlString", &MissionRecord::m_goalXmlString)
            .Field("m_rewardXmlString", &MissionRecord::m_rewardXmlString)
            .Field("m_rewardClaimed", &MissionRecord::m_rewardClaimed);
    }
};

// Has no hooks or constructors, so tests can fill it with a braced list. That list follows the
// declaration order of the members.
struct LevelRecord {
    std::string m_name;
    bool m_isUnlocked = false;
    bool m_hasBeenCompleted = false;
    Rating m_levelRating = Rating::ZERO_STARS;

    static void Reflect(engine::TypeBuilder<LevelRecord>& t) {
        t.Field("m_name", &LevelRecord::m_name)
            .Field("m_isUnlocked", &LevelRecord::m_isUnlocked)
            .Field("m_hasBeenCompleted", &LevelRecord::m_hasBeenCompleted)
            .Field("m_levelRating", &LevelRecord::m_levelRating);
    }
};

// A list of pairs keeps the order of insertion, which a std::map would lose by sorting. It does
// not look for duplicate keys; code that adds entries has to avoid them.
template <class K, class V>
using OrderedMap = std::vector<std::pair<K, V>>;

// Splits the pairs into two lists in which equal positions belong together: {a:1, b:2} becomes
// keys [a, b] and values [1, 2].
template <class K, class V>
void Flatten(const OrderedMap<K, V>& map, std::vector<K>& keys, std::vector<V>& values) {
    // Cleared first because the hook runs on each write; without this, a second write of the same
    // record would store its entries twice.
    keys.clear();
    values.clear();
    for (const auto& [key, value] : map) {
        keys.push_back(key);
        values.push_back(value);
    }
}

// The inverse of Flatten. The old content is dropped first, so empty lists give an empty map
// rather than the earlier entries.
template <class K, class V>
void Rebuild(OrderedMap<K, V>& map, const std::vector<K>& keys, const std::vector<V>& values) {
    map.clear();
    // Stops at the end of the shorter list: three keys with two values give two pairs, and the
    // third key is dropped.
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) map.emplace_back(keys[i], values[i]);
}

// Holds the same state in two forms: the maps for use, and pairs of lists for storage. The hooks
// copy between them, so a list is up to date only after a write or a read, and a change made to a
// list alone is lost at the next write.
struct SaveRecord {
    std::string m_saveVersion = "0.2.0";
    int m_numPrismexTokens = 100;
    int m_lastDayPlayed = 37;
    // Integer division: 37 / 7 is 5, the week found in the default text.
    int m_lastWeekPlayed = 37 / 7;
    // Both missions start out null. They are nevertheless stored as complete default records, so
    // they are no longer null after a round trip.
    std::shared_ptr<MissionRecord> m_dailyMission;
    std::shared_ptr<MissionRecord> m_weeklyMission;
    int m_numWeeklyMissionsCompleted = 0;
    int m_numDailyMissionsCompleted = 0;
    bool m_hasCompletedLevelOverviewTutorial = false;
    // From here on the lists come in pairs matched by position: entry i of the values belongs to
    // entry i of the keys.
    std::vector<std::string> m_levelProgressKeys;
    std::vector<LevelRecord> m_levelProgressValues;
    std::vector<Booster> m_purchasedBoostersKeys;
    std::vector<int> m_purchasedBoostersValues;
    std::vector<Form> m_alienFormToCharacterUnlockedKeys;
    std::vector<bool> m_alienFormToCharacterUnlockedValues;
    std::vector<Form> m_characterUpgradesKeys;
    std::vector<int> m_characterUpgradesValues;
    std::vector<int> m_unlockedSelfieModeFiltersKeys;
    std::vector<bool> m_unlockedSelfieModeFiltersValues;
    std::vector<int> m_unlockedSelfieModeHeadsKeys;
    std::vector<bool> m_unlockedSelfieModeHeadsValues;
    std::vector<Booster> m_hasUsedBoosterKeys;
    std::vector<bool> m_hasUsedBoosterValues;

    // The maps are the record's real state; the lists exist for the stored form.
    OrderedMap<std::string, LevelRecord> levels;
    // These maps are not listed in Reflect, so they reach the text only by way of the lists above.
    OrderedMap<Booster, int> boosters;
    OrderedMap<Form, bool> forms;
    OrderedMap<Form, int> upgrades;
    OrderedMap<int, bool> filters;
    OrderedMap<int, bool> heads;
    OrderedMap<Booster, bool> used;

    // Fills each map except levels, which starts empty. The order of insertion becomes the order
    // in the stored text, so it is part of what the exact comparison checks.
    SaveRecord() {
        for (Booster b :
             {Booster::DAMAGE, Booster::DEFENSE, Booster::ENERGY, Booster::SPEED, Booster::CURRENCY}) {
            // Follows the list above, not the enum: ENERGY comes before SPEED, so the stored keys
            // are 0, 1, 3, 2, 4.
            boosters.emplace_back(b, 0);
        }
        // Deliberately not in numeric order; the stored keys come out as 0, 4, 5, 1, 6, 2, 7, 8,
        // 3, 9, 10.
        const Form formOrder[] = {Form::JARN,     Form::BOULDRON,  Form::CRYSTAK, Form::QUADFIST,
                                  Form::BRAINLET, Form::PYRANT,    Form::HYDRAX,  Form::VOLTAGON,
                                  Form::REEKWING, Form::THORNLASH, Form::ZIPRA};
        for (Form f : formOrder) {
            // Three forms start unlocked. In the order above they stand at positions 0, 3 and 5,
            // which is where the stored values are true.
            forms.emplace_back(f, f == Form::JARN || f == Form::QUADFIST || f == Form::PYRANT);
            upgrades.emplace_back(f, 0);
        }
        for (int i = 0; i < 30; ++i) filters.emplace_back(i, false);
        // 17 stands before 16, and the stored keys repeat that swap; a counting loop would not
        // reproduce the text.
        for (int head : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 16, 18, 19}) {
            heads.emplace_back(head,
                               head == 1 || head == 2 || head == 4 || head == 7 || head == 12 || head == 14);
        }
        for (Booster b :
             {Booster::CURRENCY, Booster::DAMAGE, Booster::DEFENSE, Booster::ENERGY, Booster::SPEED}) {
            // A different order from the boosters map, with CURRENCY first, so the stored keys are
            // 4, 0, 1, 3, 2.
            used.emplace_back(b, false);
        }
    }

    // Has to run before the fields are written, since the lists are all that gets stored. A map
    // added to the record needs a line here, one in OnAfterDeserialize and two fields in Reflect.
    void OnBeforeSerialize() {
        Flatten(levels, m_levelProgressKeys, m_levelProgressValues);
        Flatten(boosters, m_purchasedBoostersKeys, m_purchasedBoostersValues);
        Flatten(forms, m_alienFormToCharacterUnlockedKeys, m_alienFormToCharacterUnlockedValues);
        Flatten(upgrades, m_characterUpgradesKeys, m_characterUpgradesValues);
        Flatten(filters, m_unlockedSelfieModeFiltersKeys, m_unlockedSelfieModeFiltersValues);
        Flatten(heads, m_unlockedSelfieModeHeadsKeys, m_unlockedSelfieModeHeadsValues);
        Flatten(used, m_hasUsedBoosterKeys, m_hasUsedBoosterValues);
    }

    // Has to run after the lists have been read. Each map is replaced as a whole, so a pair of
    // lists that is empty at this point also wipes the constructor's entries.
    void OnAfterDeserialize() {
        Rebuild(levels, m_levelProgressKeys, m_levelProgressValues);
        Rebuild(boosters, m_purchasedBoostersKeys, m_purchasedBoostersValues);
        Rebuild(forms, m_alienFormToCharacterUnlockedKeys, m_alienFormToCharacterUnlockedValues);
        Rebuild(upgrades, m_characterUpgradesKeys, m_characterUpgradesValues);
        Rebuild(filters, m_unlockedSelfieModeFiltersKeys, m_unlockedSelfieModeFiltersValues);
        Rebuild(heads, m_unlockedSelfieModeHeadsKeys, m_unlockedSelfieModeHeadsValues);
        Rebuild(used, m_hasUsedBoosterKeys, m_hasUsedBoosterValues);
    }

    // The order of these calls is the order of members in the stored text, and the strings are the
    // stored names. Moving or renaming one breaks the comparison with the default save.
    static void Reflect(engine::TypeBuilder<SaveRecord>& t) {
        t.Field("m_saveVersion", &SaveRecord::m_saveVersion)
            .Field("m_numPrismexTokens", &SaveRecord::m_numPrismexTokens)
            .Field("m_lastDayPlayed", &SaveRecord::m_lastDayPlayed)
            .Field("m_lastWeekPlayed", &SaveRecord::m_lastWeekPlayed)
            .Field("m_dailyMission", &SaveRecord::m_dailyMission)
            .Field("m_weeklyMission", &SaveRecord::m_weeklyMission)
            .Field("m_numWeeklyMissionsCompleted", &SaveRecord::m_numWeeklyMissionsCompleted)
            .Field("m_numDailyMissionsCompleted", &SaveRecord::m_numDailyMissionsCompleted)
            .Field("m_hasCompletedLevelOverviewTutorial", &SaveRecord::m_hasCompletedLevelOverviewTutorial)
            .Field("m_levelProgressKeys", &SaveRecord::m_levelProgressKeys)
            .Field("m_levelProgressValues", &SaveRecord::m_levelProgressValues)
            .Field("m_purchasedBoostersKeys", &SaveRecord::m_purchasedBoostersKeys)
            .Field("m_purchasedBoostersValues", &SaveRecord::m_purchasedBoostersValues)
            .Field("m_alienFormToCharacterUnlockedKeys", &SaveRecord::m_alienFormToCharacterUnlockedKeys)
            .Field("m_alienFormToCharacterUnlockedValues", &SaveRecord::m_alienFormToCharacterUnlockedValues)
            .Field("m_characterUpgradesKeys", &SaveRecord::m_characterUpgradesKeys)
            .Field("m_characterUpgradesValues", &SaveRecord::m_characterUpgradesValues)
            .Field("m_unlockedSelfieModeFiltersKeys", &SaveRecord::m_unlockedSelfieModeFiltersKeys)
            .Field("m_unlockedSelfieModeFiltersValues", &SaveRecord::m_unlockedSelfieModeFiltersValues)
            .Field("m_unlockedSelfieModeHeadsKeys", &SaveRecord::m_unlockedSelfieModeHeadsKeys)
            .Field("m_unlockedSelfieModeHeadsValues", &SaveRecord::m_unlockedSelfieModeHeadsValues)
            .Field("m_hasUsedBoosterKeys", &SaveRecord::m_hasUsedBoosterKeys)
            .Field("m_hasUsedBoosterValues", &SaveRecord::m_hasUsedBoosterValues);
    }
};

// The default save file, with day 37 and week 5.
constexpr const char* kDefaultSaveText =
    R"({"m_saveVersion":"0.2.0","m_numPrismexTokens":100,"m_lastDayPlayed":37,"m_lastWeekPlayed":5,)"
    R"("m_dailyMission":{"m_conditionXmlString":"","m_goalXmlString":"","m_rewardXmlString":"",)"
    R"("m_rewardClaimed":false},)"
    R"("m_weeklyMission":{"m_conditionXmlString":"","m_goalXmlString":"","m_rewardXmlString":"",)"
    R"("m_rewardClaimed":false},)"
    R"("m_numWeeklyMissionsCompleted":0,"m_numDailyMissionsCompleted":0,)"
    R"("m_hasCompletedLevelOverviewTutorial":false,)"
    R"("m_levelProgressKeys":[],"m_levelProgressValues":[],"m_purchasedBoostersKeys":[0,1,3,2,4],)"
    R"("m_purchasedBoostersValues":[0,0,0,0,0],"m_alienFormToCharacterUnlockedKeys":[0,4,5,1,6,2,7,8,3,9,)"
    R"(10],)"
    R"("m_alienFormToCharacterUnlockedValues":[true,false,false,true,false,true,false,false,false,false,)"
    R"(false],)"
    R"("m_characterUpgradesKeys":[0,4,5,1,6,2,7,8,3,9,10],"m_characterUpgradesValues":[0,0,0,0,0,0,0,0,0,0,)"
    R"(0],)"
    R"("m_unlockedSelfieModeFiltersKeys":[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,)"
    R"(25,26,27,28,29],)"
    R"("m_unlockedSelfieModeFiltersValues":[false,false,false,false,false,false,false,false,false,false,)"
    R"(false,false,)"
    R"(false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,)"
    R"(false,)"
    R"(false],)"
    R"("m_unlockedSelfieModeHeadsKeys":[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,17,16,18,19],)"
    R"("m_unlockedSelfieModeHeadsValues":[false,true,true,false,true,false,false,true,false,false,false,)"
    R"(false,true,)"
    R"(false,true,false,false,false,false,false],"m_hasUsedBoosterKeys":[4,0,1,3,2],)"
    R"("m_hasUsedBoosterValues":[false,false,false,false,false]})";

// Compares every byte, so member order, key order, number form and the absence of spaces all
// count. The null missions appear with an empty condition text, not "<condition>0</condition>",
// because no hook runs for them.
TEST(JsonRecord, DefaultSaveRecordWritesTheExactStoredText) {
    SaveRecord record;
    std::string text;
    std::string error;
    ASSERT_TRUE(engine::TryToJson(record, text, error)) << error;
    EXPECT_EQ(text, kDefaultSaveText);
}

TEST(JsonRecord, BeforeWriteHookChangesTheRecordItself) {
    SaveRecord record;
    record.levels.emplace_back("1 - 1", LevelRecord{"1 - 1", true, false, Rating::TWO_STARS});
    std::string text;
    std::string error;
    ASSERT_TRUE(engine::TryToJson(record, text, error)) << error;
    // The write ran the hook on the caller's own record, not on a copy, so the lists are filled in
    // afterwards.
    ASSERT_EQ(record.m_levelProgressKeys, std::vector<std::string>{"1 - 1"});
    EXPECT_NE(text.find(R"("m_levelProgressKeys":["1 - 1"],"m_levelProgressValues":[{"m_name":"1 - 1",)"
                        R"("m_isUnlocked":true,"m_hasBeenCompleted":false,"m_levelRating":2}])"),
              std::string::npos);
}

TEST(JsonRecord, WriteThenReadGivesTheSameMapsInTheSameOrder) {
    SaveRecord written;
    written.m_numPrismexTokens = 250;
    written.levels.emplace_back("2 - B", LevelRecord{"2 - B", true, true, Rating::THREE_STARS});
    // Head 3 is locked by default, so the comparison after reading cannot succeed on constructor
    // values alone.
    written.heads[3].second = true;
    written.m_dailyMission = std::make_shared<MissionRecord>();
    written.m_dailyMission->condition = 4;
    written.m_dailyMission->m_rewardClaimed = true;
    std::string text;
    std::string error;
    ASSERT_TRUE(engine::TryToJson(written, text, error)) << error;

    SaveRecord read;
    // Emptied so that the entries must come from the text.
    read.heads.clear();
    ASSERT_TRUE(engine::TryFromJson(text, read, error)) << error;
    EXPECT_EQ(read.m_numPrismexTokens, 250);
    // Comparing lists of pairs checks the order as well as the content.
    EXPECT_EQ(read.heads, written.heads);
    EXPECT_EQ(read.forms, written.forms);
    EXPECT_EQ(read.used, written.used);
    ASSERT_EQ(read.levels.size(), 1u);
    EXPECT_EQ(read.levels[0].first, "2 - B");
    EXPECT_EQ(read.levels[0].second.m_levelRating, Rating::THREE_STARS);

    // Nested records run their own after-read hook; an empty mission reads back present.
    ASSERT_NE(read.m_dailyMission, nullptr);
    EXPECT_EQ(read.m_dailyMission->m_conditionXmlString, "<condition>4</condition>");
    // Exactly one run for the nested record: neither skipped nor repeated by the outer record's
    // own hook.
    EXPECT_EQ(read.m_dailyMission->rebuilt, 1);
    // Written as 4, but the mission's hook notes only that there is text, hence 1.
    EXPECT_EQ(read.m_dailyMission->condition, 1);
    EXPECT_TRUE(read.m_dailyMission->m_rewardClaimed);
    // This mission was null when written; it returns as a record with default values.
    ASSERT_NE(read.m_weeklyMission, nullptr);
    EXPECT_EQ(read.m_weeklyMission->m_conditionXmlString, "");
    EXPECT_EQ(read.m_weeklyMission->condition, 0);
}

TEST(JsonRecord, MissingMembersKeepTheRecordsValues) {
    SaveRecord record;
    // Set to something other than the default, so that a reader starting from a fresh record would
    // be caught.
    record.m_numDailyMissionsCompleted = 3;
    std::string error;
    // A member that the record does not know is skipped without an error.
    ASSERT_TRUE(engine::TryFromJson(R"({"m_numPrismexTokens":7,"m_unknownMember":[1,2]})", record, error))
        << error;
    EXPECT_EQ(record.m_numPrismexTokens, 7);
    EXPECT_EQ(record.m_saveVersion, "0.2.0");
    EXPECT_EQ(record.m_lastDayPlayed, 37);
    EXPECT_EQ(record.m_numDailyMissionsCompleted, 3);
    EXPECT_EQ(record.m_dailyMission, nullptr);
    // Absent lists stay empty and the hook rebuilds empty maps: the record's own rule, not the reader's.
    EXPECT_TRUE(record.forms.empty());
}

TEST(JsonRecord, FailedReadLeavesTheRecordAsItWas) {
    struct Case {
        const char* name;
        const char* text;
        const char* errorPart;
    };
    const Case cases[] = {
        // Members before the failing one were read; the copy keeps them out of the record.
        {"wrong member type", R"({"m_saveVersion":"9.9","m_numPrismexTokens":5,"m_lastDayPlayed":"x"})",
         "m_lastDayPlayed: expected an integer"},
        {"wrong nested type",
         R"({"m_saveVersion":"9.9","m_levelProgressValues":[{"m_name":"a"},{"m_isUnlocked":1}]})",
         "m_levelProgressValues[1].m_isUnlocked: expected a boolean"},
        {"not an object", "[1,2]", "expected an object, found an array"},
        {"truncated", R"({"m_numPrismexTokens":5,"m_saveVer)", "parse error"},
        {"empty", "", "parse error"},
        {"not JSON", "Save file v1", "parse error"},
        {"trailing garbage", R"({} {})", "parse error"},
    };
    for (const Case& c : cases) {
        SaveRecord record;
        // Differs both from the constructor's 100 and from the 5 in some of the texts, so a reset
        // and a partial read would each show.
        record.m_numPrismexTokens = 11;
        std::string error;
        EXPECT_FALSE(engine::TryFromJson(c.text, record, error)) << c.name;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(record.m_saveVersion, "0.2.0") << c.name;
        EXPECT_EQ(record.m_numPrismexTokens, 11) << c.name;
        // The eleven entries come from the constructor. Had the after-read hook run on this
        // record, the absent form lists would have emptied the map.
        EXPECT_EQ(record.forms.size(), 11u) << c.name;
    }
}

// The unique_ptr makes this record impossible to copy, so it cannot be read into a copy first and
// has to be filled directly. The price is that a failure halfway through leaves the members read
// so far changed.
TEST(JsonRecord, InPlaceReadKeepsMembersReadBeforeAFailure) {
    struct NoCopy {
        int m_a = 0;
        std::string m_b;
        std::unique_ptr<int> handle;
        static void Reflect(engine::TypeBuilder<NoCopy>& t) {
            t.Field("m_a", &NoCopy::m_a).Field("m_b", &NoCopy::m_b);
        }
    };
    NoCopy record;
    std::string error;
    ASSERT_TRUE(engine::TryFromJsonInPlace(R"({"m_a":1,"m_b":"x"})", record, error)) << error;
    EXPECT_EQ(record.m_b, "x");
    // m_a is read before m_b is refused, so the 2 stays in the record.
    EXPECT_FALSE(engine::TryFromJsonInPlace(R"({"m_a":2,"m_b":false})", record, error));
    EXPECT_EQ(record.m_a, 2);
    // The text breaks off after the 3, yet m_a does not become 3: the whole text is parsed before
    // any member is assigned.
    EXPECT_FALSE(engine::TryFromJsonInPlace(R"({"m_a":3,)", record, error));
    EXPECT_EQ(record.m_a, 2);  // a parse failure touches nothing
}

TEST(JsonRecord, WritesNothingWhenAValueCannotBeStored) {
    struct Bad {
        // The bytes FF and FE do not occur in UTF-8, so this string cannot be stored as JSON text.
        std::string m_text = "\xFF\xFE";
        static void Reflect(engine::TypeBuilder<Bad>& t) { t.Field("m_text", &Bad::m_text); }
    };
    Bad record;
    std::string text = "previous";
    std::string error;
    EXPECT_FALSE(engine::TryToJson(record, text, error));
    EXPECT_NE(error.find("UTF-8"), std::string::npos) << error;
    // The output is replaced only by a complete result; a failed write leaves the earlier text in
    // place.
    EXPECT_EQ(text, "previous");
}

TEST(JsonRecord, RefusesOversizedInput) {
    std::string text = R"({"m_saveVersion":")";
    // The string alone is as long as the limit, so the quotes and the member name around it push
    // the text over. It is otherwise valid JSON, which leaves size as the only ground for refusal.
    text.append(engine::kMaxJsonBytes, 'a');
    text += "\"}";
    SaveRecord record;
    std::string error;
    EXPECT_FALSE(engine::TryFromJson(text, record, error));
    EXPECT_NE(error.find("over the limit"), std::string::npos) << error;
    EXPECT_EQ(record.m_saveVersion, "0.2.0");
}

TEST(JsonRecord, RefusesDeepNestingButAcceptsItUpToTheLimit) {
    // Builds empty lists inside one another: a depth of 3 gives "[[[]]]".
    auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    engine::Json value;
    std::string error;
    EXPECT_TRUE(engine::TryParseJson(nested(engine::kMaxJsonDepth), value, error)) << error;
    EXPECT_FALSE(engine::TryParseJson(nested(engine::kMaxJsonDepth + 1), value, error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    // These brackets are never closed, yet the error must be about depth: the limit has to stop
    // the work early, before the missing ends matter and before deep recursion could exhaust the
    // stack.
    EXPECT_FALSE(engine::TryParseJson(std::string(100000, '['), value, error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    // Brackets inside strings are text, not nesting.
    const std::string quoted = "[\"" + std::string(200, '[') + "\\\"" + std::string(200, '{') + "\"]";
    // The string holds an escaped quote between the two runs of brackets. A scan that took it for
    // the end of the string would count the braces after it as nesting.
    EXPECT_TRUE(engine::TryParseJson(quoted, value, error)) << error;
}

// Whatever the writer produces, the reader accepts: at the limits the two agree.
TEST(JsonRecordLimits, FloatsAtTheEndsOfTheirRangeReadBackToTheSameValue) {
    struct Floats {
        float m_float = 0.0f;
        double m_double = 0.0;
        static void Reflect(engine::TypeBuilder<Floats>& t) {
            t.Field("m_float", &Floats::m_float).Field("m_double", &Floats::m_double);
        }
    };
    // The ends of the range need the largest and smallest exponents. The last case is the direct
    // neighbour of 0.1, which only reads back correctly if enough digits are written.
    const struct {
        const char* name;
        float f;
        double d;
    } cases[] = {
        {"largest", std::numeric_limits<float>::max(), std::numeric_limits<double>::max()},
        {"most negative", std::numeric_limits<float>::lowest(), std::numeric_limits<double>::lowest()},
        {"smallest normal", std::numeric_limits<float>::min(), std::numeric_limits<double>::min()},
        {"smallest subnormal", std::numeric_limits<float>::denorm_min(),
         std::numeric_limits<double>::denorm_min()},
        {"one past a tenth", std::nextafter(0.1f, 1.0f), std::nextafter(0.1, 1.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Floats record;
        record.m_float = c.f;
        record.m_double = c.d;
        std::string text, error;
        ASSERT_TRUE(engine::TryToJson(record, text, error)) << error;
        Floats back;
        ASSERT_TRUE(engine::TryFromJson(text, back, error)) << error << " in " << text;
        // Exact equality is intended: the text must lead back to the same value, not to a close
        // one.
        EXPECT_EQ(back.m_float, c.f) << text;
        EXPECT_EQ(back.m_double, c.d) << text;
    }
    // Past the halfway point to the next power of two a number no longer rounds to a float.
    Floats record;
    std::string error;
    // The largest float is about 3.40282347e38. This number lies above it but short of the halfway
    // point, about 3.40282357e38, so it rounds down to the largest float; 3.4028236e38 lies past
    // that point and is refused.
    EXPECT_TRUE(engine::TryFromJson(R"({"m_float":3.40282356e38})", record, error)) << error;
    EXPECT_EQ(record.m_float, std::numeric_limits<float>::max());
    EXPECT_FALSE(engine::TryFromJson(R"({"m_float":3.4028236e38})", record, error));
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
}

TEST(JsonRecordLimits, TextOfExactlyTheSizeLimitWritesAndReadsBackOneByteMoreIsRefused) {
    struct Note {
        std::string m_text;
        static void Reflect(engine::TypeBuilder<Note>& t) { t.Field("m_text", &Note::m_text); }
    };
    // The bytes around the string, 13 of them. The letter a needs no escape, so each one adds
    // exactly one byte and the total can be set to the limit precisely.
    const std::size_t frame = std::string(R"({"m_text":""})").size();
    // With 0 extra bytes the text is exactly as long as the limit and must pass both ways; with 1
    // it must be refused on writing.
    for (const std::size_t extra : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(extra);
        Note record;
        record.m_text.assign(engine::kMaxJsonBytes - frame + extra, 'a');
        std::string text = "previous", error;
        if (extra == 0) {
            ASSERT_TRUE(engine::TryToJson(record, text, error)) << error;
            EXPECT_EQ(text.size(), engine::kMaxJsonBytes);
            Note back;
            ASSERT_TRUE(engine::TryFromJson(text, back, error)) << error;
            EXPECT_EQ(back.m_text, record.m_text);
        } else {
            EXPECT_FALSE(engine::TryToJson(record, text, error));
            EXPECT_NE(error.find("over the limit"), std::string::npos) << error;
            // The text is measured before it reaches the caller, so the old content is still
            // there.
            EXPECT_EQ(text, "previous");
        }
    }
}

TEST(JsonRecordLimits, AValueNestedPastTheReadersLimitIsNotWritten) {
    std::string error, text = "previous";
    engine::OrderedJson value = engine::OrderedJson::array();
    // The empty list already counts as one level, so the loop wraps it one time fewer than the
    // limit. With a limit of 3 it would go from [] to [[]] to [[[]]].
    for (int depth = 1; depth < engine::kMaxJsonDepth; ++depth) value = engine::OrderedJson::array({value});
    ASSERT_TRUE(engine::TryDumpJson(value, text, error)) << error;
    engine::Json back;
    EXPECT_TRUE(engine::TryParseJson(text, back, error)) << error;

    // One more level takes the value over the limit. It is an object this time, as objects count
    // towards the depth just as lists do.
    value = engine::OrderedJson::object({{"deeper", value}});
    // The successful dump above has filled the text, so the marker is set again before the failure
    // is checked.
    text = "previous";
    EXPECT_FALSE(engine::TryDumpJson(value, text, error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    EXPECT_EQ(text, "previous");
}

TEST(JsonRecordLimits, AMapWrittenByAppendingKeepsItsKeysSortedAndReadsBack) {
    struct Table {
        std::map<std::string, int> m_entries;
        static void Reflect(engine::TypeBuilder<Table>& t) { t.Field("m_entries", &Table::m_entries); }
    };
    Table record;
    // Added in numeric order but held in string order, so k10 and k100 come before k2. The
    // expected start of the text relies on that.
    for (int i = 0; i < 1000; ++i) record.m_entries["k" + std::to_string(i)] = i;
    std::string text, error;
    ASSERT_TRUE(engine::TryToJson(record, text, error)) << error;
    // The stored object lists the keys in the map's order.
    EXPECT_TRUE(text.starts_with(R"({"m_entries":{"k0":0,"k1":1,"k10":10,"k100":100,"k101":101,)"))
        << text.substr(0, 80);
    Table back;
    ASSERT_TRUE(engine::TryFromJson(text, back, error)) << error;
    // The prefix check covers only the first few entries; this one compares all thousand.
    EXPECT_EQ(back.m_entries, record.m_entries);
}

}  // namespace
