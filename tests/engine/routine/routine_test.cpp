/*
 * Runs coroutines on a component in a test world and checks in which frame each wait lets them go
 * on, and what stopping, disabling, deactivating or destroying the host does to them. Starting a
 * routine runs it at once up to its first wait; after that world.Step moves the clock and resumes
 * whatever is due. Most routines write their progress into variables of the test through
 * references, so those variables have to outlive any resumption. Waits are checked by frame number
 * and the step length is set where seconds matter, so the results do not depend on real time.
 */
#include "engine/routine/routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/testing/test_world.h"

namespace {

using engine::Routine;
using engine::RoutineHandle;
using engine::testing::TestWorld;

class Host : public engine::Component {
  public:
    std::vector<std::string> log;
    std::function<void(Host&)> onUpdate;
    void Update() override {
        // Calling an empty std::function throws, and most tests leave this one unset.
        if (onUpdate) onUpdate(*this);
    }
};

class RoutineTest : public ::testing::Test {
  protected:
    // The three members depend on each other in this order: the world creates the object, which
    // then creates the host.
    TestWorld world;
    engine::SceneObject& obj = world.CreateObject("host");
    Host& host = obj.AddComponent<Host>();
};

// Frame count at which the code after one wait runs, for a routine started before the first frame.
struct WaitCase {
    const char* name;
    // The routine keeps the reference and writes the frame number through it later, so the
    // variable must live until the routine has finished.
    std::function<Routine(std::int64_t&)> make;
    std::int64_t expectedFrame;
};

Routine AfterNextFrame(std::int64_t& at) {
    co_await engine::NextFrame();
    at = engine::Time::frameCount();
}
Routine AfterSeconds(std::int64_t& at) {
    // At 0.1 s a frame the time passes 0.25 at 0.3 s, which is frame 3.
    co_await engine::WaitForSeconds(0.25f);
    at = engine::Time::frameCount();
}
Routine AfterRealtime(std::int64_t& at) {
    co_await engine::WaitForSecondsRealtime(0.25f);
    at = engine::Time::frameCount();
}
Routine AfterZeroSeconds(std::int64_t& at) {
    co_await engine::WaitForSeconds(0.0f);
    at = engine::Time::frameCount();
}
Routine AfterEndOfFrame(std::int64_t& at) {
    co_await engine::WaitForEndOfFrame();
    at = engine::Time::frameCount();
}
Routine AfterUntilFrame3(std::int64_t& at) {
    co_await engine::WaitUntil([] { return engine::Time::frameCount() >= 3; });
    at = engine::Time::frameCount();
}
Routine AfterSatisfiedWaitUntil(std::int64_t& at) {
    // A predicate that is already true does not suspend, so the line below runs inside
    // StartRoutine, at frame 0.
    co_await engine::WaitUntil([] { return true; });
    at = engine::Time::frameCount();
}
Routine AfterWhileBelow4(std::int64_t& at) {
    co_await engine::WaitWhile([] { return engine::Time::frameCount() < 4; });
    at = engine::Time::frameCount();
}

TEST_F(RoutineTest, EachWaitResumesInItsFrame) {
    // dt 0.1 s: frames 1, 2, 3 ... at times 0.1, 0.2, 0.3 ...
    const std::vector<WaitCase> cases = {
        {"next frame", AfterNextFrame, 1},
        {"0.25 scaled seconds", AfterSeconds, 3},
        {"0.25 real seconds", AfterRealtime, 3},
        {"zero seconds still waits a frame", AfterZeroSeconds, 1},
        {"end of frame, yielded before any frame", AfterEndOfFrame, 1},
        {"wait until frame 3", AfterUntilFrame3, 3},
        {"satisfied predicate does not suspend", AfterSatisfiedWaitUntil, 0},
        {"wait while below frame 4", AfterWhileBelow4, 4},
    };
    for (const auto& c : cases) {
        // Minus one marks a routine that has not resumed; 0 cannot, as it is the expected answer
        // of the satisfied predicate.
        std::int64_t at = -1;
        host.StartRoutine(c.make(at), c.name);
        // Stops stepping once the routine has reported; the cap of 6 frames turns a wait that does
        // not end into a failed check instead of an endless loop.
        for (int i = 0; i < 6 && at < 0; ++i) world.Step(0.1f);
        EXPECT_EQ(at, c.expectedFrame) << c.name;
        // Each case starts from a fresh frame count.
        world.GetClock() = engine::Clock{};
    }
}

TEST_F(RoutineTest, StartRunsSynchronouslyToTheFirstWait) {
    std::vector<int> steps;
    // The lambda is kept in a named variable on purpose: a coroutine made from a capturing lambda
    // reads its captures through the lambda object, which must still exist when the routine
    // resumes.
    auto r = [&]() -> Routine {
        steps.push_back(1);
        co_await engine::NextFrame();
        steps.push_back(2);
    };
    host.StartRoutine(r());
    EXPECT_EQ(steps, (std::vector<int>{1}));
    world.Step();
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, EndOfFrameYieldedInsideTheFrameResumesInTheSameFrame) {
    std::int64_t yieldedIn = -1, resumedIn = -1;
    bool started = false;
    auto r = [&]() -> Routine {
        yieldedIn = engine::Time::frameCount();
        co_await engine::WaitForEndOfFrame();
        resumedIn = engine::Time::frameCount();
    };
    // Starts the routine from Update, in the middle of a frame. The flag keeps the second step
    // from starting another one, which would overwrite the recorded frames.
    host.onUpdate = [&](Host& h) {
        if (!started) {
            started = true;
            h.StartRoutine(r());
        }
    };
    world.Step();
    world.Step();
    EXPECT_EQ(yieldedIn, 1);
    EXPECT_EQ(resumedIn, 1);
}

TEST_F(RoutineTest, ScaledWaitsStopAtTimeScaleZeroAndRealtimeWaitsGoOn) {
    std::int64_t scaled = -1, real = -1;
    host.StartRoutine(AfterSeconds(scaled));
    host.StartRoutine(AfterRealtime(real));
    // Ten frames at scale 0 add 1.0 s of real time but no scaled time, so the real wait ends in
    // frame 3. The scaled wait begins to count when the scale returns and needs three more frames,
    // ending in frame 13.
    engine::Time::SetTimeScale(0.0f);
    world.StepFrames(10, 0.1f);
    EXPECT_EQ(scaled, -1);
    EXPECT_EQ(real, 3);
    engine::Time::SetTimeScale(1.0f);
    world.StepFrames(3, 0.1f);
    EXPECT_EQ(scaled, 13);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    std::vector<std::string> log;
    auto child = [&]() -> Routine {
        log.push_back("child start");
        co_await engine::NextFrame();
        log.push_back("child end");
    };
    auto parent = [&]() -> Routine {
        log.push_back("parent start");
        // The child starts within the parent's own start, and when it ends in frame 1 the parent
        // goes on in that same frame, not one later.
        co_await child();
        log.push_back("parent after child @" + std::to_string(engine::Time::frameCount()));
    };
    host.StartRoutine(parent());
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    world.Step();
    EXPECT_EQ(
        log, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child @1"}));
}

TEST_F(RoutineTest, AwaitingAnotherStartedRoutineWaitsForItsEnd) {
    bool done = false;
    auto slow = [&]() -> Routine { co_await engine::WaitForSeconds(0.3f); };
    RoutineHandle slowHandle = host.StartRoutine(slow());
    auto waiter = [&]() -> Routine {
        co_await slowHandle;
        done = true;
    };
    host.StartRoutine(waiter());
    // After two frames 0.2 s have passed and the 0.3 s wait is still open. The next check comes at
    // 0.4 s, so it does not hang on whether three float steps of 0.1 add up to 0.3.
    world.StepFrames(2, 0.1f);
    EXPECT_FALSE(done);
    world.StepFrames(2, 0.1f);
    EXPECT_TRUE(done);
    EXPECT_TRUE(slowHandle.IsDone());
}

struct CountdownWait : engine::WaitObject {
    int polls = 0;
    int remaining;
    explicit CountdownWait(int n) : remaining(n) {}
    bool keepWaiting() override {
        ++polls;
        // Tests before it counts down: starting from 2, the polls return true, true and then
        // false, so a wait of n takes n + 1 polls.
        return remaining-- > 0;
    }
};

TEST_F(RoutineTest, WaitObjectIsPolledAtTheYieldAndThenOnceAFrame) {
    CountdownWait wait(2);
    bool done = false;
    auto r = [&]() -> Routine {
        // Awaits the test's own object, so its poll count can be read from outside while the
        // routine is suspended.
        co_await wait;
        done = true;
    };
    host.StartRoutine(r());
    EXPECT_EQ(wait.polls, 1);
    world.Step();
    EXPECT_EQ(wait.polls, 2);
    EXPECT_FALSE(done);
    world.Step();
    EXPECT_EQ(wait.polls, 3);
    EXPECT_TRUE(done);
}

// Has no base class; an IsDone method is what lets a routine await it.
struct FakeOperation {
    bool done = false;
    bool IsDone() const { return done; }
};

TEST_F(RoutineTest, AwaitingAnOperationResumesOnceItIsDone) {
    FakeOperation op;
    bool resumed = false;
    auto r = [&]() -> Routine {
        co_await op;
        resumed = true;
    };
    host.StartRoutine(r());
    world.StepFrames(3);
    EXPECT_FALSE(resumed);
    op.done = true;
    world.Step();
    EXPECT_TRUE(resumed);
}

// Has no end of its own, so it ticks once a frame until something stops it; a count that stands
// still shows that the routine is gone or stopped.
Routine Ticker(int& ticks) {
    for (;;) {
        co_await engine::NextFrame();
        ++ticks;
    }
}

TEST_F(RoutineTest, RoutinesSurviveComponentDisableButEndOnDeactivation) {
    int ticks = 0;
    host.StartRoutine(Ticker(ticks));
    // Disabling the component leaves its routine running, which gives the two ticks. Deactivating
    // the object ends the routine for good, so the count stays at 2 even after the object is
    // active again.
    host.SetEnabled(false);
    world.StepFrames(2);
    EXPECT_EQ(ticks, 2);
    host.SetEnabled(true);
    obj.SetActive(false);
    world.StepFrames(2);
    obj.SetActive(true);
    world.StepFrames(2);
    EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, RoutinesEndWhenTheHostIsDestroyed) {
    int ticks = 0;
    RoutineHandle h = host.StartRoutine(Ticker(ticks));
    world.Step();
    // From here on obj and host must not be used; the checks rely on the tick counter and the
    // handle, which outlive them.
    world.Destroy(&obj);
    world.StepFrames(3);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, StoppedRoutineStartedAgainResumesWhereItStopped) {
    std::vector<int> marks;
    auto r = [&]() -> Routine {
        marks.push_back(1);
        co_await engine::WaitForSeconds(100.0f);
        marks.push_back(2);
        co_await engine::NextFrame();
        marks.push_back(3);
    };
    RoutineHandle h = host.StartRoutine(r());
    // Stops the routine while its 100 s wait is still pending, so mark 2 can appear only if the
    // restart drops that wait.
    host.StopRoutine(h);
    world.StepFrames(2);
    EXPECT_EQ(marks, (std::vector<int>{1}));
    host.StartRoutine(h);  // resumes at once past the wait it stopped in
    EXPECT_EQ(marks, (std::vector<int>{1, 2}));
    world.Step();
    EXPECT_EQ(marks, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(h.IsDone());
}

TEST_F(RoutineTest, StopAllRoutinesStopsEveryRoutineOfTheComponent) {
    int a = 0, b = 0;
    host.StartRoutine(Ticker(a));
    host.StartRoutine(Ticker(b));
    host.StopAllRoutines();
    world.StepFrames(2);
    // The counters can only grow, so a sum of 0 means that neither routine ran past its first
    // wait.
    EXPECT_EQ(a + b, 0);
}

TEST_F(RoutineTest, StopRoutinesNamedStopsOnlyTheRoutinesOfThatName) {
    int in1 = 0, in2 = 0, off = 0, unnamed = 0;
    host.StartRoutine(Ticker(in1), "TypeIn");
    host.StartRoutine(Ticker(in2), "TypeIn");
    host.StartRoutine(Ticker(off), "TypeOff");
    host.StartRoutine(Ticker(unnamed));
    world.StepFrames(1);
    // One frame has passed, so each counter stands at 1. The two stopped by name stay there while
    // the others go on ticking, and a name that matches nothing stops none of them.
    const int before = in1;
    host.StopRoutinesNamed("TypeIn");
    host.StopRoutinesNamed("Missing");
    world.StepFrames(3);
    EXPECT_EQ(in1, before);
    EXPECT_EQ(in2, before);
    EXPECT_GT(off, before);
    EXPECT_GT(unnamed, before);
}

TEST_F(RoutineTest, StartOnAnInactiveHostIsRefusedWithAnError) {
    int ticks = 0;
    obj.SetActive(false);
    RoutineHandle h = host.StartRoutine(Ticker(ticks), "Ticker");
    // The refusal shows in the handle, which a caller can test, as well as in the log.
    EXPECT_FALSE(h.Valid());
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "inactive"));
}

// Lives inside the suspended coroutine and sets the flag when that coroutine's frame is destroyed,
// which reveals the cleanup of a routine that did not reach its end.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

TEST_F(RoutineTest, DroppedRoutineFramesRunTheirDestructors) {
    bool destroyed = false;
    auto r = [&]() -> Routine {
        Guard g{&destroyed};
        co_await engine::WaitForSeconds(100.0f);
    };
    host.StartRoutine(r());  // the handle is dropped at once
    EXPECT_FALSE(destroyed);
    obj.SetActive(false);
    // The flag is checked after one more step, so the test does not require the frame to be freed
    // within SetActive itself.
    world.Step();
    EXPECT_TRUE(destroyed);
}

}  // namespace
