/*
 * Steps a test world frame by frame and checks which values tweens write and on which frame their
 * callbacks fire. Tweens read and write through lambdas, mostly on the fixture's value, while
 * callbacks append to events, so one list shows both order and timing. Frames are 0.02 s apart and
 * a tween's first pass counts as t = 0, so 0.1 s is reached on the sixth pass, not the fifth.
 * Values stay put until the world is stepped. The ease curves are checked on their own, without a
 * world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/scene/world.h"
#include "engine/testing/test_world.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/canvas_group.h"

namespace {

using engine::Ease;
using engine::Tween;
using engine::TweenSequence;
using engine::testing::TestWorld;

class TweenTest : public ::testing::Test {
  protected:
    // Records "name@frame" with the frame the world is in.
    std::function<void()> Note(const std::string& name) {
        // The clock is read when the callback runs, not when Note is called, so the suffix gives
        // the firing frame. The name is captured by copy because the argument may be a temporary.
        return [this, name] { events.push_back(name + "@" + std::to_string(world.GetClock().frameCount)); };
    }
    // Linear easing keeps progress proportional to elapsed time, so expected values can be worked
    // out by hand.
    Tween Value(float end, float duration) {
        return engine::TweenFloat([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    TestWorld world;
    float value = 0.0f;
    std::vector<std::string> events;
};

// The interval covers t = 0 to 0.1 and the tween t = 0.1 to 0.2, which are frames 6 and 11. On
// frame 11 the tween's own callback comes before the one appended after it, and the sequence's
// completion comes last.
TEST_F(TweenTest, SequenceCallbacksRunInTimelineOrderAtFixedDt) {
    TweenSequence s = engine::NewTweenSequence();
    s.AppendCallback(Note("start"))
        .AppendInterval(0.1f)
        .AppendCallback(Note("afterInterval"))
        .Append(Value(1.0f, 0.1f).OnComplete(Note("tweenDone")))
        .AppendCallback(Note("last"));
    s.OnComplete(Note("sequenceDone"));
    world.StepFrames(5);  // passes at t = 0 .. 0.08
    EXPECT_EQ(events, (std::vector<std::string>{"start@1"}));
    world.StepFrames(5);  // t = 0.1 .. 0.18
    // Frame 10 is at t = 0.18, which is 0.08 s into the 0.1 s tween.
    EXPECT_NEAR(value, 0.8f, 1e-4f);
    world.StepFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"start@1", "afterInterval@6", "tweenDone@11", "last@11",
                                                "sequenceDone@11"}));
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

// The outer sequence reaches its delay on frame 6. The one made in its callback has its first
// pass, at t = 0, on frame 7, so it ends on frame 12 rather than 11.
TEST_F(TweenTest, DelayedEmptySequencesChainOneFrameLaterPerLinkWhenMadeInACallback) {
    engine::NewTweenSequence().SetDelay(0.1f).OnComplete([this] {
        Note("first")();
        engine::NewTweenSequence().SetDelay(0.1f).OnComplete(Note("second"));
    });
    world.StepFrames(12);
    EXPECT_EQ(events, (std::vector<std::string>{"first@6", "second@12"}));
}

TEST_F(TweenTest, KillByIdStopsThoseTweensWithoutCallbacks) {
    float other = 0.0f;
    Value(10.0f, 0.1f).SetId("previewSequence").OnComplete(Note("killed"));
    // Due on frame 4 (t = 0.06, the first pass past 0.05), so the kill after frame 3 comes just
    // before it would fire.
    engine::NewTweenSequence().SetDelay(0.05f).SetId("previewSequence").OnComplete(Note("killed too"));
    engine::TweenFloat([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.1f)
        .SetId("transformationEffect")
        .OnComplete(Note("kept"));
    world.StepFrames(3);
    const float frozen = value;
    EXPECT_GT(frozen, 0.0f);
    // The count takes in the plain tween and the sequence alike, since both carry the id.
    EXPECT_EQ(engine::KillTweens("previewSequence"), 2u);
    world.StepFrames(10);
    EXPECT_FLOAT_EQ(value, frozen);
    EXPECT_EQ(events, (std::vector<std::string>{"kept@6"}));
    // Killed tweens are no longer found by their id, so a repeated kill is harmless and returns 0.
    EXPECT_EQ(engine::KillTweens("previewSequence"), 0u);
    EXPECT_EQ(engine::TweenManager::Get(world).ActiveCount(), 0u);
}

TEST_F(TweenTest, ZeroLengthTweenCompletesInTheTweenPassNotAtCreation) {
    value = 0.25f;
    Value(1.0f, 0.0f).OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_TRUE(events.empty());
    world.Step();
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"done@1"}));
}

// One component hides the group in Start, another fades it in through a 0 s tween in its Start.
class HideOnStart : public engine::Component {
  protected:
    void Start() override { GetComponent<engine::CanvasGroup>()->SetAlpha(0.0f); }
};
class FadeInOnStart : public engine::Component {
  protected:
    void Start() override { engine::TweenAlpha(*GetComponent<engine::CanvasGroup>(), 1.0f, 0.0f); }
};

// Both Start calls run before the tween pass of the same step. The 0 s tween therefore writes 1
// after the hide has written 0, whichever component was added first.
TEST_F(TweenTest, ZeroLengthFadeInWinsOverAHideInEitherComponentOrder) {
    for (bool fadeFirst : {true, false}) {
        // Created inactive, so that both components are in place before either can start.
        engine::SceneObject& screen = world.CreateObject("screen", nullptr, false);
        auto& group = screen.AddComponent<engine::CanvasGroup>();
        if (fadeFirst) {
            screen.AddComponent<FadeInOnStart>();
            screen.AddComponent<HideOnStart>();
        } else {
            screen.AddComponent<HideOnStart>();
            screen.AddComponent<FadeInOnStart>();
        }
        screen.SetActive(true);
        world.Step();
        EXPECT_FLOAT_EQ(group.alpha(), 1.0f) << (fadeFirst ? "fade first" : "hide first");
    }
}

// The start value is read when the delay ends, not at creation or on the first waiting pass. It is
// 6 by then, so half way to 10 is 6 + 4 * 0.5 = 8; a start of 0 would give 5 and a start of 5
// would give 7.5.
TEST_F(TweenTest, StartValueIsTakenAtTheFirstUpdateAfterTheDelay) {
    Value(10.0f, 1.0f).SetDelay(0.5f);
    value = 5.0f;          // changed after creation, before the first pass
    world.StepFrames(25);  // t = 0 .. 0.48: still waiting
    value = 6.0f;
    world.Step();  // t = 0.5: starts here
    EXPECT_FLOAT_EQ(value, 6.0f);
    world.StepFrames(25);  // t = 1.0: half way
    EXPECT_NEAR(value, 8.0f, 1e-3f);
}

TEST_F(TweenTest, ScaledTweenFreezesAtTimeScaleZeroUnlessUnscaled) {
    float unscaledValue = 0.0f;
    Value(1.0f, 0.1f);
    engine::TweenFloat([&] { return unscaledValue; }, [&](float v) { unscaledValue = v; }, 1.0f, 0.1f)
        .SetUnscaled();
    // Set before the first pass, so the scaled tween never gains any time, while the unscaled one
    // needs six of the ten frames.
    world.GetClock().timeScale = 0.0f;
    world.StepFrames(10);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(unscaledValue, 1.0f);
}

TEST_F(TweenTest, TweenOfADestroyedTargetDiesSilently) {
    engine::SceneObject& head = world.CreateObject("head");
    engine::TweenLocalPosition(head.GetTransform(), {0.0f, 5.0f, 0.0f}, 0.1f).OnComplete(Note("done"));
    world.StepFrames(2);
    // Destroyed at t = 0.02, well before the end at 0.1. The tween is dropped from the manager and
    // its completion callback is not run.
    world.DestroyImmediate(&head);
    world.StepFrames(10);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(engine::TweenManager::Get(world).ActiveCount(), 0u);
}

// Both tweens write the same value in every pass and end on frame 6. The one made later writes
// last, so -1 is what remains.
TEST_F(TweenTest, LaterTweenOnTheSameValueWinsAndFinishedTweensAreFreed) {
    Value(1.0f, 0.1f);
    Value(-1.0f, 0.1f);
    world.StepFrames(6);
    EXPECT_FLOAT_EQ(value, -1.0f);
    EXPECT_EQ(engine::TweenManager::Get(world).ActiveCount(), 0u);
}

TEST_F(TweenTest, LocalRotationTurnsTheShortWayToTheEulerAngles) {
    engine::SceneObject& jaw = world.CreateObject("jaw");
    engine::TweenLocalRotation(jaw.GetTransform(), {0.0f, 90.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    // This pass is t = 0, so the 25 frames after it add exactly 0.5 s. Half of 90 degrees about y
    // is 45, which puts sqrt(0.5) in both x and z of the forward vector.
    world.Step();
    world.StepFrames(25);  // t = 0.5
    const engine::Vector3 forward = engine::Forward(jaw.GetTransform().LocalRotation());
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-3f);
    world.StepFrames(25);
    EXPECT_TRUE(engine::Approximately(jaw.GetTransform().LocalRotation(), engine::Euler(0.0f, 90.0f, 0.0f)));
}

TEST_F(TweenTest, StartedTweenCannotJoinASequence) {
    Tween running = Value(1.0f, 1.0f);
    world.Step();
    TweenSequence s = engine::NewTweenSequence();
    // The tween had its first pass in the step above, so the sequence refuses it with a warning
    // and leaves it running alone.
    s.Append(running);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "only tweens that have not started"));
    world.StepFrames(5);
    EXPECT_GT(value, 0.0f) << "the tween still runs on its own";
}

TEST(EaseTest, CurvesHitTheirKnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Examples: InQuint gives 0.5^5 = 0.03125, OutQuad 1 - 0.75^2 = 0.4375, and OutSine at 1/3 is
    // sin(30 degrees) = 0.5. The last case shows that a time past 1 is clamped.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},         {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::Default, 0.5f, 0.75f},       {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InQuad, 0.5f, 0.25f},        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::OutSine, 1.0f / 3.0f, 0.5f},
        {Ease::Linear, 1.5f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(engine::EvaluateEase(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
    // Walks the enumerators by number, so an ease with a value above InOutBack would not be
    // covered here.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBack); ++e) {
        EXPECT_NEAR(engine::EvaluateEase(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << "ease " << e;
        EXPECT_NEAR(engine::EvaluateEase(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << "ease " << e;
    }
}

}  // namespace
