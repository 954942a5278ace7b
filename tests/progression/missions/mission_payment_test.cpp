// The slot source and the results flow's payer: which mission a slot gives, and what paying a
// level goal or a daily or weekly mission does to the save record.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "core/levels/level_data.h"
#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/scene/messages.h"
#include "engine/scene/scene_object.h"
#include "gameplay/triggers/logic_triggers.h"
#include "progression/missions/daily_mission.h"
#include "progression/missions/mission.h"
#include "progression/missions/mission_slots.h"
#include "progression/missions/reward_completed_missions.h"
#include "tests/progression/missions/missions_test_support.h"

namespace {

using namespace Zorbel::Missions;
using Zorbel::Rewards::RewardType;
using Zorbel::SelfieMode::SelfieModeFilters;
using Zorbel::SelfieMode::SelfieModeHeads;
using Zorbel::Upgrades::BoosterType;
using Zorbel::XML::Goal;
using Zorbel::XML::Reward;

// A level whose first goal pays 10 tokens when met (always), whose second pays a reward that the
// collection does not hold (always met), and whose third pays 10 tokens but is never met.
class MissionPaymentTest : public missions_test::MissionsTest {
  protected:
    // The base SetUp has to run first, since it clears the globals and registers the types that
    // the asset files name. The files are added before the level is loaded, because the level
    // refers to missions, which refer in turn to rewards and conditions.
    void SetUp() override {
        MissionsTest::SetUp();
        content.AddFile(
            "assets/Rewards/Tokens.asset.json",
            R"({"type": "Zorbel.Rewards.PrismexTokenReward", "guid": "tokens", "fields": {"m_numPrismexTokens": 10}})");
        // The amount of 500 makes a wrong payment easy to see: from a balance of 100 it would give
        // 600 or more, where the tests expect 110.
        content.AddFile(
            "assets/Rewards/Orphan.asset.json",
            R"({"type": "Zorbel.Rewards.PrismexTokenReward", "guid": "orphan", "fields": {"m_numPrismexTokens": 500}})");
        // Rewards are looked up here by guid when a level goal is paid. Leaving out the orphan
        // reward is what makes the second goal's lookup fail.
        content.AddFile("assets/Rewards/All.asset.json",
                        R"({"type": "Zorbel.Rewards.RewardCollection", "guid": "all",
                            "fields": {"m_rewardAssets": [{"asset": "Rewards/Tokens"}]}})");
        content.AddFile("assets/Conditions/True.asset.json",
                        R"({"type": "Zorbel.Triggers.TrueAsset", "guid": "cond-true", "fields": {}})");
        content.AddFile("assets/Conditions/False.asset.json",
                        R"({"type": "Zorbel.Triggers.FalseAsset", "guid": "cond-false", "fields": {}})");
        AddGoal("Met", "Rewards/Tokens", "Conditions/True");
        AddGoal("Orphan", "Rewards/Orphan", "Conditions/True");
        AddGoal("Unmet", "Rewards/Tokens", "Conditions/False");
        content.AddFile("assets/Levels/Level.asset.json",
                        R"({"type": "Zorbel.Levels.LevelData", "guid": "level", "fields": {
                            "m_goalOne": {"asset": "Missions/Met"}, "m_goalTwo": {"asset": "Missions/Orphan"},
                            "m_goalThree": {"asset": "Missions/Unmet"}}})");
        level = content.LoadAsset<Zorbel::Levels::LevelData>("Levels/Level");
        ASSERT_NE(level, nullptr);
        payer = &world.CreateObject("results").AddComponent<RewardCompletedMissions>();
        payer->m_allRewards.Reset(content.LoadAsset<Zorbel::Rewards::RewardCollection>("Rewards/All"));
        // This is the payer's own amount, kept different from the asset's 10 so that the two
        // cannot be confused. It is paid when a head or filter reward finds nothing left to
        // unlock, taking 100 to 107.
        payer->m_numPrismexTokens = 7;
        ASSERT_NE(payer->m_allRewards.Get(), nullptr);
    }
    // The name serves as both file name and guid. References are paths below assets without the
    // suffix, so "Missions/Met" in the level finds assets/Missions/Met.asset.json.
    void AddGoal(const std::string& name, const std::string& reward, const std::string& condition) {
        content.AddFile("assets/Missions/" + name + ".asset.json",
                        R"({"type": "Zorbel.Missions.MissionAsset", "guid": ")" + name +
                            R"(", "fields": {"m_reward": {"asset": ")" + reward +
                            R"("}, "m_condition": {"asset": ")" + condition + R"("}}})");
    }
    // A mission object of the level for `slot`.
    MissionSource& Slot(MissionGoals slot, bool tagged = true) {
        // The object is created inactive and switched on last, so the tag, the level and the slot
        // are already in place when its components become active.
        engine::SceneObject& o = world.CreateObject("mission", nullptr, false);
        if (tagged) o.SetTag(MISSION_TRACKER_TAG);
        // The level member is read at the time of the call, so a test that wants another level
        // must replace it before calling Slot.
        o.AddComponent<Zorbel::Levels::InstantiateOrGetLevelData>().m_defaultLevelData.Reset(level);
        o.AddComponent<MissionGoalsInfo>().m_levelGoal = slot;
        MissionSource& source = o.AddComponent<MissionSource>();
        o.SetActive(true);
        return source;
    }
    // A daily mission that is met at once and pays `reward`.
    static std::shared_ptr<XmlMission> MetMission(Reward reward) {
        // A target of zero enemies is met without any kill. The goal gets an empty reward of its
        // own, so what is paid comes from the mission's reward.
        std::shared_ptr<XmlMission> mission =
            MakeFromXml(Zorbel::XML::Mission(Goal::MakeDefeatEnemiesGoal(0, Reward()), std::move(reward)));
        return mission;
    }
    // The loop ends because each unlock removes the head just found, until GetNextLockedHead
    // returns false. The starting value of head is overwritten before it is used.
    void UnlockEveryHead() {
        SelfieModeHeads head{};
        while (Save().GetNextLockedHead(head)) Save().SetIsHeadUnlocked(head, true);
    }
    void UnlockEveryFilter() {
        SelfieModeFilters filter{};
        while (Save().GetNextLockedFilter(filter)) Save().SetIsFilterUnlocked(filter, true);
    }
    // Tests take this count before and after paying and compare the difference, so they need not
    // know how many heads a fresh save has unlocked.
    int LockedHeads() {
        int n = 0;
        for (SelfieModeHeads h : Globals::SelfieModeHeads()) n += Save().GetIsHeadUnlocked(h) ? 0 : 1;
        return n;
    }
    int LockedFilters() {
        int n = 0;
        for (SelfieModeFilters f : Globals::SelfieModeFilters()) n += Save().GetIsFilterUnlocked(f) ? 0 : 1;
        return n;
    }

    // SetUp fills both pointers. The fixture never deletes what they point to: the level comes
    // from content, and the payer is a component of an object in the world.
    Zorbel::Levels::LevelData* level = nullptr;
    RewardCompletedMissions* payer = nullptr;
};

// Follows a level goal from slot to level field to mission asset, and checks that the source keeps
// the built mission, since a claim flag set on one read must still be there on the next.
TEST_F(MissionPaymentTest, LevelGoalIsBuiltOnceFromItsSlotsAsset) {
    MissionSource& first = Slot(MissionGoals::MISSION_ONE);
    IMission* mission = first.Mission();
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(first.Mission(), mission) << "the same mission on every read";
    auto* goal = dynamic_cast<Mission*>(mission);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->RewardAssetGuid(), "tokens");
    EXPECT_EQ(goal->BaseTriggerAssetGuid(), "cond-true");
    // The asset only describes the condition. The mission holds a trigger object built from it,
    // here a TrueTrigger from a TrueAsset.
    EXPECT_NE(dynamic_cast<Zorbel::Triggers::TrueTrigger*>(goal->Condition()), nullptr);
    EXPECT_FALSE(goal->IsRewardClaimed());

    auto* third = dynamic_cast<Mission*>(Slot(MissionGoals::MISSION_THREE).Mission());
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->BaseTriggerAssetGuid(), "cond-false");
    EXPECT_NE(third, goal) << "each source builds its own";
}

// Writes a goal to JSON, checks the text and its field order, then reads it back, once from the
// good text and once from text with a damaged condition.
TEST_F(MissionPaymentTest, LevelGoalJsonCarriesItsConditionAndGuids) {
    auto* goal = dynamic_cast<Mission*>(Slot(MissionGoals::MISSION_ONE).Mission());
    ASSERT_NE(goal, nullptr);
    // The goal is paid before it is written, so that the claim flag is true. A flag left at false
    // could not show that reading restores it.
    goal->GetRewardFor(*payer);
    ASSERT_TRUE(goal->IsRewardClaimed());
    const std::string json = goal->ToJson();
    // The condition is expected at position 1, directly after the opening brace, which makes it
    // the first field.
    const std::size_t condition = json.find("\"m_conditionString\":\"<BaseTrigger ");
    const std::size_t claimed = json.find("\"m_rewardClaimed\":true");
    const std::size_t reward = json.find("\"m_rewardAssetGuid\":\"tokens\"");
    const std::size_t trigger = json.find("\"m_baseTriggerAssetGuid\":\"cond-true\"");
    // Checking the last position alone is enough. npos is the largest size_t value, so if an
    // earlier field were absent, its "less than the next" comparison below would fail.
    ASSERT_NE(trigger, std::string::npos) << json;
    EXPECT_TRUE(condition == 1 && condition < claimed && claimed < reward && reward < trigger) << json;
    // The condition is XML inside a JSON string, so its attribute quotes appear in the text with a
    // backslash before them.
    EXPECT_NE(json.find("i:type=\\\"TrueTrigger\\\""), std::string::npos) << json;

    std::shared_ptr<Mission> back = Mission::MakeFromJson(json);
    EXPECT_TRUE(back->IsRewardClaimed());
    EXPECT_EQ(back->RewardAssetGuid(), "tokens");
    EXPECT_NE(dynamic_cast<Zorbel::Triggers::TrueTrigger*>(back->Condition()), nullptr);

    // The condition text breaks off inside its first tag. That costs the goal its condition and
    // logs one warning naming the field, while the claim flag is still read.
    std::shared_ptr<Mission> broken = Mission::MakeFromJson(
        R"({"m_conditionString":"<BaseTrigger","m_rewardClaimed":true,"m_rewardAssetGuid":"tokens"})");
    EXPECT_EQ(broken->Condition(), nullptr);
    EXPECT_TRUE(broken->IsRewardClaimed()) << "the rest of the goal still reads";
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Warning, "m_conditionString"), 1u);
}

TEST_F(MissionPaymentTest, SlotWithoutAMissionAssetGivesNoMission) {
    content.AddFile("assets/Levels/Bare.asset.json", R"({"type": "Zorbel.Levels.LevelData", "guid": "bare",
        "fields": {"m_goalOne": {"asset": "Rewards/Tokens"}}})");
    // Replaces the fixture's level before any slot is made. This level fills the first goal with a
    // reward asset and leaves the others unset.
    level = content.LoadAsset<Zorbel::Levels::LevelData>("Levels/Bare");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Slot(MissionGoals::MISSION_ONE).Mission(), nullptr) << "a foreign asset is no mission";
    EXPECT_EQ(Slot(MissionGoals::MISSION_TWO).Mission(), nullptr) << "an empty goal is no mission";
    // A slot value outside the named ones has to give null and not fall through to another slot's
    // mission.
    EXPECT_EQ(Slot(static_cast<MissionGoals>(9)).Mission(), nullptr);
}

// Shows that the source remembers a mission but not the lack of one: null is looked up again on
// the next read, while a found view is kept from then on.
TEST_F(MissionPaymentTest, DailySlotGivesTheRecordsMissionAndAsksAgainWhileItHasNone) {
    MissionSource& daily = Slot(MissionGoals::DAILY);
    MissionSource& weekly = Slot(MissionGoals::WEEKLY);
    Save().SetDailyMission(nullptr);
    Save().SetWeeklyMission(nullptr);
    EXPECT_EQ(daily.Mission(), nullptr);
    EXPECT_EQ(weekly.Mission(), nullptr);

    std::shared_ptr<XmlMission> record = MetMission(Reward(5));
    Save().SetDailyMission(record);
    auto* view = dynamic_cast<XmlMissionView*>(daily.Mission());
    ASSERT_NE(view, nullptr) << "nothing was cached while the record had no mission";
    EXPECT_EQ(view->RecordPtr(), record);
    // Only the daily record was filled, so the weekly slot must still find nothing.
    EXPECT_EQ(weekly.Mission(), nullptr);

    // The condition is added here and removed at the end of the test, so it stays added while the
    // claim flag changes and the stored mission is replaced.
    view->Condition()->OnAdded();
    view->Record().SetRewardClaimed(true);
    EXPECT_TRUE(Save().DailyMission()->RewardClaimed()) << "the view is the record itself";
    // The save record now holds another mission, but the source goes on returning the view of the
    // first one.
    Save().SetDailyMission(MetMission(Reward(6)));
    EXPECT_EQ(daily.Mission(), view) << "once it has one the source keeps it";
    view->Condition()->OnRemoved();
}

// Of the six sources one may pay, taking the balance from 100 to 110. The amounts differ so that a
// wrong payment can be traced: the orphan would add 500, the daily mission 1000 and the weekly one
// 2000.
TEST_F(MissionPaymentTest, ClaimRewardsPaysEachMetLevelGoalOnce) {
    MissionSource& met = Slot(MissionGoals::MISSION_ONE);
    MissionSource& orphan = Slot(MissionGoals::MISSION_TWO);
    MissionSource& unmet = Slot(MissionGoals::MISSION_THREE);
    // This has the same met goal as the first source, so the missing tag is the one thing that can
    // keep it from being claimed.
    MissionSource& untagged = Slot(MissionGoals::MISSION_ONE, false);
    MissionSource& daily = Slot(MissionGoals::DAILY);
    MissionSource& weekly = Slot(MissionGoals::WEEKLY);
    Save().SetDailyMission(MetMission(Reward(1000)));
    Save().SetWeeklyMission(MetMission(Reward(2000)));
    Save().SetNumPrismexTokens(100);

    // The first call goes through the method's registered name, the later one is direct. The
    // second finds the met goals already claimed and leaves the balance at 110.
    ASSERT_TRUE(engine::CallMethod(*payer, "ClaimRewards"));
    EXPECT_EQ(Save().NumPrismexTokens(), 110);
    EXPECT_TRUE(met.Mission()->IsRewardClaimed());
    EXPECT_TRUE(orphan.Mission()->IsRewardClaimed()) << "claimed although its reward was not found";
    EXPECT_FALSE(unmet.Mission()->IsRewardClaimed());
    EXPECT_FALSE(untagged.Mission()->IsRewardClaimed());
    EXPECT_FALSE(daily.Mission()->IsRewardClaimed()) << "daily and weekly missions are paid elsewhere";
    EXPECT_FALSE(weekly.Mission()->IsRewardClaimed());

    payer->ClaimRewards();
    EXPECT_EQ(Save().NumPrismexTokens(), 110);
}

// Pays one record per row through its view and compares tokens, boosters and unlocks, so a reward
// that reaches the wrong part of the save record also fails.
TEST_F(MissionPaymentTest, DailyAndWeeklyRewardsPayByTheirKind) {
    const int intMax = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        Reward reward;
        bool allUnlocked;
        int tokens;        // balance after, from 100
        int damageBoosts;  // held after, from 2
        int headsUnlocked, filtersUnlocked;
    };
    // Built from the kind alone and then given just one of its two booster fields. With either the
    // count or the type missing, the two boosters held stay at two.
    Reward boostersWithoutCount(RewardType::NUM_BOOSTERS);
    boostersWithoutCount.BoosterType = BoosterType::DAMAGE;
    Reward boostersWithoutType(RewardType::NUM_BOOSTERS);
    boostersWithoutType.NumBoosters = 3;
    // Sums that would overflow stop at the largest int: 100 tokens, or 2 boosters, plus intMax
    // gives intMax. A filter or head reward unlocks exactly one item, or pays the payer's 7 tokens
    // if none is locked.
    const Case cases[] = {
        {"tokens", Reward(25), false, 125, 2, 0, 0},
        {"tokens saturate", Reward(intMax), false, intMax, 2, 0, 0},
        {"tokens without a count", Reward(RewardType::NUM_PRISMEX_TOKENS), false, 100, 2, 0, 0},
        {"boosters", Reward(BoosterType::DAMAGE, 3), false, 100, 5, 0, 0},
        {"boosters saturate", Reward(BoosterType::DAMAGE, intMax), false, 100, intMax, 0, 0},
        {"boosters without a count", boostersWithoutCount, false, 100, 2, 0, 0},
        {"boosters without a type", boostersWithoutType, false, 100, 2, 0, 0},
        {"star rating", Reward(RewardType::STAR_RATING), false, 100, 2, 0, 0},
        {"camera filter", Reward(RewardType::CAMERA_FILTER), false, 100, 2, 0, 1},
        {"camera filter, all unlocked", Reward(RewardType::CAMERA_FILTER), true, 107, 2, 0, 0},
        {"selfie head", Reward(RewardType::SELFIE_MODE_HEAD), false, 100, 2, 1, 0},
        {"selfie head, all unlocked", Reward(RewardType::SELFIE_MODE_HEAD), true, 107, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a fresh save record. The reset has to come before the balances are
        // set, or it would wipe them.
        Globals::ResetForTests();
        Save().SetNumPrismexTokens(100);
        Save().SetNumPurchasedBoostersOfType(BoosterType::DAMAGE, 2);
        if (c.allUnlocked) {
            UnlockEveryHead();
            UnlockEveryFilter();
        }
        // Counted after the optional unlocking, so that only what the payment itself unlocks
        // enters the differences below.
        const int lockedHeads = LockedHeads();
        const int lockedFilters = LockedFilters();
        // A new record is made for each row, because the claim flag stays on the record and would
        // block a later payment.
        std::shared_ptr<XmlMission> record = MetMission(c.reward);
        XmlMissionView view(record);

        view.GetRewardFor(*payer);
        EXPECT_TRUE(record->RewardClaimed()) << "marked claimed whether or not anything was paid";
        EXPECT_EQ(Save().NumPrismexTokens(), c.tokens);
        EXPECT_EQ(Save().GetNumPurchasedBoostersOfType(BoosterType::DAMAGE), c.damageBoosts);
        // Boosters must go to the type the reward names, so the count of another type stays at
        // zero.
        EXPECT_EQ(Save().GetNumPurchasedBoostersOfType(BoosterType::ENERGY), 0);
        EXPECT_EQ(lockedHeads - LockedHeads(), c.headsUnlocked);
        EXPECT_EQ(lockedFilters - LockedFilters(), c.filtersUnlocked);

        view.GetRewardFor(*payer);
        EXPECT_EQ(Save().NumPrismexTokens(), c.tokens) << "paid once";
        EXPECT_EQ(Save().GetNumPurchasedBoostersOfType(BoosterType::DAMAGE), c.damageBoosts);
    }
}

// Covers three records that must leave the balance at 100: one short of its target, one
// default-built and one met but without a reward. The single balance check at the end covers them
// all.
TEST_F(MissionPaymentTest, MissionThatIsNotMetOrHasNothingLiveIsNotClaimed) {
    std::shared_ptr<XmlMission> unmet =
        MakeFromXml(Zorbel::XML::Mission(Goal::MakeDefeatEnemiesGoal(3, Reward()), Reward(50)));
    std::shared_ptr<XmlMission> bare = std::make_shared<XmlMission>();
    Save().SetNumPrismexTokens(100);
    for (const auto& record : {unmet, bare}) {
        XmlMissionView view(record);
        view.GetRewardFor(*payer);
        EXPECT_FALSE(record->RewardClaimed());
    }
    // A met mission whose reward record is missing is claimed and pays nothing.
    Zorbel::XML::Mission noReward(Goal::MakeDefeatEnemiesGoal(0, Reward()), Reward());
    // An empty Reward() still leaves a reward object in place. Resetting the pointer is what makes
    // the reward missing.
    noReward.Reward.reset();
    std::shared_ptr<XmlMission> unpaid = MakeFromXml(noReward);
    // The view is a temporary, yet the claim outlasts it, because it is written to the shared
    // record.
    XmlMissionView(unpaid).GetRewardFor(*payer);
    EXPECT_TRUE(unpaid->RewardClaimed());
    EXPECT_EQ(Save().NumPrismexTokens(), 100);
}

// Both objects hold the same goal and differ only in the tag. They are first moved to the
// persistent scene, so that a move by the cleanup shows as a changed scene id and the untagged
// object can be seen to stay.
TEST_F(MissionPaymentTest, CleanupMovesTheMissionObjectsIntoTheActiveScene) {
    MissionSource& kept = Slot(MissionGoals::MISSION_ONE);
    MissionSource& other = Slot(MissionGoals::MISSION_ONE, false);
    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    ASSERT_TRUE(scenes.MoveObjectToScene(kept.GetSceneObject(), scenes.PersistentScene()));
    ASSERT_TRUE(scenes.MoveObjectToScene(other.GetSceneObject(), scenes.PersistentScene()));
    // Designer events reach it by name.
    ASSERT_TRUE(engine::CallMethod(*payer, "CleanupMissions"));
    EXPECT_EQ(kept.GetSceneObject().SceneId(), scenes.GetActiveScene().Handle());
    EXPECT_EQ(other.GetSceneObject().SceneId(), scenes.PersistentScene().Handle());
}

}  // namespace
