/*
 * Checks the frame on which the kit's waits let go, by stepping a test world with chosen frame
 * times. Some waits are awaited by a routine started from the driver's update; others are held
 * directly and polled with finished(), where the number of steps between polls matters. The
 * animation tests set the state's fields by hand instead of playing the clip. The last test covers
 * how a singleton lookup is cached, which is static state shared with other tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/clock.h"
#include "engine/input/input_system.h"
#include "engine/routine/routine.h"
#include "kit/quillon/singleton.h"
#include "kit/routines/execute_for_seconds.h"
#include "kit/routines/routine_return.h"
#include "tests/kit/kit_test_world.h"

namespace {

using engine::Routine;
using kit_testing::KitTest;

class KitWaitsTest : public KitTest {};

// One call of the timed callback: the progress it received and the frame it ran in. Equality is
// exact, which works because the tests use times such as 0.125 and 0.25 that floats represent
// exactly.
struct Applied {
    float t;
    std::int64_t frame;
    bool operator==(const Applied&) const = default;
};

// Both references are used after the routine has been suspended, so the caller's variables must
// outlive it.
Routine ApplyOverAQuarterSecond(std::vector<Applied>& applied, std::int64_t& after) {
    co_await ExecuteForSeconds(0.25f, [&applied](float t) {
        applied.push_back({t, engine::Time::frameCount()});
    });
    // Reached when the wait ends, so this records the frame in which the routine was resumed.
    after = engine::Time::frameCount();
}

TEST_F(KitWaitsTest, ExecuteForSecondsAppliesZeroFirstAndOneLast) {
    std::vector<Applied> applied;
    std::int64_t after = -1;
    driver.onUpdate = [&] {
        // Without the frame check every update would start another routine.
        if (engine::Time::frameCount() == 1) driver.StartRoutine(ApplyOverAQuarterSecond(applied, after));
    };
    // Progress is elapsed time over duration: 0, then 0.125 / 0.25 = 0.5, then 1 in frame 3, where
    // the routine also continues. The two extra frames would reveal a late call.
    world.StepFrames(5, 0.125f);
    EXPECT_EQ(applied, (std::vector<Applied>{{0.0f, 1}, {0.5f, 2}, {1.0f, 3}}));
    EXPECT_EQ(after, 3);
}

TEST_F(KitWaitsTest, ExecuteForSecondsWithNoDurationAppliesOneAndEnds) {
    std::vector<float> applied;
    // With no duration there is no call with 0; the only call gets the final 1.
    ExecuteForSeconds wait(0.0f, [&](float t) { applied.push_back(t); });
    EXPECT_FALSE(wait.keepWaiting());
    EXPECT_EQ(applied, (std::vector<float>{1.0f}));
}

TEST_F(KitWaitsTest, SkippableWaitFinishesWhileTheSkipButtonIsHeld) {
    // The wait is far longer than the 0.2 seconds stepped here, so only the button can end it.
    WaitForUnscaledSecondsSkippable wait(100.0f);
    world.Step(0.1f);
    EXPECT_FALSE(wait.finished());
    engine::InputSystem::Get(world).SetButton("SkipAutoPause", true);
    world.Step(0.1f);
    EXPECT_TRUE(wait.finished());
}

class WaitForAnimationTest : public KitTest {
  protected:
    WaitForAnimationTest() {
        // The object stays inactive while the clips and the autoplay flag are set, so both are in
        // place when it is activated. The state is looked up last, once the object is active.
        animated.SetActive(false);
        auto& animation = animated.AddComponent<engine::Animation>();
        animation.clips = {{"Open", 1.0f, false}};
        animation.playAutomatically = false;
        animated.SetActive(true);
        state = animation.GetState("Open");
    }
    // Members are initialised before the constructor body runs, so the body can use this object.
    // The world owns it.
    engine::SceneObject& animated = world.CreateObject("door");
    engine::AnimationState* state = nullptr;
};

// A null object would end the wait, yet the first poll and the one after a single step still say
// no. Only after the second step does the end show, along with a warning.
TEST_F(WaitForAnimationTest, NeverFinishesInItsFirstTwoFrames) {
    ::WaitForAnimation wait = TaskHelpers::WaitForAnimation(nullptr, "Open", 1.0f);  // would finish at once
    EXPECT_FALSE(wait.finished());
    world.Step();
    EXPECT_FALSE(wait.finished());
    world.Step();
    EXPECT_TRUE(wait.finished());
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "WaitForAnimation"));
}

TEST_F(WaitForAnimationTest, FinishesAsTheStateReachesItsTarget) {
    ASSERT_NE(state, nullptr);
    struct Case {
        const char* name;
        float time;
        float weight;  // -1: time mode
        bool enabled;
        float stateWeight;
        float normalizedTime;
        float speed;
        bool finished;
    };
    // In time mode the wait ends at the target or once the state can no longer reach it: disabled,
    // weight 0 or speed 0. A target of 3 is cut to 1. In weight mode it ends when the weight
    // arrives from the named side, and passing it counts, as 0.9 does for 0.8. Keep the row order:
    // each wait is created while the state still has the previous row's weight, 1.0, 0.3, 0.2 and
    // 0.7 for the weight rows.
    const std::vector<Case> cases = {
        {"time: playing, before the target", 0.5f, -1.0f, true, 1.0f, 0.4f, 1.0f, false},
        {"time: target reached", 0.5f, -1.0f, true, 1.0f, 0.5f, 1.0f, true},
        {"time: state disabled", 0.5f, -1.0f, false, 1.0f, 0.1f, 1.0f, true},
        {"time: weight 0", 0.5f, -1.0f, true, 0.0f, 0.1f, 1.0f, true},
        {"time: speed 0", 0.5f, -1.0f, true, 1.0f, 0.1f, 0.0f, true},
        {"time: target clamped to 1", 3.0f, -1.0f, true, 1.0f, 1.0f, 1.0f, true},
        {"weight down to 0.2: at 0.3", 0.0f, 0.2f, true, 0.3f, 0.0f, 1.0f, false},
        {"weight down to 0.2: at 0.2", 0.0f, 0.2f, true, 0.2f, 0.0f, 1.0f, true},
        {"weight up to 0.8: at 0.7", 0.0f, 0.8f, true, 0.7f, 0.0f, 1.0f, false},
        {"weight up to 0.8: at 0.9", 0.0f, 0.8f, true, 0.9f, 0.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::WaitForAnimation wait = c.weight == -1.0f
                                      ? TaskHelpers::WaitForAnimation(&animated, "Open", c.time)
                                      : TaskHelpers::WaitForAnimationWeight(&animated, "Open", c.weight);
        // Gets past the two frames in which a wait cannot finish. The state is set afterwards, so
        // stepping cannot alter the values under test.
        world.StepFrames(2);
        state->enabled = c.enabled;
        state->weight = c.stateWeight;
        state->SetNormalizedTime(c.normalizedTime);
        state->speed = c.speed;
        EXPECT_EQ(wait.finished(), c.finished);
        state->enabled = false;  // keep the player from advancing it between cases
    }
}

TEST_F(WaitForAnimationTest, MissingStateFinishesTheWaitWithAWarning) {
    ::WaitForAnimation wait = TaskHelpers::WaitForAnimation(&animated, "Close", 1.0f);
    // After the two initial frames the wait must end rather than hang on a name that has no state.
    world.StepFrames(2);
    EXPECT_TRUE(wait.finished());
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "'Close'"));
}

// ---- Quillon::Singleton ----------------------------------------------------------------------

class Announcer : public Quillon::Singleton<Announcer> {};

TEST_F(KitWaitsTest, SingletonFindsTheFirstActiveInstanceAndSearchesAgainOnlyOnceItIsDestroyed) {
    EXPECT_EQ(Announcer::instance(), nullptr) << "it never creates one";
    // Created before the others but inactive, so the search has to pass over it.
    auto& inactive = world.CreateObject("inactive");
    inactive.AddComponent<Announcer>();
    inactive.SetActive(false);
    auto& firstObject = world.CreateObject("first");
    auto& first = firstObject.AddComponent<Announcer>();
    auto& second = world.CreateObject("second").AddComponent<Announcer>();
    EXPECT_EQ(Announcer::instance(), &first);

    firstObject.SetActive(false);
    EXPECT_EQ(Announcer::instance(), &first) << "an inactive cached instance stays";

    // Destruction, unlike deactivation, invalidates the cached instance, and the next call
    // searches again and finds the second one.
    world.DestroyImmediate(&firstObject);
    EXPECT_EQ(Announcer::instance(), &second);
    // The cached pointer is static and would otherwise carry over into later tests.
    Announcer::ResetForTests();
}

}  // namespace
