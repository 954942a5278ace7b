/*
 * Runs the mission tasks of the flow graphs against the global save data and checks token balance,
 * completion counters, claim state and the loot box image. Each test puts a mission into the save
 * data, makes a source for its slot, and then executes the task or checks the condition through
 * the fixture's host. Paying and counting are separate results: a completion is counted in the
 * slot named to the task even when nothing is paid.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/globals.h"
#include "core/xml/mission.h"
#include "flowtasks/actions/results_actions.h"
#include "flowtasks/conditionals/service_conditions.h"
#include "progression/missions/daily_mission.h"
#include "progression/missions/mission_slots.h"
#include "progression/missions/reward_completed_missions.h"
#include "progression/rewards/get_icon_for_reward.h"
#include "tests/flowtasks/flow_task_fixture.h"

namespace {

using engine::ActionStatus;
using Zorbel::Missions::MissionGoals;
using Zorbel::Missions::MissionSource;
using Zorbel::XML::Goal;
using Zorbel::XML::Reward;
namespace A = Zorbel::GraphTasks::Actions;
namespace C = Zorbel::GraphTasks::Conditionals;

// A daily and a weekly slot, and the results screen's payer.
class MissionTaskTest : public flowtasks_test::FlowTaskTest {
  protected:
    // Builds a source for one slot. The object stays inactive until its info component holds the
    // slot, so the source never becomes active with the wrong goal.
    MissionSource& Slot(MissionGoals slot) {
        engine::SceneObject& o = world.CreateObject("mission", nullptr, false);
        o.AddComponent<Zorbel::Missions::MissionGoalsInfo>().m_levelGoal = slot;
        MissionSource& source = o.AddComponent<MissionSource>();
        o.SetActive(true);
        return source;
    }
    // A mission that pays 50 tokens once `enemies` are defeated (none needed: met at once).
    static std::shared_ptr<Zorbel::Missions::XmlMission> Mission(int enemies) {
        // The 50 tokens belong to the mission; the goal inside it carries an empty reward of its
        // own.
        return Zorbel::Missions::MakeFromXml(
            Zorbel::XML::Mission(Goal::MakeDefeatEnemiesGoal(enemies, Reward()), Reward(50)));
    }
    // Runs the completion task once with a fresh instance. Success is expected on each call,
    // whether or not the mission pays, so callers must look at the balance and the counters to
    // learn what happened.
    void Complete(MissionSource& source, MissionGoals slot) {
        A::CompleteMission task;
        task.missionSourceParameter.SetValue(&source);
        task.rewardCompletedMissionsParameter.SetValue(payer);
        task.missionGoalsParameter.SetValue(slot);
        host.Attach(task);
        EXPECT_EQ(host.Execute(task), ActionStatus::Success);
    }
    bool CanComplete(MissionSource& source) {
        C::CanCompleteMission task;
        task.missionSource.SetValue(&source);
        host.Attach(task);
        return task.Check();
    }

    // The initialiser uses the world of the base fixture, which is constructed before this member.
    Zorbel::Missions::RewardCompletedMissions* payer =
        &world.CreateObject("results").AddComponent<Zorbel::Missions::RewardCompletedMissions>();
};

TEST_F(MissionTaskTest, AnUnsatisfiedDailyMissionIsCountedAndPaysNothing) {
    Globals::SaveData().SetDailyMission(Mission(3));
    MissionSource& daily = Slot(MissionGoals::DAILY);
    // The balance is read first and compared relatively, so the test doesn't depend on how many
    // tokens a new save holds.
    const int balance = Globals::SaveData().NumPrismexTokens();
    EXPECT_FALSE(CanComplete(daily));
    Complete(daily, MissionGoals::DAILY);
    EXPECT_EQ(Globals::SaveData().NumPrismexTokens(), balance);
    EXPECT_EQ(Globals::SaveData().GetNumDailyMissionsCompleted(), 1);
    // None of the three enemies was defeated, so the reward stays unclaimed although the
    // completion was counted.
    EXPECT_FALSE(daily.Mission()->IsRewardClaimed());
}

TEST_F(MissionTaskTest, ASatisfiedMissionIsPaidOnceAndCountedInItsSlot) {
    Globals::SaveData().SetWeeklyMission(Mission(0));
    MissionSource& weekly = Slot(MissionGoals::WEEKLY);
    const int balance = Globals::SaveData().NumPrismexTokens();
    EXPECT_TRUE(CanComplete(weekly));
    Complete(weekly, MissionGoals::WEEKLY);
    EXPECT_EQ(Globals::SaveData().NumPrismexTokens(), balance + 50);
    EXPECT_EQ(Globals::SaveData().GetNumWeeklyMissionsCompleted(), 1);
    // The weekly completion must not spill over into the daily counter.
    EXPECT_EQ(Globals::SaveData().GetNumDailyMissionsCompleted(), 0);
    EXPECT_FALSE(CanComplete(weekly)) << "claimed";

    // The second completion finds the reward claimed: the balance stays at +50 while the counter
    // goes from 1 to 2.
    Complete(weekly, MissionGoals::WEEKLY);
    EXPECT_EQ(Globals::SaveData().NumPrismexTokens(), balance + 50) << "paid once";
    EXPECT_EQ(Globals::SaveData().GetNumWeeklyMissionsCompleted(), 2) << "counted whatever happened";
}

TEST_F(MissionTaskTest, ASlotWithoutAMissionCannotCompleteAndALevelSlotCountsNothing) {
    Globals::SaveData().SetDailyMission(nullptr);
    MissionSource& daily = Slot(MissionGoals::DAILY);
    EXPECT_FALSE(CanComplete(daily));
    // This condition never gets a source, which must read as false, just like a source whose slot
    // is empty.
    C::CanCompleteMission none;
    host.Attach(none);
    EXPECT_FALSE(none.Check()) << "no source";
    // The source is the daily one, but the task is told MISSION_ONE, and neither the daily nor the
    // weekly counter moves.
    Complete(daily, MissionGoals::MISSION_ONE);
    EXPECT_EQ(Globals::SaveData().GetNumDailyMissionsCompleted(), 0);
    EXPECT_EQ(Globals::SaveData().GetNumWeeklyMissionsCompleted(), 0);
}

TEST_F(MissionTaskTest, SetLootBoxIconShowsTheRewardsIconOrLeavesTheImageAsItIs) {
    // Both sprites are blank and are told apart by address alone.
    engine::Sprite currency, authored;
    Zorbel::Rewards::RewardCollection rewards;
    Zorbel::Upgrades::BoosterIconCollection boosters;
    Zorbel::SelfieMode::FilterIconCollection filters;
    Zorbel::SelfieMode::HeadIconCollection heads;
    auto& picker = world.CreateObject("icons").AddComponent<Zorbel::Rewards::GetIconForReward>();
    picker.m_currencyIcon.Reset(&currency);
    picker.m_allRewards.Reset(&rewards);
    picker.m_boosterIconCollection.Reset(&boosters);
    picker.m_filterIconCollection.Reset(&filters);
    picker.m_headIconCollection.Reset(&heads);
    auto& image = world.CreateObject("loot box").AddComponent<engine::Image>();
    image.sprite.Reset(&authored);
    // Executes a fresh task on the same picker and image. It expects success even for a null
    // source, so only the sprite shows whether an icon was found.
    auto run = [&](MissionSource* source) {
        A::SetLootBoxIcon task;
        task.missionSourceParameter.SetValue(source);
        task.getIconForRewardParameter.SetValue(&picker);
        task.imageParameter.SetValue(&image);
        host.Attach(task);
        EXPECT_EQ(host.Execute(task), ActionStatus::Success);
    };

    Globals::SaveData().SetDailyMission(nullptr);
    MissionSource& daily = Slot(MissionGoals::DAILY);
    // A null source and a source without a mission are separate cases, and neither may clear the
    // authored sprite.
    run(nullptr);
    run(&daily);
    EXPECT_EQ(image.sprite.Get(), &authored) << "no mission: the image is left alone";

    // The mission is set after the source was activated, and the existing source must still pick
    // it up.
    Globals::SaveData().SetDailyMission(Mission(3));  // pays tokens
    run(&daily);
    EXPECT_EQ(image.sprite.Get(), &currency);
}

}  // namespace
