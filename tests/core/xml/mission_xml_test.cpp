/*
 * Reads mission feeds from XML into the model, writes them back and checks the factories that
 * build goals and rewards. The feed tests wrap goal and reward fragments in a complete document
 * and either inspect the result or expect the whole document to be refused. The factory tests run
 * tables that pair an input with the expected kind and counts. Counts are optional, so an empty
 * one is different from zero, and a goal or reward fills only the fields that belong to its kind.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>

#include "core/xml/goal.h"
#include "core/xml/mission.h"
#include "core/xml/reward.h"
#include "engine/io/xml_element.h"

namespace {

using namespace Zorbel::XML;
using Zorbel::Gameplay::AlienFormType;
using Zorbel::Gameplay::EntityType;
using Zorbel::Rewards::RewardType;
using Zorbel::Upgrades::BoosterType;

// A feed document with one mission whose goal and reward bodies are given.
std::string FeedWith(const std::string& goal, const std::string& reward,
                     const std::string& date = "2024-03-05") {
    // The declaration says utf-16 although the text is held in a narrow string, so the reader must
    // not decode by what is declared. The xsi namespace is declared on the root because some
    // fragments use xsi:nil.
    return R"(<?xml version="1.0" encoding="utf-16"?>)"
           R"(<MISSION_COLLECTION xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
           "<START_DATE>" +
           date + "</START_DATE><MISSIONS><MISSION><GOAL>" + goal + "</GOAL><REWARD>" + reward +
           "</REWARD></MISSION></MISSIONS></MISSION_COLLECTION>";
}

// A fragment without its enclosing GOAL element, so a case can append further elements, such as
// the goal's own reward, before it is wrapped.
const std::string kComboGoal =
    "<MISSION_TYPE>REACH_NUM_COMBO</MISSION_TYPE><COMBO_MULTIPLIER_TO_REACH>5</COMBO_MULTIPLIER_TO_REACH>";
const std::string kTokenReward =
    "<REWARD_TYPE>NUM_PRISMEX_TOKENS</REWARD_TYPE><NUM_PRISMEX_TOKENS>25</NUM_PRISMEX_TOKENS>";

TEST(MissionXml, FeedDocumentsReadIntoTheModel) {
    using Check = std::function<void(const MissionCollection&)>;
    // One document with its expected outcome. The check runs only on a document that was read;
    // leaving it empty turns the case into an expected rejection.
    struct Case {
        const char* name;
        std::string xml;
        Check check;  // empty: the document is rejected
    };
    // The accepted documents come first, then the rejected ones. Names must match exactly: an
    // extra letter, another case or the number of a value is refused, and so are a malformed
    // count, a malformed date and a different root element.
    const Case cases[] = {
        {"combo goal leaves the other counts empty", FeedWith(kComboGoal, kTokenReward),
         [](const MissionCollection& c) {
             // Both at and value throw when something is missing, so a mission or goal that was
             // not read fails the test instead of being read as garbage.
             const Goal& g = c.Missions.at(0).Goal.value();
             EXPECT_EQ(g.GoalType, GoalType::REACH_NUM_COMBO);
             EXPECT_EQ(g.ComboMultiplierToReach, 5);
             // Elements that are absent from the document leave their counts empty; they do not
             // become 0.
             EXPECT_FALSE(g.NumEnemiesToDefeat.has_value());
             EXPECT_FALSE(g.NumPrismexTokensToCollect.has_value());
         }},
        {"booster reward has no token amount",
         FeedWith(kComboGoal,
                  "<REWARD_TYPE>NUM_BOOSTERS</REWARD_TYPE><BOOSTER_TYPE>SPEED</BOOSTER_TYPE><NUM_BOOSTERS>2</"
                  "NUM_BOOSTERS>"),
         [](const MissionCollection& c) {
             const Reward& r = c.Missions.at(0).Reward.value();
             EXPECT_EQ(r.RewardType, RewardType::NUM_BOOSTERS);
             EXPECT_EQ(r.BoosterType, BoosterType::SPEED);
             EXPECT_EQ(r.NumBoosters, 2);
             // The token amount belongs to another reward kind, so it stays empty here although
             // the reward itself is complete.
             EXPECT_FALSE(r.NumPrismexTokens.has_value());
         }},
        {"start date reads as that day at midnight", FeedWith(kComboGoal, kTokenReward, "2024-03-05"),
         [](const MissionCollection& c) {
             using namespace std::chrono;
             EXPECT_EQ(c.StartDate, year{2024} / March / day{5});
             // The date holds only a calendar day. Converted to seconds it falls on 00:00 of that
             // day, with no shift to a neighbouring one.
             EXPECT_EQ(sys_seconds{sys_days{c.StartDate}}, sys_days{year{2024} / March / day{5}} + 0s);
         }},
        {"empty MISSIONS is an empty list",
         R"(<MISSION_COLLECTION><START_DATE>2024-01-01</START_DATE><MISSIONS /></MISSION_COLLECTION>)",
         [](const MissionCollection& c) { EXPECT_TRUE(c.Missions.empty()); }},
        {"goal keeps its own reward apart from the mission's",
         FeedWith(kComboGoal + "<REWARD><REWARD_TYPE>STAR_RATING</REWARD_TYPE></REWARD>", kTokenReward),
         [](const MissionCollection& c) {
             // The goal's reward is a plain member while the mission's is optional. Both use the
             // same element name at different depths, so the reader must not let one overwrite the
             // other: the star rating stays with the goal and the 25 tokens with the mission.
             EXPECT_EQ(c.Missions.at(0).Goal.value().Reward.RewardType, RewardType::STAR_RATING);
             EXPECT_EQ(c.Missions.at(0).Reward.value().RewardType, RewardType::NUM_PRISMEX_TOKENS);
             EXPECT_EQ(c.Missions.at(0).Reward.value().NumPrismexTokens, 25);
         }},
        {"nil count reads as empty",
         FeedWith("<MISSION_TYPE>DEFEAT_NUM_ENEMIES</MISSION_TYPE><NUM_ENEMIES_TO_DEFEAT xsi:nil=\"true\" />",
                  "<REWARD_TYPE>NUM_BOOSTERS</REWARD_TYPE><BOOSTER_TYPE>DAMAGE</BOOSTER_TYPE>"
                  "<NUM_BOOSTERS xsi:nil=\"true\" />"),
         [](const MissionCollection& c) {
             // An element marked nil is present but has no value. It must read as an empty count
             // and not fail as a malformed number.
             EXPECT_FALSE(c.Missions.at(0).Goal.value().NumEnemiesToDefeat.has_value());
             EXPECT_FALSE(c.Missions.at(0).Reward.value().NumBoosters.has_value());
             EXPECT_EQ(c.Missions.at(0).Reward.value().BoosterType, BoosterType::DAMAGE);
         }},
        {"an entry without a goal or with a nil reward reads without them",
         R"(<MISSION_COLLECTION xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
         "<START_DATE>2024-03-05</START_DATE><MISSIONS><MISSION><REWARD>" +
             kTokenReward + "</REWARD></MISSION><MISSION><GOAL>" + kComboGoal +
             R"(</GOAL><REWARD xsi:nil="true" /></MISSION></MISSIONS></MISSION_COLLECTION>)",
         [](const MissionCollection& c) {
             // Indexing below is unchecked, so the size is asserted first. The assertion leaves
             // only this lambda, and the loop goes on with the next case.
             ASSERT_EQ(c.Missions.size(), 2u);
             EXPECT_FALSE(c.Missions[0].Goal.has_value());
             EXPECT_TRUE(c.Missions[0].Reward.has_value());
             EXPECT_TRUE(c.Missions[1].Goal.has_value());
             EXPECT_FALSE(c.Missions[1].Reward.has_value());
         }},
        {"unknown goal kind", FeedWith("<MISSION_TYPE>REACH_NUM_COMBOS</MISSION_TYPE>", kTokenReward), {}},
        {"goal kind in the wrong case",
         FeedWith("<MISSION_TYPE>reach_num_combo</MISSION_TYPE>", kTokenReward),
         {}},
        {"goal kind as a number", FeedWith("<MISSION_TYPE>32</MISSION_TYPE>", kTokenReward), {}},
        {"booster type in the wrong case",
         FeedWith(kComboGoal, "<REWARD_TYPE>NUM_BOOSTERS</REWARD_TYPE><BOOSTER_TYPE>Speed</BOOSTER_TYPE>"),
         {}},
        {"unknown reward kind", FeedWith(kComboGoal, "<REWARD_TYPE>GOLD</REWARD_TYPE>"), {}},
        {"malformed count",
         FeedWith("<MISSION_TYPE>DEFEAT_NUM_ENEMIES</MISSION_TYPE><NUM_ENEMIES_TO_DEFEAT>ten</"
                  "NUM_ENEMIES_TO_DEFEAT>",
                  kTokenReward),
         {}},
        {"malformed date", FeedWith(kComboGoal, kTokenReward, "05/03/2024"), {}},
        {"another root", "<MISSIONS><MISSION /></MISSIONS>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new collection for each case, so missions from an earlier document cannot hide a
        // failed read or spoil the check that nothing was kept.
        MissionCollection read;
        std::string error;
        const bool ok = engine::TryXmlRead(c.xml, read, error);
        if (c.check) {
            // A wrongly refused document ends the whole test here, with the reader's message,
            // since there would be nothing to check.
            ASSERT_TRUE(ok) << error;
            c.check(read);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_FALSE(error.empty());
            EXPECT_TRUE(read.Missions.empty());  // nothing of a rejected document is kept
        }
    }
}

TEST(MissionXml, WrittenCollectionReadsBackEqual) {
    using namespace std::chrono;
    MissionCollection written;
    written.StartDate = year{2025} / December / day{31};
    // Mixes the ways to build a goal and a reward. In the first mission, 5 is the combo to reach
    // and 40 the goal's own token reward, while the mission itself gives three boosters. The
    // second uses the factories and kinds whose data is not a count.
    written.Missions = {
        Mission::MakeMission(Goal(GoalType::REACH_NUM_COMBO, 5, Reward(40)), Reward(BoosterType::ENERGY, 3)),
        Mission::MakeMission(Goal::MakeDefeatEnemiesGoal(12, Reward(RewardType::CAMERA_FILTER)),
                             Reward::MakeSelfieModeHeadReward(Zorbel::SelfieMode::SelfieModeHeads::ZIPRA)),
    };
    std::string text, error;
    ASSERT_TRUE(engine::TryXmlWrite(written, text, error)) << error;
    // The written text is checked as well, because reading back alone would also succeed if writer
    // and reader agreed on a wrong spelling.
    EXPECT_NE(text.find("<START_DATE>2025-12-31</START_DATE>"), std::string::npos) << text;
    EXPECT_NE(text.find("<MISSION_TYPE>REACH_NUM_COMBO</MISSION_TYPE>"), std::string::npos) << text;
    MissionCollection read;
    ASSERT_TRUE(engine::TryXmlRead(text, read, error)) << error;
    // Compares the complete collection, so a field lost in either direction shows up here.
    EXPECT_EQ(read, written);
}

TEST(MissionXml, GoalAndRewardStandAloneDocumentsAreNamedAfterTheirType) {
    std::string goalText, rewardText, error;
    const Goal goal(GoalType::COLLECT_PRISMEX_TOKENS, 300, Reward(BoosterType::SPEED, 2));
    ASSERT_TRUE(engine::TryXmlWrite(goal, goalText, error)) << error;
    ASSERT_TRUE(engine::TryXmlWrite(goal.Reward, rewardText, error)) << error;
    // The space after the name makes sure that the root is called exactly this and not something
    // longer that begins the same way.
    EXPECT_NE(goalText.find("<Goal "), std::string::npos) << goalText;
    EXPECT_NE(rewardText.find("<Reward "), std::string::npos) << rewardText;

    Goal goalRead;
    Reward rewardRead;
    ASSERT_TRUE(engine::TryXmlRead(goalText, goalRead, error)) << error;
    ASSERT_TRUE(engine::TryXmlRead(rewardText, rewardRead, error)) << error;
    EXPECT_EQ(goalRead, goal);
    EXPECT_EQ(rewardRead, goal.Reward);
    // A reward document is not a goal document.
    EXPECT_FALSE(engine::TryXmlRead(rewardText, goalRead, error));
}

TEST(MissionXml, GoalConstructorFillsTheCountOfItsKind) {
    struct Case {
        GoalType kind;
        // Tells which of the three counts the constructor must fill for this kind; the other two
        // have to stay empty.
        bool enemies, tokens, combo;
    };
    // The kinds that defeat something share the enemy count, whether they name an enemy, a group
    // or the player's form. Combo and token goals each have a count of their own.
    const Case cases[] = {
        {GoalType::REACH_NUM_COMBO, false, false, true},
        {GoalType::COLLECT_PRISMEX_TOKENS, false, true, false},
        {GoalType::DEFEAT_NUM_HIVE_QUEEN, true, false, false},
        {GoalType::DEFEAT_NUM_ENEMIES_AS_JARN, true, false, false},
        {GoalType::DEFEAT_NUM_DAMAGE_BOOST_BOTS, true, false, false},
    };
    for (const Case& c : cases) {
        const Goal g(c.kind, 7, Reward(RewardType::STAR_RATING));
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(g.GoalType, c.kind);
        // The same 7 is passed for each kind. With DEFEAT_NUM_HIVE_QUEEN it must land in the enemy
        // count, and the token and combo counts must equal nullopt.
        EXPECT_EQ(g.NumEnemiesToDefeat, c.enemies ? std::optional<int>(7) : std::nullopt);
        EXPECT_EQ(g.NumPrismexTokensToCollect, c.tokens ? std::optional<int>(7) : std::nullopt);
        EXPECT_EQ(g.ComboMultiplierToReach, c.combo ? std::optional<int>(7) : std::nullopt);
        EXPECT_EQ(g.Reward.RewardType, RewardType::STAR_RATING);
    }
    // The factories choose the kind themselves, so only the amount and the reward are passed in.
    EXPECT_EQ(Goal::MakeCollectPrismexTokensGoal(9, Reward(1)).NumPrismexTokensToCollect, 9);
    EXPECT_EQ(Goal::MakeDefeatEnemiesGoal(4, Reward(1)).GoalType, GoalType::DEFEAT_NUM_ENEMIES);
}

TEST(MissionXml, EnemyTypeGoalsFollowTheTable) {
    // Enemy types are bit flags, and some sums have a kind of their own: 33 is 1 + 32, melee
    // clowns and melee bees, and gives the melee group. In the same way 132 is 4 + 128 and 1088 is
    // 64 + 1024. A sum without its own kind, such as 3 from 1 + 2, falls back to the swarm group,
    // and so does 0.
    const std::pair<int, GoalType> cases[] = {
        {1, GoalType::DEFEAT_NUM_MELEE_CLOWNS},
        {2, GoalType::DEFEAT_NUM_RANGED_CLOWNS},
        {4, GoalType::DEFEAT_NUM_SHIELDER_CLOWNS},
        {8, GoalType::DEFEAT_NUM_SWARM_MELEE_CLOWNS},
        {16, GoalType::DEFEAT_NUM_GRINMAW},
        {32, GoalType::DEFEAT_NUM_MELEE_BEES},
        {33, GoalType::DEFEAT_NUM_MELEE_ENEMIES},
        {64, GoalType::DEFEAT_NUM_RANGED_BEES},
        {128, GoalType::DEFEAT_NUM_SHIELDER_BEES},
        {132, GoalType::DEFEAT_NUM_SHIELDER_ENEMIES},
        {256, GoalType::DEFEAT_NUM_SWARM_MELEE_BEES},
        {512, GoalType::DEFEAT_NUM_HIVE_QUEEN},
        {1024, GoalType::DEFEAT_NUM_RANGED_BOTS},
        {1088, GoalType::DEFEAT_NUM_RANGED_ENEMIES},
        {2048, GoalType::DEFEAT_NUM_SUMMON_BOTS},
        {4096, GoalType::DEFEAT_NUM_HEAVY_RANGED_BOTS},
        {8192, GoalType::DEFEAT_NUM_DAMAGE_BOOST_BOTS},
        {16384, GoalType::DEFEAT_NUM_KRAVOTH},
        // The swarm group and any unnamed combination.
        {264, GoalType::DEFEAT_NUM_SWARM_MELEE_ENEMIES},
        {3, GoalType::DEFEAT_NUM_SWARM_MELEE_ENEMIES},
        {0, GoalType::DEFEAT_NUM_SWARM_MELEE_ENEMIES},
    };
    for (const auto& [type, kind] : cases) {
        // The cast lets the table hold combinations that have no enumerator. Enemy count and
        // reward must come through unchanged whichever kind is chosen.
        const Goal g = Goal::MakeDefeatEnemiesOfTypeGoal(static_cast<EntityType>(type), 6, Reward(10));
        EXPECT_EQ(g.GoalType, kind) << type;
        EXPECT_EQ(g.NumEnemiesToDefeat, 6) << type;
        EXPECT_EQ(g.Reward.NumPrismexTokens, 10) << type;
    }
}

TEST(MissionXml, FormGoalsFollowTheTable) {
    // Forms are numbered in sequence from 0 and are not flags. A number beyond the last form, here
    // 42, gets the same kind as form 10.
    const std::pair<int, GoalType> cases[] = {
        {0, GoalType::DEFEAT_NUM_ENEMIES_AS_JARN},     {1, GoalType::DEFEAT_NUM_ENEMIES_AS_QUADFIST},
        {2, GoalType::DEFEAT_NUM_ENEMIES_AS_PYRANT},   {3, GoalType::DEFEAT_NUM_ENEMIES_AS_REEKWING},
        {4, GoalType::DEFEAT_NUM_ENEMIES_AS_BOULDRON}, {5, GoalType::DEFEAT_NUM_ENEMIES_AS_CRYSTAK},
        {6, GoalType::DEFEAT_NUM_ENEMIES_AS_BRAINLET}, {7, GoalType::DEFEAT_NUM_ENEMIES_AS_HYDRAX},
        {8, GoalType::DEFEAT_NUM_ENEMIES_AS_VOLTAGON}, {9, GoalType::DEFEAT_NUM_ENEMIES_AS_THORNLASH},
        {10, GoalType::DEFEAT_NUM_ENEMIES_AS_ZIPRA},   {42, GoalType::DEFEAT_NUM_ENEMIES_AS_ZIPRA},
    };
    for (const auto& [form, kind] : cases) {
        const Goal g = Goal::MakeDefeatEnemiesAsCharacterGoal(static_cast<AlienFormType>(form), 3, Reward(1));
        EXPECT_EQ(g.GoalType, kind) << form;
        EXPECT_EQ(g.NumEnemiesToDefeat, 3) << form;
    }
}

TEST(MissionXml, RewardFactoriesSetTheKindAndOnlyTheirData) {
    // The expected values for one reward. An empty optional is an expectation too: the factory
    // must leave that field unset.
    struct Case {
        const char* name;
        Reward reward;
        RewardType kind;
        std::optional<BoosterType> booster;
        std::optional<int> boosters, tokens;
    };
    using Zorbel::SelfieMode::SelfieModeFilters;
    using Zorbel::SelfieMode::SelfieModeHeads;
    // A default reward already has a kind, the camera filter. The filter and head rows check the
    // kind and that no booster or token data was set along with it.
    const Case cases[] = {
        {"default", Reward(), RewardType::CAMERA_FILTER, std::nullopt, std::nullopt, std::nullopt},
        {"tokens", Reward::MakePrismexTokenReward(75), RewardType::NUM_PRISMEX_TOKENS, std::nullopt,
         std::nullopt, 75},
        {"boosters", Reward::MakeBoosterReward(BoosterType::CURRENCY, 4), RewardType::NUM_BOOSTERS,
         BoosterType::CURRENCY, 4, std::nullopt},
        {"filter", Reward::MakeCameraFilterReward(SelfieModeFilters::FILTER_NINE), RewardType::CAMERA_FILTER,
         std::nullopt, std::nullopt, std::nullopt},
        {"head", Reward::MakeSelfieModeHeadReward(SelfieModeHeads::CLASSIC_ZIPRA),
         RewardType::SELFIE_MODE_HEAD, std::nullopt, std::nullopt, std::nullopt},
        {"kind only", Reward(RewardType::STAR_RATING), RewardType::STAR_RATING, std::nullopt, std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reward.RewardType, c.kind);
        // Comparing optionals covers both sides: equal values when both are set, or both empty. A
        // booster type set on a token reward would fail here.
        EXPECT_EQ(c.reward.BoosterType, c.booster);
        EXPECT_EQ(c.reward.NumBoosters, c.boosters);
        EXPECT_EQ(c.reward.NumPrismexTokens, c.tokens);
    }
}

TEST(MissionXml, EnemyTypesAreSpelledAsNamedValuesOrTheirParts) {
    // A value with a name of its own is spelled with that name, although 33 could also be split
    // into 1 and 32. Only an unnamed sum such as 3 is spelled as its parts, separated by a space.
    EXPECT_EQ(engine::FlagsToNames(static_cast<EntityType>(33)), "MELEE_ENEMIES");
    EXPECT_EQ(engine::FlagsToNames(static_cast<EntityType>(3)), "MELEE_CLOWN RANGED_CLOWN");
    EXPECT_EQ(engine::FlagsToNames(EntityType::SWARM_MELEE_ENEMIES), "SWARM_MELEE_ENEMIES");
    // The way back combines the listed names into one value, 1 + 2 = 3.
    EXPECT_EQ(engine::FlagsFromNames<EntityType>("MELEE_CLOWN RANGED_CLOWN"), static_cast<EntityType>(3));
}

// Every value reads back from its name, and no two values share one.
template <class E, std::size_t N>
void ExpectNamesRoundTrip(const std::array<E, N>& values) {
    std::set<std::string_view> seen;
    for (E value : values) {
        const std::string_view name = engine::EnumToName(value);
        EXPECT_FALSE(name.empty()) << static_cast<int>(value);
        EXPECT_EQ(engine::EnumFromName<E>(name), value) << name;
        // The second part of the insert result is false when the name is already in the set, which
        // means that two values share it.
        EXPECT_TRUE(seen.insert(name).second) << name;
    }
}

TEST(MissionXml, EveryValueOfTheNamedEnumerationsHasItsOwnName) {
    // The XML reader and writer go by these names, so a value without one, or two values with the
    // same one, could not survive a round trip.
    ExpectNamesRoundTrip(Zorbel::EnumLists::GoalTypes);
    ExpectNamesRoundTrip(Zorbel::Sequence<RewardType, 5>());
    ExpectNamesRoundTrip(Zorbel::EnumLists::BoosterTypes);
    ExpectNamesRoundTrip(Zorbel::EnumLists::AlienFormTypes);
    // Fits the enemy type table above: 15 single flags from 1 to 16384 plus the four sums 33, 132,
    // 264 and 1088 make 19.
    EXPECT_EQ(std::size(engine::EnumNames<EntityType>::entries), 19u);
    // Spelled out literally, because a round trip would also pass with names that differ from
    // those in the feed.
    EXPECT_EQ(engine::EnumToName(GoalType::REACH_NUM_COMBO), "REACH_NUM_COMBO");
    EXPECT_EQ(engine::EnumToName(RewardType::SELFIE_MODE_HEAD), "SELFIE_MODE_HEAD");
}

}  // namespace
