// The daily and weekly mission record with its live parts: its JSON form, its way through the
// save file, and texts that do not read.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/save/save_to_disk.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/scene/scene_object.h"
#include "gameplay/triggers/enemy_triggers.h"
#include "gameplay/triggers/progress_triggers.h"
#include "progression/missions/daily_mission.h"
#include "tests/progression/missions/missions_test_support.h"

namespace {

using namespace Zorbel::Missions;
using missions_test::DefeatEnemies;
using Zorbel::Rewards::RewardType;
using Zorbel::Triggers::EnemiesDefeatedTrigger;
using Zorbel::Triggers::PrismexTokenTrigger;
using Zorbel::XML::Goal;
using Zorbel::XML::Reward;

// The exact text a mission writes, compared character by character, so member order, indentation
// and line ends all matter. In these raw strings the \" and \n are JSON escapes, not C++ ones. The
// condition has no XML declaration and uses the prefix i, while the goal and reward have a
// declaration and use xsi. The goal carries a reward of its own, separate from the mission's 25
// tokens.
const char* const kGoldenDailyMission =
    R"({"m_conditionXmlString":"<BaseTrigger xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" )"
    R"(i:type=\"EnemiesDefeatedTrigger\" xmlns=\"http://schemas.datacontract.org/2004/07/Zorbel.Triggers\">)"
    R"(<m_numEnemiesDefeated>0</m_numEnemiesDefeated><m_numEnemiesToDefeat>10</m_numEnemiesToDefeat>)"
    R"(</BaseTrigger>",)"
    R"("m_goalXmlString":"<?xml version=\"1.0\" encoding=\"utf-16\"?>\n)"
    R"(<Goal xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n)"
    R"(  <MISSION_TYPE>DEFEAT_NUM_ENEMIES</MISSION_TYPE>\n)"
    R"(  <NUM_ENEMIES_TO_DEFEAT>10</NUM_ENEMIES_TO_DEFEAT>\n)"
    R"(  <NUM_PRISMEX_TOKENS_TO_COLLECT xsi:nil=\"true\" />\n)"
    R"(  <COMBO_MULTIPLIER_TO_REACH xsi:nil=\"true\" />\n)"
    R"(  <REWARD>\n)"
    R"(    <REWARD_TYPE>CAMERA_FILTER</REWARD_TYPE>\n)"
    R"(    <BOOSTER_TYPE xsi:nil=\"true\" />\n)"
    R"(    <NUM_BOOSTERS xsi:nil=\"true\" />\n)"
    R"(    <NUM_PRISMEX_TOKENS xsi:nil=\"true\" />\n)"
    R"(  </REWARD>\n)"
    R"(</Goal>",)"
    R"("m_rewardXmlString":"<?xml version=\"1.0\" encoding=\"utf-16\"?>\n)"
    R"(<Reward xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n)"
    R"(  <REWARD_TYPE>NUM_PRISMEX_TOKENS</REWARD_TYPE>\n)"
    R"(  <BOOSTER_TYPE xsi:nil=\"true\" />\n)"
    R"(  <NUM_BOOSTERS xsi:nil=\"true\" />\n)"
    R"(  <NUM_PRISMEX_TOKENS>25</NUM_PRISMEX_TOKENS>\n)"
    R"(</Reward>",)"
    R"("m_rewardClaimed":false})";

// What a mission without a condition writes for that member. A missing goal or reward is written
// as an empty string instead.
const char* const kNilCondition =
    R"(<BaseTrigger i:nil="true" xmlns:i="http://www.w3.org/2001/XMLSchema-instance" )"
    R"(xmlns="http://schemas.datacontract.org/2004/07/Zorbel.Triggers"/>)";

class DailyMissionTest : public missions_test::MissionsTest {
  protected:
    // The three texts of a factory-made mission, as its JSON form holds them.
    struct Texts {
        std::string condition, goal, reward;
    };
    // Goes through ToJson because the mission fills in its texts only when the record is written;
    // asking for them directly on a new mission would give empty strings. A member missing from
    // the JSON makes at() throw, which fails the test.
    static Texts TextsOf(XmlMission& mission) {
        const nlohmann::json json = nlohmann::json::parse(mission.ToJson());
        return {json.at("m_conditionXmlString"), json.at("m_goalXmlString"), json.at("m_rewardXmlString")};
    }
    // Suits reading only: this JSON type sorts its keys, so m_rewardClaimed comes before
    // m_rewardXmlString, unlike in the golden text.
    static std::string JsonOf(const Texts& t, bool claimed) {
        return nlohmann::json{{"m_conditionXmlString", t.condition},
                              {"m_goalXmlString", t.goal},
                              {"m_rewardXmlString", t.reward},
                              {"m_rewardClaimed", claimed}}
            .dump();
    }
    // Each call makes a new object and component, so a Load uses a different one from the Save
    // before it and has to get its data from the file.
    Zorbel::Save::SaveToDisk& Disk() {
        return world.CreateObject("save").AddComponent<Zorbel::Save::SaveToDisk>();
    }
};

TEST_F(DailyMissionTest, FactoryMadeMissionWritesItsGoldenJson) {
    std::shared_ptr<XmlMission> mission = MakeFromXml(DefeatEnemies(10, Reward(25)));
    XmlMissionView view(mission);
    // The condition must be live as soon as the mission is made. The empty text is checked before
    // ToJson is called, since that call is what writes it.
    ASSERT_NE(dynamic_cast<EnemiesDefeatedTrigger*>(view.Condition()), nullptr);
    EXPECT_FALSE(view.IsRewardClaimed());
    EXPECT_TRUE(mission->ConditionXmlString().empty()) << "the texts are written only with the record";
    EXPECT_EQ(view.ToJson(), kGoldenDailyMission);

    // Reads the golden text back and writes it again. Getting the same text twice shows that
    // neither direction loses or reorders anything.
    std::shared_ptr<XmlMission> read = XmlMission::MakeFromJson(kGoldenDailyMission);
    XmlMissionView readView(read);
    auto* condition = dynamic_cast<EnemiesDefeatedTrigger*>(readView.Condition());
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->NumEnemiesToDefeat(), 10);
    ASSERT_NE(readView.Goal(), nullptr);
    EXPECT_EQ(*readView.Goal(), *view.Goal());
    ASSERT_NE(readView.Reward(), nullptr);
    EXPECT_EQ(readView.Reward()->NumPrismexTokens, 25);
    EXPECT_EQ(read->ToJson(), kGoldenDailyMission);
}

TEST_F(DailyMissionTest, SaveFileKeepsTheMissionsProgressAndClaimedFlag) {
    std::shared_ptr<XmlMission> mission =
        MakeFromXml(Zorbel::XML::Mission(Goal::MakeCollectPrismexTokensGoal(100, Reward()), Reward(40)));
    XmlMissionView view(mission);
    // The condition counts tokens only between OnAdded and OnRemoved. The total rises by 30 from
    // whatever it was, so the condition stands at 30 of 100 when it is saved.
    view.Condition()->OnAdded();
    Save().SetNumPrismexTokens(Save().NumPrismexTokens() + 30);
    view.Condition()->OnRemoved();
    mission->SetRewardClaimed(true);
    // The flag and the progress are set on the mission before it is stored and saved, so both must
    // come back from the file.
    Save().SetDailyMission(mission);
    ASSERT_TRUE(Disk().Save(Save()));

    std::shared_ptr<Zorbel::Save::SaveData> loaded;
    ASSERT_TRUE(Disk().Load(loaded));
    ASSERT_NE(loaded->DailyMission(), nullptr);
    XmlMissionView back(loaded->DailyMission());
    auto* tokens = dynamic_cast<PrismexTokenTrigger*>(back.Condition());
    ASSERT_NE(tokens, nullptr);
    EXPECT_EQ(tokens->NumPrismexTokens(), 30);
    EXPECT_EQ(tokens->TargetPrismexTokens(), 100);
    EXPECT_TRUE(back.IsRewardClaimed());
    ASSERT_NE(back.Reward(), nullptr);
    EXPECT_EQ(*back.Reward(), Reward(40));
    EXPECT_EQ(*back.Goal(), *view.Goal());

    // The record held no weekly mission: it comes back as one without anything live.
    ASSERT_NE(loaded->WeeklyMission(), nullptr);
    XmlMissionView weekly(loaded->WeeklyMission());
    EXPECT_EQ(weekly.Condition(), nullptr);
    EXPECT_EQ(weekly.Goal(), nullptr);
    // A mission that was never set is a normal state and must load without a warning.
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 0u);
}

// Each case spoils at most one text, apart from the one that empties all three, and expects the
// other parts to load. Empty texts and the nil condition mean that nothing is there and stay
// silent. Text that cannot be parsed, an unknown trigger class or a document of the wrong kind
// gives exactly one warning that names the member.
TEST_F(DailyMissionTest, TextThatDoesNotReadEmptiesOnlyItsOwnPart) {
    std::shared_ptr<XmlMission> source = MakeFromXml(DefeatEnemies(10, Reward(25)));
    const Texts good = TextsOf(*source);
    struct Case {
        const char* name;
        Texts texts;
        // Whether each live part is expected to be present after reading.
        bool condition, goal, reward;
        const char* warnedMember;  // null: no warning
    };
    const Case cases[] = {
        {"all readable", good, true, true, true, nullptr},
        {"all empty", {"", "", ""}, false, false, false, nullptr},
        {"nil condition", {kNilCondition, good.goal, good.reward}, false, true, true, nullptr},
        {"garbage condition",
         {"<not a condition", good.goal, good.reward},
         false,
         true,
         true,
         "m_conditionXmlString"},
        {"condition of an unknown class",
         {R"(<BaseTrigger xmlns:i="http://www.w3.org/2001/XMLSchema-instance" i:type="GoldTrigger" )"
          R"(xmlns="http://schemas.datacontract.org/2004/07/Zorbel.Triggers" />)",
          good.goal, good.reward},
         false,
         true,
         true,
         "m_conditionXmlString"},
        {"reward document as the goal",
         {good.condition, good.reward, good.reward},
         true,
         false,
         true,
         "m_goalXmlString"},
        {"garbage reward", {good.condition, good.goal, "garbage"}, true, true, false, "m_rewardXmlString"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The warning counts below are meant for one case, so messages from the previous case are
        // cleared first.
        world.Logs().Clear();
        std::shared_ptr<XmlMission> read = XmlMission::MakeFromJson(JsonOf(c.texts, true));
        ASSERT_NE(read, nullptr);
        XmlMissionView view(read);
        EXPECT_EQ(view.Condition() != nullptr, c.condition);
        EXPECT_EQ(view.Goal() != nullptr, c.goal);
        EXPECT_EQ(view.Reward() != nullptr, c.reward);
        EXPECT_TRUE(view.IsRewardClaimed()) << "the rest of the record still reads";
        if (c.warnedMember) {
            EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 1u);
            EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Warning, c.warnedMember), 1u);
        } else {
            EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 0u);
        }

        // Writing the record again replaces an unreadable text: a lost condition becomes the nil
        // document, and a lost goal or reward becomes an empty string. Text that was read properly
        // comes back unchanged.
        const Texts written = TextsOf(*read);
        if (c.condition)
            EXPECT_EQ(written.condition, good.condition);
        else
            EXPECT_EQ(written.condition, kNilCondition);
        EXPECT_EQ(written.goal, c.goal ? good.goal : "");
        EXPECT_EQ(written.reward, c.reward ? good.reward : "");
    }
}

// Saves a valid file, swaps the daily mission inside it for one with broken texts, and loads it
// again. The 77 tokens must survive, so a bad mission text does not reject the whole file.
TEST_F(DailyMissionTest, SaveFileWithUnreadableMissionTextsLoadsTheRest) {
    Save().SetNumPrismexTokens(77);
    ASSERT_TRUE(Disk().Save(Save()));
    const auto path = engine::Files::PersistentDataPath() / Zorbel::Save::SaveToDisk::JSON_FILENAME;
    std::string text;
    ASSERT_EQ(engine::Files::ReadAllText(path, text), engine::ReadResult::Ok);
    nlohmann::json json = nlohmann::json::parse(text);
    // Without this check the assignment below would quietly add the member if it had another name,
    // and the broken texts might never be read.
    ASSERT_TRUE(json.contains("m_dailyMission"));
    json["m_dailyMission"] = nlohmann::json::parse(JsonOf({"garbage", "<Goal", ""}, false));
    std::string error;
    ASSERT_TRUE(engine::Files::WriteAllText(path, json.dump(), error)) << error;

    std::shared_ptr<Zorbel::Save::SaveData> loaded;
    ASSERT_TRUE(Disk().Load(loaded));
    EXPECT_EQ(loaded->NumPrismexTokens(), 77);
    ASSERT_NE(loaded->DailyMission(), nullptr);
    // The mission itself is still created, only without its parts, so code that uses a loaded
    // mission has to check for a condition and a goal.
    EXPECT_FALSE(loaded->DailyMission()->HasCondition());
    EXPECT_EQ(XmlMissionView(loaded->DailyMission()).Goal(), nullptr);
    EXPECT_EQ(TextsOf(*loaded->DailyMission()).condition, kNilCondition);
}

// The condition starts with 3.5 of its 5 seconds elapsed and the reward claimed, so each thing
// that Reset changes has a value to lose.
TEST_F(DailyMissionTest, ResetEmptiesTheTextsClearsTheFlagAndRestartsTheCondition) {
    std::shared_ptr<XmlMission> mission = XmlMission::MakeFromJson(JsonOf(
        {R"(<BaseTrigger xmlns:i="http://www.w3.org/2001/XMLSchema-instance" i:type="TimedTrigger" )"
         R"(xmlns="http://schemas.datacontract.org/2004/07/Zorbel.Triggers"><m_duration>5</m_duration>)"
         R"(<m_elapsedTime>3.5</m_elapsedTime></BaseTrigger>)",
         "", ""},
        true));
    // The pointer is taken before Reset and used after it, so Reset has to restart this same
    // condition and not replace it. The mission stays alive throughout, while the view is only a
    // temporary.
    auto* timed = dynamic_cast<Zorbel::Triggers::TimedTrigger*>(XmlMissionView(mission).Condition());
    ASSERT_NE(timed, nullptr);
    EXPECT_FLOAT_EQ(timed->ElapsedTime(), 3.5f);
    mission->Reset();
    EXPECT_FALSE(mission->RewardClaimed());
    EXPECT_TRUE(mission->ConditionXmlString().empty());
    // Only the progress goes back to zero; the duration of 5 is part of the task and stays.
    EXPECT_FLOAT_EQ(timed->ElapsedTime(), 0.0f);
    EXPECT_FLOAT_EQ(timed->Duration(), 5.0f);
}

}  // namespace
