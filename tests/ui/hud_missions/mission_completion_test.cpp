// The completion objects of the HUD: which mission object a widget follows, and when a mission
// counts as complete with and without the level's outcome.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/ui/hud_missions/hud_missions_test.h"
#include "ui/hud/missions/mission_widgets.h"

namespace {

using hud_missions_test::Progress;
using hud_missions_test::StubState;
using Zorbel::Levels::LevelTypes;
using Zorbel::Missions::MissionGoals;
using Zorbel::UI::HUD::EnableObjectOnMissionComplete;
using Zorbel::UI::HUD::SetActiveOnMissionStatus;
using Zorbel::XML::GoalType;

using MissionCompletionTest = hud_missions_test::HudMissionsTest;
using hud_missions_test::LevelRun;

// Two widgets with opposite m_valueToSet watch one goal, so each change of the condition must move
// the two targets in opposite directions.
TEST_F(MissionCompletionTest, CompletionObjectFollowsTheConditionOnStartAndOnEveryProgressEvent) {
    StubState state;
    LevelGoal(MissionGoals::MISSION_TWO, state, "goal-two");
    Tracker(MissionGoals::MISSION_TWO);
    engine::SceneObject& whenComplete = Target(true);
    // Both targets begin in the state opposite to the one expected after the start, so a widget
    // that does nothing fails the first two checks.
    engine::SceneObject& whileIncomplete = Target(false);
    auto& showOnCompletion = Widget<EnableObjectOnMissionComplete>(MissionGoals::MISSION_TWO);
    showOnCompletion.m_valueToSet = true;
    showOnCompletion.m_objectToEnable.Reset(&whenComplete);
    auto& showWhileIncomplete = Widget<EnableObjectOnMissionComplete>(MissionGoals::MISSION_TWO);
    // With false the target shows the negation: an unmet goal activates it and a met goal
    // deactivates it.
    showWhileIncomplete.m_valueToSet = false;
    showWhileIncomplete.m_objectToEnable.Reset(&whileIncomplete);

    world.Step();  // Start applies the rule to the unmet goal
    EXPECT_FALSE(whenComplete.ActiveSelf());
    EXPECT_TRUE(whileIncomplete.ActiveSelf());

    state.satisfied = true;
    // The condition already holds during this frame, so the unchanged target shows that the widget
    // reacts to the event and does not poll.
    world.Step();
    EXPECT_FALSE(whenComplete.ActiveSelf()) << "nothing changes until progress is reported";
    Progress();
    EXPECT_TRUE(whenComplete.ActiveSelf());
    EXPECT_FALSE(whileIncomplete.ActiveSelf());

    // Completion is not latched: once the condition stops holding, the next event has to undo the
    // switch.
    state.satisfied = false;  // a game reset starts the count again
    Progress();
    EXPECT_FALSE(whenComplete.ActiveSelf());
    EXPECT_TRUE(whileIncomplete.ActiveSelf());
}

// Four mission objects are set up, and the met goal belongs to the third. Choosing the untagged
// one, the one of another slot or the later one would give an unmet goal and leave the target
// inactive.
TEST_F(MissionCompletionTest, WidgetFollowsTheFirstTaggedMissionObjectOfItsSlot) {
    // Each object takes the goal the level holds when it is first read, so the objects can hold
    // different goals: only the first tagged object of the slot holds the met one.
    StubState unmet, met;
    met.satisfied = true;
    LevelGoal(MissionGoals::MISSION_ONE, unmet, "unmet-untagged");
    // Calling Mission() here makes the object read its goal now. Without these calls the objects
    // would first read later, after the level's goal had been replaced, and would no longer differ
    // as intended.
    ASSERT_NE(Tracker(MissionGoals::MISSION_ONE, false).Mission(),
              nullptr);  // untagged: not a mission object
    LevelGoal(MissionGoals::MISSION_TWO, unmet, "unmet-other-slot");
    ASSERT_NE(Tracker(MissionGoals::MISSION_TWO).Mission(), nullptr);
    LevelGoal(MissionGoals::MISSION_ONE, met, "met");
    ASSERT_NE(Tracker(MissionGoals::MISSION_ONE).Mission(), nullptr);
    // Replaces the level's goal once more. The object made before keeps the met goal it has
    // already read.
    LevelGoal(MissionGoals::MISSION_ONE, unmet, "unmet-later");
    ASSERT_NE(Tracker(MissionGoals::MISSION_ONE).Mission(), nullptr);

    engine::SceneObject& target = Target(false);
    auto& widget = Widget<EnableObjectOnMissionComplete>(MissionGoals::MISSION_ONE);
    widget.m_valueToSet = true;
    widget.m_objectToEnable.Reset(&target);
    world.Step();
    EXPECT_TRUE(target.ActiveSelf());

    // Without any mission object of its slot the widget leaves its object alone.
    engine::SceneObject& untouched = Target(true);
    // No mission object was made for the weekly slot. The target starts active, so a widget that
    // treated a missing mission as incomplete would switch it off.
    auto& lonely = Widget<EnableObjectOnMissionComplete>(MissionGoals::WEEKLY);
    lonely.m_valueToSet = true;
    lonely.m_objectToEnable.Reset(&untouched);
    world.Step();
    Progress();
    EXPECT_TRUE(untouched.ActiveSelf());
}

// One slot, one level and one outcome; the widget starts after the outcome is known.
struct StatusCase {
    // Also becomes the suffix of the generated test name, so it must be unique and made of letters
    // and digits.
    const char* name;
    MissionGoals slot;
    LevelTypes levelType;
    LevelRun run;
    bool satisfied;
    // The target should become active exactly when completion equals this value.
    bool valueToSet;
    bool expectActive;
};

// GoogleTest finds this through the namespace of StatusCase, so it has to stay beside that type.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class MissionStatusTest : public hud_missions_test::HudMissionsTest,
                          public ::testing::WithParamInterface<StatusCase> {};

// Level goals need the outcome of the level as well as their condition, except in the endless
// level. Daily and weekly missions depend on the condition alone.
TEST_P(MissionStatusTest, CompleteOnlyWhenTheLevelOutcomeAllowsIt) {
    const StatusCase& c = GetParam();
    level->m_levelType = c.levelType;
    StubState state;
    state.satisfied = c.satisfied;
    // Daily and weekly missions come from the save and the others from the level asset. LevelGoal
    // would put a daily goal into the third level slot, because GoalRef falls through to it.
    if (c.slot == MissionGoals::DAILY || c.slot == MissionGoals::WEEKLY)
        XmlMissionOf(c.slot, state, GoalType::DEFEAT_NUM_ENEMIES);
    else
        LevelGoal(c.slot, state, "goal");
    Tracker(c.slot);
    // Steps the world itself and dispatches the end of the level. It has to come before the widget
    // is made, so that the widget's start already sees the final outcome.
    Outcome(c.run);

    // Authored the other way, so that a widget that does nothing fails.
    engine::SceneObject& target = Target(!c.expectActive);
    auto& widget = Widget<SetActiveOnMissionStatus>(c.slot);
    widget.m_valueToSet = c.valueToSet;
    widget.m_objectToEnable.Reset(&target);
    world.Step();
    EXPECT_EQ(target.ActiveSelf(), c.expectActive);
}

// In the first case the goal is met but the level is lost, so it counts as incomplete, and with
// valueToSet true the target goes inactive. IncompleteShowsTheNegation has the same slot, level,
// run and condition but valueToSet false, so the target goes active.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, MissionStatusTest,
    ::testing::Values(StatusCase{"MetGoalOfALostRegularLevel", MissionGoals::MISSION_ONE, LevelTypes::ONE,
                                 LevelRun::LOST, true, true, false},
                      StatusCase{"MetGoalOfAWonRegularLevel", MissionGoals::MISSION_ONE, LevelTypes::ONE,
                                 LevelRun::WON, true, true, true},
                      StatusCase{"MetGoalOfALostBossLevel", MissionGoals::MISSION_TWO, LevelTypes::BOSS,
                                 LevelRun::LOST, true, true, false},
                      StatusCase{"UnmetGoalOfAWonLevel", MissionGoals::MISSION_THREE, LevelTypes::SIX,
                                 LevelRun::WON, false, true, false},
                      StatusCase{"MetGoalOfTheEndlessLevel", MissionGoals::MISSION_THREE, LevelTypes::ENDLESS,
                                 LevelRun::RUNNING, true, true, true},
                      StatusCase{"UnmetGoalOfTheEndlessLevel", MissionGoals::MISSION_ONE, LevelTypes::ENDLESS,
                                 LevelRun::RUNNING, false, true, false},
                      StatusCase{"MetDailyMissionOfALostLevel", MissionGoals::DAILY, LevelTypes::ONE,
                                 LevelRun::LOST, true, true, true},
                      StatusCase{"MetWeeklyMissionOfALostBossLevel", MissionGoals::WEEKLY, LevelTypes::BOSS,
                                 LevelRun::LOST, true, true, true},
                      StatusCase{"UnmetDailyMission", MissionGoals::DAILY, LevelTypes::ONE, LevelRun::WON,
                                 false, true, false},
                      StatusCase{"IncompleteShowsTheNegation", MissionGoals::MISSION_ONE, LevelTypes::ONE,
                                 LevelRun::LOST, true, false, true},
                      StatusCase{"CompleteHidesWithFalse", MissionGoals::WEEKLY, LevelTypes::ONE,
                                 LevelRun::RUNNING, true, false, false}),
    [](const ::testing::TestParamInfo<StatusCase>& p) { return std::string(p.param.name); });

// The endless level has no win to wait for, so a progress event is enough even though the run is
// still going on.
TEST_F(MissionCompletionTest, EndlessLevelGoalSwitchesAsSoonAsItsConditionHolds) {
    level->m_levelType = LevelTypes::ENDLESS;
    StubState state;
    LevelGoal(MissionGoals::MISSION_ONE, state, "goal");
    Tracker(MissionGoals::MISSION_ONE);
    Outcome(LevelRun::RUNNING);
    // Starts active so that the first check proves the widget switched it off for the unmet goal.
    engine::SceneObject& target = Target(true);
    auto& widget = Widget<SetActiveOnMissionStatus>(MissionGoals::MISSION_ONE);
    widget.m_valueToSet = true;
    widget.m_objectToEnable.Reset(&target);
    world.Step();
    EXPECT_FALSE(target.ActiveSelf());

    state.satisfied = true;
    Progress();
    EXPECT_TRUE(target.ActiveSelf()) << "the level is still running and not won";
}

// The condition is met from the beginning, so the level's outcome is what holds completion back
// until the win.
TEST_F(MissionCompletionTest, RegularLevelGoalTurnsCompleteOnProgressAfterTheLevelIsWon) {
    StubState state;
    state.satisfied = true;
    LevelGoal(MissionGoals::MISSION_ONE, state, "goal");
    Tracker(MissionGoals::MISSION_ONE);
    Outcome(LevelRun::RUNNING);
    engine::SceneObject& target = Target(true);
    auto& widget = Widget<SetActiveOnMissionStatus>(MissionGoals::MISSION_ONE);
    widget.m_valueToSet = true;
    widget.m_objectToEnable.Reset(&target);
    world.Step();
    EXPECT_FALSE(target.ActiveSelf());

    // Reaches the GameState because Outcome already let it start and listen. The event changes the
    // outcome but does not make the widget evaluate again.
    hud_missions_test::Dispatch(Zorbel::Events::GameEvents::GAME_OVER_SUCCESS);
    EXPECT_FALSE(target.ActiveSelf()) << "the widget waits for progress to be reported";
    Progress();
    EXPECT_TRUE(target.ActiveSelf());
}

// Outcome is deliberately not called, so there is no object with the game state tag.
TEST_F(MissionCompletionTest, WithoutALevelOutcomeTheStatusWidgetDoesNothing) {
    StubState state;
    state.satisfied = true;
    XmlMissionOf(MissionGoals::DAILY, state, GoalType::DEFEAT_NUM_ENEMIES);
    Tracker(MissionGoals::DAILY);
    // A daily mission does not depend on how the level ended, so with any outcome object present
    // this target would turn active. Staying inactive shows that the widget stops before it judges
    // the mission.
    engine::SceneObject& target = Target(false);
    auto& widget = Widget<SetActiveOnMissionStatus>(MissionGoals::DAILY);
    widget.m_valueToSet = true;
    widget.m_objectToEnable.Reset(&target);
    world.Step();
    Progress();
    EXPECT_FALSE(target.ActiveSelf()) << "a met daily mission, but no object tagged GameState";
}

}  // namespace
