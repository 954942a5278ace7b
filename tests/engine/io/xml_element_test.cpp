/*
 * Tests the mapping between C++ records and XML text. A record lists its elements in a static
 * XmlForm, and engine::TryXmlRead and TryXmlWrite follow that list in both directions, down
 * through nested records and arrays; enumerations go by the names in their EnumNames tables. The
 * fixture types feed document tests that compare whole texts and round trips, while the scalar
 * parsers and formatters are also tested directly with tables of cases. Both directions report a
 * failure through an error string and leave the caller's output as it was.
 */
#include "engine/io/xml_element.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace fixture {

// Records of the mission feed's shapes.

enum class GoalType { COLLECT_PRISMEX_TOKENS = 0, DEFEAT_NUM_ENEMIES = 13, REACH_NUM_COMBO = 32 };
// The numbers of these enumerations do not appear in the XML, which carries names; a number such
// as 32 in an element is refused.
enum class RewardType { CAMERA_FILTER = 0, NUM_BOOSTERS = 1, NUM_PRISMEX_TOKENS = 2, STAR_RATING = 3 };
enum class BoosterType { DAMAGE = 0, DEFENSE = 1, SPEED = 2 };

// Type is a plain member, so a nil element for it is an error. The optional members accept nil or
// absence, and an empty one is written as an element marked nil.
struct Reward {
    RewardType Type = RewardType::CAMERA_FILTER;
    std::optional<BoosterType> Booster;
    std::optional<int> NumBoosters;
    std::optional<int> NumPrismexTokens;

    // The order of the Element calls is the order of writing; reading accepts the elements in
    // another order. Root names the element for a document whose top record is this type, while
    // inside another record the parent's element name is used.
    static void XmlForm(engine::XmlForm<Reward>& f) {
        f.Root("Reward")
            .Element("REWARD_TYPE", &Reward::Type)
            .Element("BOOSTER_TYPE", &Reward::Booster)
            .Element("NUM_BOOSTERS", &Reward::NumBoosters)
            .Element("NUM_PRISMEX_TOKENS", &Reward::NumPrismexTokens);
    }
};

struct Goal {
    GoalType Type = GoalType::COLLECT_PRISMEX_TOKENS;
    std::optional<int> NumEnemiesToDefeat;
    std::optional<int> NumPrismexTokensToCollect;
    std::optional<int> ComboMultiplierToReach;
    // Written as REWARD, the name given in Goal's form, and not as Reward, the root name of its
    // own type.
    Reward GoalReward;

    static void XmlForm(engine::XmlForm<Goal>& f) {
        f.Root("Goal")
            .Element("MISSION_TYPE", &Goal::Type)
            .Element("NUM_ENEMIES_TO_DEFEAT", &Goal::NumEnemiesToDefeat)
            .Element("NUM_PRISMEX_TOKENS_TO_COLLECT", &Goal::NumPrismexTokensToCollect)
            .Element("COMBO_MULTIPLIER_TO_REACH", &Goal::ComboMultiplierToReach)
            .Element("REWARD", &Goal::GoalReward);
    }
};

struct Mission {
    Goal MissionGoal;
    Reward MissionReward;

    // No Root is given: in these tests a Mission appears as an item of MissionCollection, whose
    // Array call supplies the name MISSION.
    static void XmlForm(engine::XmlForm<Mission>& f) {
        f.Element("GOAL", &Mission::MissionGoal).Element("REWARD", &Mission::MissionReward);
    }
};

struct MissionCollection {
    // The braces zero the date; without them the fields of a default-initialized date would be
    // indeterminate.
    std::chrono::year_month_day StartDate{};
    std::vector<Mission> Missions;

    // Array takes two names, the wrapper element and the element of one item, so the list reads as
    // MISSIONS holding MISSION elements.
    static void XmlForm(engine::XmlForm<MissionCollection>& f) {
        f.Root("MISSION_COLLECTION")
            .Element("START_DATE", &MissionCollection::StartDate)
            .Array("MISSIONS", "MISSION", &MissionCollection::Missions);
    }
};

// Scalar kinds that the feed does not use.
struct Scalars {
    bool Flag = false;
    float Ratio = 0.0f;
    double Precise = 0.0;
    std::string Text;
    // An array of plain values works like one of records, but its item name, "int", comes from the
    // Array call because the item type has no form.
    std::vector<int> Counts;

    static void XmlForm(engine::XmlForm<Scalars>& f) {
        f.Root("Scalars")
            .Element("Flag", &Scalars::Flag)
            .Element("Ratio", &Scalars::Ratio)
            .Element("Precise", &Scalars::Precise)
            .Element("Text", &Scalars::Text)
            .Array("Counts", "int", &Scalars::Counts);
    }
};

}  // namespace fixture

// The table must be specialized before the first read or write that uses the enumeration. Its
// strings are the exact XML spellings, matched with case, and a value without an entry cannot be
// written.
template <>
struct engine::EnumNames<fixture::GoalType> {
    static constexpr engine::EnumName<fixture::GoalType> entries[] = {
        {fixture::GoalType::COLLECT_PRISMEX_TOKENS, "COLLECT_PRISMEX_TOKENS"},
        {fixture::GoalType::DEFEAT_NUM_ENEMIES, "DEFEAT_NUM_ENEMIES"},
        {fixture::GoalType::REACH_NUM_COMBO, "REACH_NUM_COMBO"},
    };
};

template <>
struct engine::EnumNames<fixture::RewardType> {
    static constexpr engine::EnumName<fixture::RewardType> entries[] = {
        {fixture::RewardType::CAMERA_FILTER, "CAMERA_FILTER"},
        {fixture::RewardType::NUM_BOOSTERS, "NUM_BOOSTERS"},
        {fixture::RewardType::NUM_PRISMEX_TOKENS, "NUM_PRISMEX_TOKENS"},
        {fixture::RewardType::STAR_RATING, "STAR_RATING"},
    };
};

template <>
struct engine::EnumNames<fixture::BoosterType> {
    static constexpr engine::EnumName<fixture::BoosterType> entries[] = {
        {fixture::BoosterType::DAMAGE, "DAMAGE"},
        {fixture::BoosterType::DEFENSE, "DEFENSE"},
        {fixture::BoosterType::SPEED, "SPEED"},
    };
};

namespace {

using namespace fixture;
using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// The raw string is closed and reopened in the middle of a line; the pieces join without a line
// break. The first mission leaves unused elements out, while the second puts REWARD before GOAL,
// marks one element nil and adds an unknown HINT.
constexpr const char* kFeedDocument = R"(<?xml version="1.0" encoding="utf-8"?>
<MISSION_COLLECTION xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" )"
                                      R"(xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <START_DATE>2024-02-29</START_DATE>
  <MISSIONS>
    <MISSION>
      <GOAL>
        <MISSION_TYPE>REACH_NUM_COMBO</MISSION_TYPE>
        <COMBO_MULTIPLIER_TO_REACH>5</COMBO_MULTIPLIER_TO_REACH>
        <REWARD><REWARD_TYPE>STAR_RATING</REWARD_TYPE></REWARD>
      </GOAL>
      <REWARD>
        <REWARD_TYPE>NUM_BOOSTERS</REWARD_TYPE>
        <BOOSTER_TYPE>SPEED</BOOSTER_TYPE>
        <NUM_BOOSTERS>2</NUM_BOOSTERS>
      </REWARD>
    </MISSION>
    <MISSION>
      <REWARD><NUM_PRISMEX_TOKENS>40</NUM_PRISMEX_TOKENS>)"
                                      R"(<REWARD_TYPE>NUM_PRISMEX_TOKENS</REWARD_TYPE></REWARD>
      <GOAL>
        <MISSION_TYPE>DEFEAT_NUM_ENEMIES</MISSION_TYPE>
        <NUM_ENEMIES_TO_DEFEAT>25</NUM_ENEMIES_TO_DEFEAT>
        <NUM_PRISMEX_TOKENS_TO_COLLECT xsi:nil="true" />
        <HINT>unknown elements are skipped</HINT>
      </GOAL>
    </MISSION>
  </MISSIONS>
</MISSION_COLLECTION>)";

TEST(XmlElement, ReadsAMissionDocument) {
    MissionCollection collection;
    std::string error;
    ASSERT_TRUE(engine::TryXmlRead(kFeedDocument, collection, error)) << error;
    EXPECT_EQ(collection.StartDate, year_month_day(year(2024), month(2), day(29)));
    // A fatal check, because the code below indexes both missions and must not run on a shorter
    // list.
    ASSERT_EQ(collection.Missions.size(), 2u);

    const Mission& combo = collection.Missions[0];
    EXPECT_EQ(combo.MissionGoal.Type, GoalType::REACH_NUM_COMBO);
    EXPECT_EQ(combo.MissionGoal.ComboMultiplierToReach, 5);
    // Empty because the element is absent. In the second mission NumPrismexTokensToCollect is
    // empty because its element is nil; the two cases read the same.
    EXPECT_FALSE(combo.MissionGoal.NumEnemiesToDefeat.has_value());
    EXPECT_FALSE(combo.MissionGoal.NumPrismexTokensToCollect.has_value());
    EXPECT_EQ(combo.MissionGoal.GoalReward.Type, RewardType::STAR_RATING);
    EXPECT_EQ(combo.MissionReward.Type, RewardType::NUM_BOOSTERS);
    EXPECT_EQ(combo.MissionReward.Booster, BoosterType::SPEED);
    EXPECT_EQ(combo.MissionReward.NumBoosters, 2);
    EXPECT_FALSE(combo.MissionReward.NumPrismexTokens.has_value());

    const Mission& enemies = collection.Missions[1];  // elements in another order
    EXPECT_EQ(enemies.MissionGoal.NumEnemiesToDefeat, 25);
    EXPECT_FALSE(enemies.MissionGoal.NumPrismexTokensToCollect.has_value());
    EXPECT_EQ(enemies.MissionReward.NumPrismexTokens, 40);
}

// The exact text that writing must give: two spaces of indent, elements in form order, empty
// optionals as nil elements, and no line break at the end. The declaration says utf-16 although
// the text is held in a std::string, and the reader still accepts it when the test reads it back.
constexpr const char* kCollectionText = R"(<?xml version="1.0" encoding="utf-16"?>
<MISSION_COLLECTION xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" )"
                                        R"(xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <START_DATE>2024-02-29</START_DATE>
  <MISSIONS>
    <MISSION>
      <GOAL>
        <MISSION_TYPE>REACH_NUM_COMBO</MISSION_TYPE>
        <NUM_ENEMIES_TO_DEFEAT xsi:nil="true" />
        <NUM_PRISMEX_TOKENS_TO_COLLECT xsi:nil="true" />
        <COMBO_MULTIPLIER_TO_REACH>5</COMBO_MULTIPLIER_TO_REACH>
        <REWARD>
          <REWARD_TYPE>STAR_RATING</REWARD_TYPE>
          <BOOSTER_TYPE xsi:nil="true" />
          <NUM_BOOSTERS xsi:nil="true" />
          <NUM_PRISMEX_TOKENS xsi:nil="true" />
        </REWARD>
      </GOAL>
      <REWARD>
        <REWARD_TYPE>NUM_BOOSTERS</REWARD_TYPE>
        <BOOSTER_TYPE>SPEED</BOOSTER_TYPE>
        <NUM_BOOSTERS>2</NUM_BOOSTERS>
        <NUM_PRISMEX_TOKENS xsi:nil="true" />
      </REWARD>
    </MISSION>
  </MISSIONS>
</MISSION_COLLECTION>)";

TEST(XmlElement, WritesAMissionDocumentInTheStoredForm) {
    MissionCollection collection;
    std::string error;
    ASSERT_TRUE(engine::TryXmlRead(kFeedDocument, collection, error)) << error;
    // Leaves just the first mission, the one that the expected text holds.
    collection.Missions.resize(1);
    std::string text;
    ASSERT_TRUE(engine::TryXmlWrite(collection, text, error)) << error;
    EXPECT_EQ(text, kCollectionText);

    // Reading the written text and writing it again must give the same bytes, so nothing is lost
    // or reordered on a second pass.
    MissionCollection back;
    ASSERT_TRUE(engine::TryXmlRead(text, back, error)) << error;
    std::string again;
    ASSERT_TRUE(engine::TryXmlWrite(back, again, error)) << error;
    EXPECT_EQ(again, text);
}

TEST(XmlElement, WritesAStandaloneGoalUnderItsTypeName) {
    Goal goal;
    // The goal is the top record here, so its form's root name "Goal" is used, while the nested
    // reward still appears as REWARD.
    goal.Type = GoalType::COLLECT_PRISMEX_TOKENS;
    goal.NumPrismexTokensToCollect = 300;
    goal.GoalReward.Type = RewardType::NUM_PRISMEX_TOKENS;
    goal.GoalReward.NumPrismexTokens = 50;
    std::string text;
    std::string error;
    ASSERT_TRUE(engine::TryXmlWrite(goal, text, error)) << error;
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
              "<Goal xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
              "  <MISSION_TYPE>COLLECT_PRISMEX_TOKENS</MISSION_TYPE>\n"
              "  <NUM_ENEMIES_TO_DEFEAT xsi:nil=\"true\" />\n"
              "  <NUM_PRISMEX_TOKENS_TO_COLLECT>300</NUM_PRISMEX_TOKENS_TO_COLLECT>\n"
              "  <COMBO_MULTIPLIER_TO_REACH xsi:nil=\"true\" />\n"
              "  <REWARD>\n"
              "    <REWARD_TYPE>NUM_PRISMEX_TOKENS</REWARD_TYPE>\n"
              "    <BOOSTER_TYPE xsi:nil=\"true\" />\n"
              "    <NUM_BOOSTERS xsi:nil=\"true\" />\n"
              "    <NUM_PRISMEX_TOKENS>50</NUM_PRISMEX_TOKENS>\n"
              "  </REWARD>\n"
              "</Goal>");
    Goal back;
    ASSERT_TRUE(engine::TryXmlRead(text, back, error)) << error;
    EXPECT_EQ(back.NumPrismexTokensToCollect, 300);
    EXPECT_FALSE(back.NumEnemiesToDefeat.has_value());
    EXPECT_EQ(back.GoalReward.NumPrismexTokens, 50);
}

TEST(XmlElement, EmptyListsAndEmptyTextUseTheShortForm) {
    MissionCollection collection;
    collection.StartDate = year_month_day(year(2023), month(12), day(1));
    std::string text;
    std::string error;
    ASSERT_TRUE(engine::TryXmlWrite(collection, text, error)) << error;
    // The search text includes the line break, the indent and the closing root tag, so it also
    // fixes where the short element stands.
    EXPECT_NE(text.find("\n  <MISSIONS />\n</MISSION_COLLECTION>"), std::string::npos) << text;

    MissionCollection read;
    // Three old items show that reading replaces the list: an empty MISSIONS element must leave
    // none of them.
    read.Missions.resize(3);
    ASSERT_TRUE(engine::TryXmlRead(text, read, error)) << error;
    EXPECT_TRUE(read.Missions.empty());

    Scalars scalars;
    ASSERT_TRUE(engine::TryXmlWrite(scalars, text, error)) << error;
    EXPECT_NE(text.find("\n  <Text />\n"), std::string::npos) << text;
}

TEST(XmlElement, ScalarsRoundTrip) {
    Scalars scalars;
    scalars.Flag = true;
    // The nearest float to 0.1 is not exactly 0.1; widened to double it would print extra digits,
    // so the check for "0.1" shows that the float is formatted as a float.
    scalars.Ratio = 0.1f;
    scalars.Precise = -1e-7;
    // Besides markup characters, the text has a carriage return. An XML parser turns a raw CR LF
    // into LF, so the text comes back equal only if the writer escapes the CR.
    scalars.Text = "a < b & \"c\"\r\n";
    scalars.Counts = {3, -1};
    std::string text;
    std::string error;
    ASSERT_TRUE(engine::TryXmlWrite(scalars, text, error)) << error;
    EXPECT_NE(text.find("<Ratio>0.1</Ratio>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Precise>-1E-07</Precise>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Counts>\n    <int>3</int>\n    <int>-1</int>\n  </Counts>"), std::string::npos)
        << text;
    Scalars back;
    ASSERT_TRUE(engine::TryXmlRead(text, back, error)) << error;
    EXPECT_TRUE(back.Flag);
    EXPECT_EQ(back.Ratio, 0.1f);
    EXPECT_EQ(back.Precise, -1e-7);
    EXPECT_EQ(back.Text, scalars.Text);
    EXPECT_EQ(back.Counts, scalars.Counts);
}

// A zone suffix is checked for form and then ignored: 2024-03-05+14:00 stays March 5, although
// that midnight falls on March 4 in UTC. Surrounding white space is accepted, but one-digit
// fields, a time part and days that do not exist, such as February 29 of 2023, are refused.
TEST(XmlElement, DatesReadAsTheCalendarDayWhateverTheZone) {
    struct Case {
        const char* text;
        std::optional<year_month_day> date;
    };
    const year_month_day march5{year(2024), month(3), day(5)};
    const Case cases[] = {
        {"2024-03-05", march5},
        {"2024-03-05Z", march5},
        {"2024-03-05+14:00", march5},
        {"2024-03-05-08:00", march5},
        {" 2024-03-05\n", march5},
        {"2023-02-29", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-3-5", std::nullopt},
        {"2024-03-05T00:00:00", std::nullopt},
        {"2024-03-05+1:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ParseXsdDate(c.text), c.date) << c.text;
    }
    // The year is padded to four digits, so 987 becomes 0987.
    EXPECT_EQ(engine::FormatXsdDate(year_month_day(year(987), month(1), day(2))), "0987-01-02");
}

// The shortest digits that read back as the same float are used. Large values switch to an
// exponent between 100000000 and 1E+09, small ones between 0.0001 and 1E-05, and the exponent has
// a sign and at least two digits.
TEST(XmlElement, FloatsUseTheShortestRoundTripSpelling) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {90.0f, "90"},
        {0.1f, "0.1"},
        {1.5f, "1.5"},
        {-2.25f, "-2.25"},
        {100000000.0f, "100000000"},
        {1e9f, "1E+09"},
        {1e20f, "1E+20"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.5e-7f, "1.5E-07"},
        {3.4028235e38f, "3.4028235E+38"},
        {16777216.0f, "16777216"},
        {123456.79f, "123456.79"},
        {std::numeric_limits<float>::infinity(), "INF"},
        {-std::numeric_limits<float>::infinity(), "-INF"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::FormatXsdFloat(c.value), c.text) << c.text;
        const std::optional<float> back = engine::ParseXsdFloat(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        // NaN is unequal to itself, so the comparison in the other branch would fail for it.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(*back));
        } else {
            EXPECT_EQ(*back, c.value) << c.text;
            // -0 and 0 compare equal, so the sign is checked on its own; otherwise a lost minus
            // would pass.
            EXPECT_EQ(std::signbit(*back), std::signbit(c.value)) << c.text;
        }
    }
    // A double keeps plain digits longer than a float: 123456789012345, with 15 digits, is still
    // written out, and 1e15 is the value that gets an exponent.
    EXPECT_EQ(engine::FormatXsdDouble(1e15), "1E+15");
    EXPECT_EQ(engine::FormatXsdDouble(123456789012345.0), "123456789012345");
    EXPECT_EQ(engine::FormatXsdDouble(0.1), "0.1");
}

TEST(XmlElement, FloatReadingAcceptsXmlSchemaSpellingsOnly) {
    EXPECT_EQ(engine::ParseXsdFloat("1e2"), 100.0f);
    EXPECT_EQ(engine::ParseXsdFloat("+1.5E+1"), 15.0f);
    EXPECT_EQ(engine::ParseXsdFloat(".5"), 0.5f);
    EXPECT_EQ(engine::ParseXsdFloat(" 7. "), 7.0f);
    EXPECT_EQ(engine::ParseXsdFloat("+INF"), std::numeric_limits<float>::infinity());
    // The special values are matched with case, so "inf" and "nan" fail where INF and NaN pass.
    // 1e99 is well formed but beyond the range of a float, and it is refused rather than read as
    // infinity.
    for (const char* bad :
         {"", "inf", "nan", "Infinity", "1e", "e5", "1.2.3", "0x10", "1,5", "--1", "1e99"}) {
        EXPECT_FALSE(engine::ParseXsdFloat(bad).has_value()) << bad;
    }
}

TEST(XmlElement, IntegersAndBooleansFollowXmlSchema) {
    EXPECT_EQ(engine::ParseXsdInteger<int>(" +5 "), 5);
    EXPECT_EQ(engine::ParseXsdInteger<int>("-2147483648"), -2147483647 - 1);
    // One more than the largest int: out of range gives no value instead of wrapping round.
    EXPECT_FALSE(engine::ParseXsdInteger<int>("2147483648").has_value());
    EXPECT_FALSE(engine::ParseXsdInteger<int>("5.0").has_value());
    EXPECT_FALSE(engine::ParseXsdInteger<int>("++5").has_value());
    // A minus sign is refused for an unsigned type; the value does not wrap to 4294967295.
    EXPECT_FALSE(engine::ParseXsdInteger<unsigned>("-1").has_value());
    EXPECT_FALSE(engine::ParseXsdInteger<int>("").has_value());
    EXPECT_EQ(engine::ParseXsdBool("1"), true);
    EXPECT_EQ(engine::ParseXsdBool(" false"), false);
    // The words are matched in lower case, and 1 is accepted for true.
    EXPECT_FALSE(engine::ParseXsdBool("True").has_value());
}

// Wraps the inner elements in a root that declares the xsi prefix, so that a case can use xsi:nil
// without an undeclared prefix error.
std::string GoalDocument(const std::string& inner) {
    return "<Goal xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" + inner + "</Goal>";
}

// A failed read must leave the target untouched, even when earlier elements were good. In the
// nested case the count 4 is valid and comes first, yet the goal must still hold 9 after the bad
// NUM_BOOSTERS.
TEST(XmlElement, AnyMismatchFailsTheWholeDocument) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // The error is matched as a part of the message, so a case can give the whole path, as in
    // Goal/REWARD/NUM_BOOSTERS, or just the telling words. In the truncated case the first 60
    // characters are exactly the root's start tag, which leaves the root unclosed.
    const Case cases[] = {
        {"enum name in the wrong case", GoalDocument("<MISSION_TYPE>reach_num_combo</MISSION_TYPE>"),
         "Goal/MISSION_TYPE: \"reach_num_combo\" is not a name of this enumeration"},
        {"unknown enum name", GoalDocument("<MISSION_TYPE>WIN</MISSION_TYPE>"),
         "is not a name of this enumeration"},
        {"enum by number", GoalDocument("<MISSION_TYPE>32</MISSION_TYPE>"),
         "is not a name of this enumeration"},
        {"bad count", GoalDocument("<NUM_ENEMIES_TO_DEFEAT>ten</NUM_ENEMIES_TO_DEFEAT>"),
         "Goal/NUM_ENEMIES_TO_DEFEAT: \"ten\" is not an integer in range"},
        {"nested bad value",
         GoalDocument("<NUM_ENEMIES_TO_DEFEAT>4</NUM_ENEMIES_TO_DEFEAT><REWARD><NUM_BOOSTERS>1.5</"
                      "NUM_BOOSTERS></REWARD>"),
         "Goal/REWARD/NUM_BOOSTERS: \"1.5\" is not an integer in range"},
        {"elements where text belongs", GoalDocument("<MISSION_TYPE><X/></MISSION_TYPE>"), "expected text"},
        {"nil where a value is required", GoalDocument("<MISSION_TYPE xsi:nil=\"true\"/>"), "is nil"},
        {"another root", "<Reward><REWARD_TYPE>STAR_RATING</REWARD_TYPE></Reward>",
         "expected the root element <Goal>, found <Reward>"},
        {"root in a namespace", "<Goal xmlns=\"urn:other\"/>", "in the namespace \"urn:other\""},
        {"truncated", GoalDocument("<MISSION_TYPE>REACH").substr(0, 60), "XML parse failed"},
        {"empty", "", "XML parse failed"},
        {"not XML", "MISSION_TYPE=REACH_NUM_COMBO", "No document element"},
    };
    for (const Case& c : cases) {
        Goal goal;
        // 9 appears in none of the documents, so finding it afterwards shows that the read stored
        // nothing.
        goal.NumEnemiesToDefeat = 9;
        std::string error;
        EXPECT_FALSE(engine::TryXmlRead(c.text, goal, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(goal.NumEnemiesToDefeat, 9) << c.name;
    }
}

TEST(XmlElement, ReadingIsNamespaceAware) {
    Goal goal;
    std::string error;
    // Another prefix for the instance namespace still marks nil; elements in a namespace are not ours.
    const std::string text =
        "<Goal xmlns:n=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:o=\"urn:other\">"
        "<NUM_ENEMIES_TO_DEFEAT n:nil=\"true\"/><o:MISSION_TYPE>WIN</o:MISSION_TYPE>"
        "<NUM_PRISMEX_TOKENS_TO_COLLECT nil=\"true\">4</NUM_PRISMEX_TOKENS_TO_COLLECT></Goal>";
    // Set beforehand so that the empty value below must come from the nil element and not from the
    // default.
    goal.NumEnemiesToDefeat = 1;
    // Success also shows that o:MISSION_TYPE was skipped: its text WIN is not a goal name and
    // would have failed the read.
    ASSERT_TRUE(engine::TryXmlRead(text, goal, error)) << error;
    EXPECT_FALSE(goal.NumEnemiesToDefeat.has_value());
    EXPECT_EQ(goal.NumPrismexTokensToCollect, 4);  // an unprefixed nil attribute is not the instance one
}

TEST(XmlElement, WritingAValueWithoutANameFails) {
    Goal goal;
    // A scoped enumeration has int as its underlying type, so the cast to 40 is well defined even
    // though no enumerator has that value.
    goal.Type = static_cast<GoalType>(40);
    std::string text = "previous";
    std::string error;
    EXPECT_FALSE(engine::TryXmlWrite(goal, text, error));
    EXPECT_EQ(error, "Goal/MISSION_TYPE: enumeration value 40 has no name");
    // The output text is replaced on success alone, so a caller can keep its earlier document
    // after a failure.
    EXPECT_EQ(text, "previous");
    Scalars scalars;
    // The bell character, U+0007, is not allowed in XML 1.0 even as a character reference, so the
    // write has to fail.
    scalars.Text = std::string("bell\a");
    EXPECT_FALSE(engine::TryXmlWrite(scalars, text, error));
}

}  // namespace
