/*
 * Drives a follower that shows a UI panel during the game phases in its mask and fades it out in
 * the others. A test adds the panel first and the controller second, steps once so that both have
 * started, then switches phases through the controller and watches the alpha, the interactable
 * flag and the active flag. Two clocks matter: the fade runs in real time, while the deactivation
 * after it waits for game time.
 */
#include "kit/canvas/fade_on_state_behavior.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "kit/app/game_controller.h"
#include "kit/canvas/canvas_group_fader.h"
#include "tests/kit/kit_test_world.h"

namespace {

using kit_testing::KitTest;
using State = GameController::State;

// A power of two adds up without rounding, so the 0.25 s fade is exactly 8 steps and the waits
// below fall clearly on one side of it.
constexpr float kDt = 1.0f / 32.0f;

class FadeOnStateTest : public KitTest {
  protected:
    // A follower of `mask` with a fader of 0.25 s, made before the controller so that it sees the
    // value 0 first, then Intro.
    FadeOnStateBehavior& AddFollower(State mask, bool withFader = true) {
        engine::SceneObject& object = world.CreateObject("panel");
        group = &object.AddComponent<engine::CanvasGroup>();
        if (withFader) object.AddComponent<CanvasGroupFader>().fadeDuration = 0.25f;
        auto& f = object.AddComponent<FadeOnStateBehavior>();
        // Setting the mask after AddComponent is early enough, because Start runs in the first
        // Step.
        f.stateToMatch = mask;
        return f;
    }
    GameController& AddController() {
        return world.CreateObject("GameController").AddComponent<GameController>();
    }

    engine::CanvasGroup* group = nullptr;
};

TEST_F(FadeOnStateTest, MatchingPhaseShowsAndFadesInOthersFadeOutThenDeactivate) {
    FadeOnStateBehavior& follower = AddFollower(State::Play);
    engine::SceneObject& object = follower.GetSceneObject();
    GameController& controller = AddController();
    world.Step(kDt);  // the follower's Start (0 matches: fade in), then the controller's (Intro: fade out)
    EXPECT_TRUE(follower.initialized());
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_FALSE(group->interactable);
    world.StepSeconds(0.3f, kDt);
    EXPECT_FALSE(object.ActiveSelf()) << "inactive once fadeDuration game seconds passed";

    controller.EnterPlayState();
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_TRUE(group->interactable);
    world.StepSeconds(0.3f, kDt);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(object.ActiveSelf());
}

TEST_F(FadeOnStateTest, WhilePausedItFadesOutInRealTimeButStaysActiveUntilGameTimePasses) {
    FadeOnStateBehavior& follower = AddFollower(State::Play);
    engine::SceneObject& object = follower.GetSceneObject();
    GameController& controller = AddController();
    world.Step(kDt);
    controller.EnterPlayState();
    world.StepSeconds(0.3f, kDt);
    ASSERT_FLOAT_EQ(group->alpha(), 1.0f);

    controller.Pause();
    controller.EnterEndState();
    // One real second is four times the 0.25 s fade, so alpha reaches 0, yet no game time passes
    // and the object stays active.
    world.StepSeconds(1.0f, kDt);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_TRUE(object.ActiveSelf());

    controller.UnPause();
    // The wait counts game time from the unpausing: 0.2 s is short of 0.25 s, and the further 0.1
    // s passes it.
    world.StepSeconds(0.2f, kDt);
    EXPECT_TRUE(object.ActiveSelf());
    world.StepSeconds(0.1f, kDt);
    EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(FadeOnStateTest, ANewPhaseReplacesAFadeOutStillWaiting) {
    FadeOnStateBehavior& follower = AddFollower(StateFlags::SetFlag(State::Play, State::End));
    engine::SceneObject& object = follower.GetSceneObject();
    GameController& controller = AddController();
    world.Step(kDt);
    controller.EnterPlayState();
    world.StepSeconds(0.3f, kDt);
    controller.EnterStartState();  // fades out, waiting to deactivate
    world.StepSeconds(0.1f, kDt);
    controller.EnterEndState();  // matches again before the wait ends
    // 0.5 s is longer than what was left of the 0.25 s wait, so a deactivation still pending from
    // the Start phase would show here as an inactive object.
    world.StepSeconds(0.5f, kDt);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(FadeOnStateTest, WithoutAFaderItLogsAnErrorAndSwitchesTheObjectAtOnce) {
    FadeOnStateBehavior& follower = AddFollower(State::Play, false);
    engine::SceneObject& object = follower.GetSceneObject();
    GameController& controller = AddController();
    world.Step(kDt);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "has no CanvasGroupFader"));
    EXPECT_FALSE(object.ActiveSelf());
    controller.EnterPlayState();
    EXPECT_TRUE(object.ActiveSelf());
}

}  // namespace
