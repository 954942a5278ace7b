/*
 * Steps canvas group fades frame by frame and checks the opacity together with the two input
 * flags, interactable and blocksRaycasts. A fade takes its first step as soon as it starts, so
 * tests read a changed opacity before they step the world again. The fixture runs one frame
 * beforehand, because that first step uses the latest frame time. The Extensions routines jump
 * ahead by a fixed lead and can overlap, while CanvasGroupFader scales its duration to the
 * distance left and replaces a running fade. The toggle tests check changes that are applied at
 * once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/controls/toggle.h"
#include "kit/app/game_controller.h"
#include "kit/canvas/canvas_group_extensions.h"
#include "kit/canvas/canvas_group_fader.h"
#include "kit/canvas/canvas_group_toggles.h"
#include "tests/kit/kit_test_world.h"

namespace {

using kit_testing::KitTest;

// A frame time that binary floats hold exactly, so that fade clocks land on their marks.
constexpr float kDt = 1.0f / 32.0f;

class CanvasGroupFadeTest : public KitTest {
  protected:
    void SetUp() override { world.Step(kDt); }  // the unscaled frame time the first fade step reads

    engine::CanvasGroup& AddGroup(float alpha, bool flags) {
        auto& g = groupObject.AddComponent<engine::CanvasGroup>();
        g.SetAlpha(alpha);
        g.interactable = flags;
        g.blocksRaycasts = flags;
        return g;
    }
    // FlagsOn and FlagsOff are not opposites: a group with only one flag set fails both, so a
    // half-switched state cannot pass either check.
    static bool FlagsOn(const engine::CanvasGroup& g) { return g.interactable && g.blocksRaycasts; }
    static bool FlagsOff(const engine::CanvasGroup& g) { return !g.interactable && !g.blocksRaycasts; }

    engine::SceneObject& groupObject = world.CreateObject("panel");
};

// ---- Extensions ------------------------------------------------------------------------------

TEST_F(CanvasGroupFadeTest, HelperFadeInJumpsByTheLeadAndSwitchesTheFlagsOnlyAtTheEnd) {
    engine::CanvasGroup& g = AddGroup(0.0f, false);
    const engine::RoutineHandle fade = driver.StartRoutine(Extensions::FadeIn(g, 1.0f));
    EXPECT_FLOAT_EQ(g.alpha(), 0.135f);
    world.StepFrames(4, kDt);
    // The lead of 0.135 is added once and the rest follows the clock: 0.135 + 4/32 = 0.26.
    EXPECT_FLOAT_EQ(g.alpha(), 0.135f + 4 * kDt);
    world.StepFrames(28, kDt);  // t = 1: still within the fade, opacity clamped
    EXPECT_FLOAT_EQ(g.alpha(), 1.0f);
    // The flags wait for the clock, not for the opacity. Because of the lead the opacity is full
    // after about 0.865 s, but the group takes no input until the second has passed.
    EXPECT_TRUE(FlagsOff(g));
    EXPECT_FALSE(fade.IsDone());
    world.Step(kDt);  // t passes 1 s
    EXPECT_TRUE(FlagsOn(g));
    EXPECT_FLOAT_EQ(g.alpha(), 1.0f);
    EXPECT_TRUE(fade.IsDone());
}

TEST_F(CanvasGroupFadeTest, HelperFadeOutDropsByTheLeadWithTheFlagsOffAtOnce) {
    engine::CanvasGroup& g = AddGroup(1.0f, true);
    const engine::RoutineHandle fade = driver.StartRoutine(Extensions::FadeOut(g, 1.0f));
    EXPECT_FLOAT_EQ(g.alpha(), 0.865f);
    // A fade out switches the flags in its first step, so a panel that is still partly visible no
    // longer takes input.
    EXPECT_TRUE(FlagsOff(g));
    world.StepFrames(8, kDt);
    EXPECT_FLOAT_EQ(g.alpha(), 0.865f - 8 * kDt);
    // Together with the 8 frames before, this makes 33, one more than the 32 that fill the second,
    // because the routine ends only once its clock has passed the duration.
    world.StepFrames(25, kDt);
    EXPECT_TRUE(fade.IsDone());
    EXPECT_EQ(g.alpha(), 0.0f);
}

TEST_F(CanvasGroupFadeTest, HelperFadeStartsFromTheCurrentOpacity) {
    engine::CanvasGroup& g = AddGroup(0.5f, false);
    driver.StartRoutine(Extensions::FadeIn(g, 1.0f));
    EXPECT_FLOAT_EQ(g.alpha(), 0.635f);
}

TEST_F(CanvasGroupFadeTest, HelperFadesWithoutADurationEndAtOnceEvenAtAFrameTimeOfZero) {
    // With a frame time of 0 and a duration of 0, dividing one by the other would give 0 / 0,
    // which is NaN. The isnan check below guards against that.
    world.Step(0.0f);
    struct Case {
        bool fadeIn;
        float duration;
    };
    for (const Case c : {Case{true, 0.0f}, Case{true, -1.0f}, Case{false, 0.0f}, Case{false, -1.0f}}) {
        auto& g = world.CreateObject("case").AddComponent<engine::CanvasGroup>();
        g.SetAlpha(c.fadeIn ? 0.0f : 1.0f);
        // The flags start as the opposite of what the fade should leave, so a fade that forgot to
        // set them would fail.
        g.interactable = g.blocksRaycasts = !c.fadeIn;
        const engine::RoutineHandle fade = driver.StartRoutine(c.fadeIn ? Extensions::FadeIn(g, c.duration)
                                                                        : Extensions::FadeOut(g, c.duration));
        EXPECT_TRUE(fade.IsDone()) << c.fadeIn << " " << c.duration;
        EXPECT_FALSE(std::isnan(g.alpha()));
        EXPECT_EQ(g.alpha(), c.fadeIn ? 1.0f : 0.0f);
        EXPECT_EQ(FlagsOn(g), c.fadeIn);
    }
}

TEST_F(CanvasGroupFadeTest, SetInteractiveWithoutDurationOrControllerAppliesAtOnce) {
    engine::CanvasGroup& g = AddGroup(0.4f, false);
    Extensions::SetInteractive(g, true, 0.0f);
    EXPECT_EQ(g.alpha(), 1.0f);
    EXPECT_TRUE(FlagsOn(g));
    Extensions::SetInteractive(g, false, 0.5f);  // no GameController in the scene
    EXPECT_EQ(g.alpha(), 0.0f);
    EXPECT_TRUE(FlagsOff(g));
}

TEST_F(CanvasGroupFadeTest, SetInteractiveFadesRunSideBySideOnTheController) {
    // SetInteractive runs its fades on a GameController. Without one it applies the end state at
    // once, as the test before this shows.
    world.CreateObject("GameController").AddComponent<GameController>();
    world.Step(kDt);
    engine::CanvasGroup& g = AddGroup(1.0f, true);
    Extensions::SetInteractive(g, false, 0.5f);
    EXPECT_FLOAT_EQ(g.alpha(), 0.865f);
    Extensions::SetInteractive(g, true, 1.0f);  // starts from 0.865: 0.135 + 0.865 = 1
    EXPECT_FLOAT_EQ(g.alpha(), 1.0f);
    // 40 frames are 1.25 s, longer than either duration, so both routines have ended by now.
    world.StepFrames(40, kDt);
    // The fade in ended first (flags on); the fade out was not stopped and wrote its end after it.
    EXPECT_EQ(g.alpha(), 0.0f);
    // The fade out cleared the flags at its start and does not touch them at its end, so the
    // values set by the fade in remain.
    EXPECT_TRUE(FlagsOn(g));
}

// ---- CanvasGroupFader ------------------------------------------------------------------------

class CanvasGroupFaderTest : public CanvasGroupFadeTest {
  protected:
    CanvasGroupFader& AddFader(float alpha, float duration) {
        group = &AddGroup(alpha, true);
        auto& f = groupObject.AddComponent<CanvasGroupFader>();
        f.fadeDuration = duration;
        return f;
    }
    engine::CanvasGroup* group = nullptr;
};

TEST_F(CanvasGroupFaderTest, FadeOutFromHalfReachesZeroAtAQuarterOfTheTimeAndEndsAtHalf) {
    // Starting half-way halves the duration, and the opacity falls by t / D from 0.5, not from 1.
    // It therefore reaches 0 at half of D, and the routine runs on at 0 until D is over.
    CanvasGroupFader& fader = AddFader(0.5f, 0.5f);  // D = 0.5 * 0.5 = 0.25 s
    fader.FadeOut();
    EXPECT_TRUE(FlagsOff(*group));
    const engine::RoutineHandle fade = fader.fadeSequence.value().Handle();
    // t after each frame: 1/32, 2/32, ...; opacity 0.5 - t / 0.25, reaching 0 at t = 0.125.
    const std::vector<float> expected = {0.375f, 0.25f, 0.125f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    // FadeOut() has already taken step 0, so the world is stepped only from i = 1. At index i the
    // clock stands at (i + 1) / 32, which makes the first value 0.5 - 0.125 = 0.375.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (i > 0) world.Step(kDt);
        EXPECT_FLOAT_EQ(group->alpha(), expected[i]) << "step " << i;
        EXPECT_FALSE(fade.IsDone()) << "step " << i;
    }
    world.Step(kDt);  // t = 0.25 s
    EXPECT_TRUE(fade.IsDone());
}

TEST_F(CanvasGroupFaderTest, FadeInFromFullOnlySwitchesTheFlags) {
    CanvasGroupFader& fader = AddFader(1.0f, 0.5f);
    group->interactable = false;
    group->blocksRaycasts = false;
    // No distance is left, so the duration is 0.5 * (1 - 1) = 0 and the routine ends within the
    // call, but it still has to switch the flags.
    fader.FadeIn();
    EXPECT_TRUE(fader.fadeSequence.value().Handle().IsDone());
    EXPECT_TRUE(FlagsOn(*group));
    EXPECT_EQ(group->alpha(), 1.0f);
}

TEST_F(CanvasGroupFaderTest, FadeInFromZeroTakesTheFullDurationWithinTheRange) {
    CanvasGroupFader& fader = AddFader(0.0f, 0.25f);
    // The range caps the opacity and does not rescale the fade. Half-way the value is 0.5, where a
    // fade scaled to the maximum would be at 0.375.
    fader.alpha.SetMax(0.75f);
    fader.FadeIn();
    world.StepFrames(3, kDt);  // t = 4/32: half-way, 0.5, within the range
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    world.StepFrames(6, kDt);
    EXPECT_FLOAT_EQ(group->alpha(), 0.75f);
    EXPECT_TRUE(fader.fadeSequence.value().Handle().IsDone());
}

TEST_F(CanvasGroupFaderTest, ANewFadeReplacesTheRunningOne) {
    CanvasGroupFader& fader = AddFader(1.0f, 1.0f);
    fader.FadeOut();
    // FadeIn puts its own routine into fadeSequence, so the handle of the fade out has to be
    // fetched before that.
    const engine::RoutineHandle out = fader.fadeSequence.value().Handle();
    world.StepFrames(7, kDt);  // t = 0.25
    EXPECT_FLOAT_EQ(group->alpha(), 0.75f);
    fader.FadeIn();  // D = 1 * (1 - 0.75): t 1/32 -> 0.75 + 0.25 * (1/32) / 0.25
    EXPECT_FLOAT_EQ(group->alpha(), 0.75f + kDt);
    world.StepFrames(10, kDt);
    // A stopped routine does not count as done, which tells a replaced fade from one that ran to
    // its end.
    EXPECT_FALSE(out.IsDone()) << "stopped, not run to its end";
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(FlagsOn(*group));
}

TEST_F(CanvasGroupFaderTest, FadesWithoutADurationReachTheirEndInTheFirstStep) {
    // A zero frame time with a zero duration is again the 0 / 0 case. The fades must still land on
    // their ends, here the minimum 0.1 and then 1.
    world.Step(0.0f);
    CanvasGroupFader& fader = AddFader(0.3f, 0.0f);
    fader.alpha.SetMin(0.1f);
    fader.FadeOut();
    EXPECT_FLOAT_EQ(group->alpha(), 0.1f);
    fader.FadeIn();
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(fader.fadeSequence.value().Handle().IsDone());
}

TEST_F(CanvasGroupFaderTest, FadeOutOnAwakeAndSetToBoundsWriteTheOpacityOnly) {
    engine::SceneObject& object = world.CreateObject("faded", nullptr, false);
    auto& g = object.AddComponent<engine::CanvasGroup>();
    auto& fader = object.AddComponent<CanvasGroupFader>();
    fader.fadeOutOnAwake = true;
    fader.alpha.SetMin(0.2f);
    fader.alpha.SetMax(0.9f);
    object.SetActive(true);
    // Fading out on awake writes a plain 0, below the minimum of 0.2, while SetToMin and SetToMax
    // use the range.
    EXPECT_EQ(g.alpha(), 0.0f);
    EXPECT_TRUE(FlagsOn(g));
    fader.SetToMax();
    EXPECT_FLOAT_EQ(g.alpha(), 0.9f);
    fader.SetToMin();
    EXPECT_FLOAT_EQ(g.alpha(), 0.2f);
}

TEST_F(CanvasGroupFaderTest, DestroyingTheGroupDuringAFadeEndsIt) {
    CanvasGroupFader& fader = AddFader(1.0f, 1.0f);
    fader.FadeOut();
    // The fader is still there and goes on running its routine, so the routine itself has to
    // notice that its group is gone.
    world.Destroy(group);
    world.StepFrames(3, kDt);
    EXPECT_TRUE(fader.fadeSequence.value().Handle().IsDone());
}

// ---- Toggles ---------------------------------------------------------------------------------

TEST_F(CanvasGroupFadeTest, TogglerHidesAnyVisibleOpacityAndShowsFromZero) {
    // Any opacity above 0 counts as visible, so at 0.01 the first Toggle hides the group instead
    // of showing it.
    engine::CanvasGroup& g = AddGroup(0.01f, true);
    auto& toggler = groupObject.AddComponent<CanvasGroupToggler>();
    toggler.isInteractive = true;
    world.Step(kDt);  // its Start takes the group
    toggler.Toggle();
    EXPECT_EQ(g.alpha(), 0.0f);
    EXPECT_TRUE(FlagsOff(g));
    toggler.Toggle();
    EXPECT_EQ(g.alpha(), 1.0f);
    EXPECT_TRUE(FlagsOn(g));

    toggler.isInteractive = false;
    toggler.Hide();
    EXPECT_EQ(g.alpha(), 0.0f);
    EXPECT_TRUE(FlagsOn(g)) << "without isInteractive the flags stay";

    EXPECT_FALSE(toggler.OtherGroupVisible());
    auto& other = world.CreateObject("other").AddComponent<engine::CanvasGroup>();
    // The list starts with an empty reference, which must be skipped for the visible group behind
    // it to be found.
    toggler.toggleGroups = {engine::Ref<engine::CanvasGroup>(), other};
    EXPECT_TRUE(toggler.OtherGroupVisible());
}

TEST_F(CanvasGroupFadeTest, MatcherFollowsItsToggleWhileEnabled) {
    auto& toggle = world.CreateObject("toggle").AddComponent<engine::Toggle>();
    toggle.SetIsOn(false);
    engine::SceneObject& object = world.CreateObject("panel2", nullptr, false);
    auto& g = object.AddComponent<engine::CanvasGroup>();
    auto& matcher = object.AddComponent<CanvasGroupToggleMatcher>();
    matcher.toggleToMatch = toggle;
    matcher.isInteractive = true;
    matcher.fadeDuration = 0.5f;  // no controller: applied at once
    // Enabling the matcher finds the group on its own object and copies the toggle's state at
    // once, without waiting for the toggle to change.
    object.SetActive(true);
    EXPECT_EQ(matcher.canvasGroup.Get(), &g);
    EXPECT_EQ(g.alpha(), 0.0f);
    EXPECT_TRUE(FlagsOff(g));

    toggle.SetIsOn(true);
    EXPECT_EQ(g.alpha(), 1.0f);
    EXPECT_TRUE(FlagsOn(g));

    // Once disabled, the matcher no longer reacts to the toggle, so the group keeps its full
    // opacity although the toggle goes off.
    matcher.SetEnabled(false);
    toggle.SetIsOn(false);
    EXPECT_EQ(g.alpha(), 1.0f);
}

}  // namespace
