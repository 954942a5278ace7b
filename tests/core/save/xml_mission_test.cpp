/*
 * Tests a mission whose condition exists in two forms: a live object and the text that is stored
 * for it. Content hooks translate between them: BeforeSerialize refreshes the text before ToJson
 * writes it, and AfterDeserialize rebuilds the live object once MakeFromJson has read the text.
 * The hooks are shared by all missions, so they have to be installed before a mission is read;
 * otherwise its text is kept but no live condition appears.
 */
#include "core/save/xml_mission.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/testing/test_world.h"

namespace {

using Zorbel::Missions::XmlMission;

// Stands in for the mission layer: a mission's condition is a counter kept in `live`, written as
// "count=N" into the condition text.
struct CounterConditions : XmlMission::Content {
    // Counts the calls of ResetCondition, so a test can also prove that the hook was not called.
    int resets = 0;
    // The cast holds because these tests put nothing but an int into live. An empty live gives
    // null, which stands for having no condition.
    static int* Counter(const XmlMission& m) { return static_cast<int*>(m.live.get()); }
    void BeforeSerialize(XmlMission& m) override {
        // Without a counter the condition text stays as it was, so text set by hand is not
        // overwritten.
        if (int* c = Counter(m)) m.SetConditionXmlString("count=" + std::to_string(*c));
    }
    void AfterDeserialize(XmlMission& m) override {
        const std::string& text = m.ConditionXmlString();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The prefix is 6 characters long: "count=4" leaves "4" for stoi.
        if (text.rfind("count=", 0) == 0)
            m.live = std::make_shared<int>(std::stoi(text.substr(6)));
        else
            m.live.reset();
    }
    bool HasCondition(const XmlMission& m) const override { return Counter(m) != nullptr; }
    // Needs a mission with a counter, since the pointer is used unchecked. Reset keeps to this by
    // not calling the hook for a mission without a condition.
    void ResetCondition(XmlMission& m) override {
        *Counter(m) = 0;
        ++resets;
    }
};

class XmlMissionTest : public ::testing::Test {
  protected:
    // Hooks left installed would reach the next test and break the one that expects no hooks.
    void TearDown() override { XmlMission::SetContentHooks(nullptr); }
    // A test may ignore the result, because the hooks have to stay in effect after the local
    // pointer is gone; it is returned for tests that read resets.
    std::shared_ptr<CounterConditions> InstallHooks() {
        auto hooks = std::make_shared<CounterConditions>();
        XmlMission::SetContentHooks(hooks);
        return hooks;
    }
    engine::testing::TestWorld world;
};

TEST_F(XmlMissionTest, ToJsonWritesTheFourMembersInOrder) {
    XmlMission mission;
    mission.SetConditionXmlString("<c/>");
    mission.SetGoalXmlString("<Goal/>");
    mission.SetRewardXmlString("<Reward/>");
    mission.SetRewardClaimed(true);
    EXPECT_EQ(mission.ToJson(), R"({"m_conditionXmlString":"<c/>","m_goalXmlString":"<Goal/>",)"
                                R"("m_rewardXmlString":"<Reward/>","m_rewardClaimed":true})");
}

TEST_F(XmlMissionTest, StoredFormRebuildsTheLiveCondition) {
    InstallHooks();
    XmlMission mission;
    mission.live = std::make_shared<int>(3);
    mission.SetGoalXmlString("<Goal/>");
    const std::string json = mission.ToJson();
    EXPECT_NE(json.find("count=3"), std::string::npos) << json;

    auto read = XmlMission::MakeFromJson(json);
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->HasCondition());
    EXPECT_EQ(*CounterConditions::Counter(*read), 3);
    EXPECT_EQ(read->GoalXmlString(), "<Goal/>");
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 0u);
}

TEST_F(XmlMissionTest, TextsThatDoNotReadGiveAMissionWithoutCondition) {
    InstallHooks();
    // The last text is valid JSON with a usable condition, but its claimed flag has the wrong
    // type. The whole text is rejected, so "count=4" must not show up in the mission.
    const char* const texts[] = {
        "not json",
        "",
        "[]",
        R"({"m_conditionXmlString":"count=4","m_rewardClaimed":"yes"})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        engine::LogCapture logs;
        auto mission = XmlMission::MakeFromJson(text);
        ASSERT_NE(mission, nullptr);
        EXPECT_FALSE(mission->HasCondition());
        EXPECT_EQ(mission->ConditionXmlString(), "");
        EXPECT_FALSE(mission->RewardClaimed());
        EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 1u);
    }
    // An empty object is a stored empty mission, not a failure.
    engine::LogCapture logs;
    auto empty = XmlMission::MakeFromJson("{}");
    EXPECT_FALSE(empty->HasCondition());
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(XmlMissionTest, WithoutHooksAMissionHasNoCondition) {
    // The condition text is kept although nothing can turn it into a live object.
    auto mission = XmlMission::MakeFromJson(R"({"m_conditionXmlString":"count=4"})");
    EXPECT_EQ(mission->ConditionXmlString(), "count=4");
    EXPECT_FALSE(mission->HasCondition());
}

TEST_F(XmlMissionTest, ResetEmptiesTheTextsAndRestartsTheCondition) {
    auto hooks = InstallHooks();
    auto mission = XmlMission::MakeFromJson(
        R"({"m_conditionXmlString":"count=4","m_goalXmlString":"g","m_rewardXmlString":"r","m_rewardClaimed":true})");
    ASSERT_TRUE(mission->HasCondition());
    mission->Reset();
    EXPECT_EQ(mission->ConditionXmlString(), "");
    EXPECT_EQ(mission->GoalXmlString(), "");
    EXPECT_EQ(mission->RewardXmlString(), "");
    EXPECT_FALSE(mission->RewardClaimed());
    // The texts are emptied, but the live condition is restarted and not removed: the count goes
    // from 4 to 0 and the mission still has its condition.
    ASSERT_TRUE(mission->HasCondition());
    EXPECT_EQ(*CounterConditions::Counter(*mission), 0);
    EXPECT_EQ(hooks->resets, 1);

    // Without a condition there is nothing to reset.
    XmlMission plain;
    plain.SetRewardClaimed(true);
    plain.Reset();
    EXPECT_FALSE(plain.RewardClaimed());
    EXPECT_EQ(hooks->resets, 1);
}

}  // namespace
