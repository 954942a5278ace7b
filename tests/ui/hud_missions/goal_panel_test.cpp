// The sliding goal panel: how long progress keeps it on screen, and when it leaves at once.

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/clock.h"
#include "tests/ui/hud_missions/hud_missions_test.h"
#include "ui/hud/missions/manage_mission_goals.h"

namespace {

using hud_missions_test::Progress;
using hud_missions_test::StubState;
using Zorbel::Missions::MissionGoals;
using Zorbel::UI::HUD::ManageMissionGoals;

// A panel with a 3 s delay that tracks the first two level goals.
class GoalPanelTest : public hud_missions_test::HudMissionsTest {
  protected:
    // Trackers, delay and controller are all in place before the element is activated. The
    // animator is fetched rather than added, so the test relies on the panel component bringing
    // one along.
    GoalPanelTest() {
        LevelGoal(MissionGoals::MISSION_ONE, first, "first");
        LevelGoal(MissionGoals::MISSION_TWO, second, "second");
        Files().AddFile("assets/Anim/Panel.asset.json", R"({"type": "engine.AnimatorController", "fields": {
            "parameters": [{"name": "ShouldMoveOnscreen", "type": "bool"}], "states": [{"name": "Offscreen"}]}})");
        engine::SceneObject& object = MakeElement("Goal Panel", {540, 1800}, nullptr, false);
        panel = &object.AddComponent<ManageMissionGoals>();
        panel->m_delayBeforeMoving = 3.0f;
        panel->m_missionsToTrack.emplace_back(&Tracker(MissionGoals::MISSION_ONE));
        panel->m_missionsToTrack.emplace_back(&Tracker(MissionGoals::MISSION_TWO));
        animator = object.GetComponent<engine::Animator>();
        animator->SetController(Files().LoadAsset<engine::AnimatorController>("Anim/Panel"));
        object.SetActive(true);
        world.Step(kDt);  // Start: it listens for progress
    }

    // The flag and the animator's bool, which must agree.
    bool OnScreen() {
        // Every check through this helper also compares the two, so a flag changed without telling
        // the animator fails wherever it happens.
        EXPECT_EQ(animator->GetBool("ShouldMoveOnscreen"), panel->ShouldMoveOnscreen());
        return panel->ShouldMoveOnscreen();
    }

    // A quarter of a second is exact in binary floating point, so the steps add up without
    // rounding and a 3 s delay ends on exactly the twelfth step.
    static constexpr float kDt = 0.25f;
    // The goals use these stubs, so a test can complete or reopen a mission by changing satisfied
    // after the panel was built.
    StubState first, second;
    ManageMissionGoals* panel = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(GoalPanelTest, ProgressAtZeroAndOneSecondHoldsThePanelUntilFourSeconds) {
    EXPECT_FALSE(OnScreen());
    Progress();  // t = 0
    EXPECT_TRUE(OnScreen());
    // The second event moves the end from 0 + 3 = 3 s to 1 + 3 = 4 s. The time left is restarted,
    // not added to what remained, which would give 6 s.
    world.StepSeconds(1.0f, kDt);
    Progress();  // t = 1
    world.StepSeconds(2.5f, kDt);
    EXPECT_TRUE(OnScreen()) << "3.5 s: past the first event's 3 s, within the second's";
    world.Step(kDt);
    EXPECT_TRUE(OnScreen()) << "3.75 s";
    world.Step(kDt);
    EXPECT_FALSE(OnScreen()) << "4 s";
    world.StepSeconds(1.0f, kDt);
    EXPECT_FALSE(OnScreen());
}

TEST_F(GoalPanelTest, TimeOnScreenRunsOnScaledTime) {
    Progress();
    engine::Time::SetTimeScale(0.0f);
    // Five seconds would outlast the delay if it ran on real time. At scale 0 none of it counts,
    // so afterwards the full 3 s are still to come: 2.75 s keep the panel and one more step drops
    // it.
    world.StepSeconds(5.0f, kDt);
    EXPECT_TRUE(OnScreen()) << "paused: the panel stays";
    engine::Time::SetTimeScale(1.0f);
    world.StepSeconds(2.75f, kDt);
    EXPECT_TRUE(OnScreen());
    world.Step(kDt);
    EXPECT_FALSE(OnScreen());
}

TEST_F(GoalPanelTest, ProgressWhenEveryTrackedMissionIsSatisfiedDropsThePanelAtOnce) {
    Progress();
    world.Step(kDt);
    first.satisfied = true;
    Progress();
    EXPECT_TRUE(OnScreen()) << "the second mission is still open";

    second.satisfied = true;
    Progress();
    EXPECT_FALSE(OnScreen()) << "on the event itself, not after the delay";

    // Tracked entries without a source or a mission do not hold the panel either.
    panel->m_missionsToTrack.emplace_back();
    panel->m_missionsToTrack.emplace_back(&Tracker(MissionGoals::DAILY));  // the save holds none
    Progress();
    EXPECT_FALSE(OnScreen());
    // The panel returns because one real mission is open again, which shows that the two added
    // entries neither hold the panel nor block it.
    second.satisfied = false;
    Progress();
    EXPECT_TRUE(OnScreen());
}

TEST_F(GoalPanelTest, SettingTheFlagRestartsTheTimeAndMovesTheAnimator) {
    panel->SetShouldMoveOnscreen(true);
    EXPECT_TRUE(OnScreen());
    world.StepSeconds(2.0f, kDt);
    panel->SetShouldMoveOnscreen(true);
    // 2 + 2.75 = 4.75 s have passed since the first call, more than the delay, so the panel can
    // only still be there because the second call restarted the time. Setting false then removes
    // it with 0.25 s left.
    world.StepSeconds(2.75f, kDt);
    EXPECT_TRUE(OnScreen());
    panel->SetShouldMoveOnscreen(false);
    EXPECT_FALSE(OnScreen());
}

}  // namespace
