/*
 * Runs coroutines on a host component in a test world and checks how the wait chosen by an awaited
 * object steers them: go on, be polled at the end of frames, or end the routine. Chooser hands the
 * chosen wait to the engine, and locals passed by reference record whether, and in which frame,
 * the code past the wait ran. Starting a routine runs it up to its first real wait, so some checks
 * follow the start directly while others step the world first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/world.h"
#include "engine/testing/test_world.h"

namespace {

using engine::EndOfFrameAnswer;
using engine::Routine;
using engine::RoutineHandle;
using engine::WaitChoice;
using engine::testing::TestWorld;

class Host : public engine::Component {
  public:
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

// Records the mark it was awaited with, and waits as told.
struct Chooser {
    const void** seen = nullptr;
    WaitChoice choice;
    WaitChoice ChooseWait(const void* mark) {
        if (seen) *seen = mark;
        return choice;
    }
};

// The frame in which code after a wait ran.
struct Reached {
    std::int64_t frame = -1;
};

class WaitChoiceTest : public ::testing::Test {
  protected:
    TestWorld world;
    engine::SceneObject& obj = world.CreateObject("host");
    Host& host = obj.AddComponent<Host>();
};

// Both hold 0 because just their addresses matter: two distinct objects have distinct addresses.
const int kMarkA = 0;
const int kMarkB = 0;

Routine AwaitChooser(const void** seen) {
    co_await Chooser{seen, {}};
}
Routine AwaitChooserNested(const void** outer, const void** inner) {
    co_await AwaitChooser(inner);
    co_await Chooser{outer, {}};
}

TEST_F(WaitChoiceTest, AwaitedObjectReadsTheMarkOfItsOwnRoutineOnly) {
    // Starts as a non-null address, so the null found afterwards must have been written by
    // ChooseWait during StartRoutine.
    const void* seenUnmarked = &kMarkB;
    host.StartRoutine(AwaitChooser(&seenUnmarked));
    EXPECT_EQ(seenUnmarked, nullptr);

    const void* outer = nullptr;
    const void* inner = &kMarkB;
    Routine marked = AwaitChooserNested(&outer, &inner);
    // The mark has to be set before the start: StartRoutine already runs both awaits, as the
    // default choice does not hold the routine until a later frame.
    marked.SetMark(&kMarkA);
    host.StartRoutine(std::move(marked));
    EXPECT_EQ(outer, &kMarkA);
    EXPECT_EQ(inner, nullptr) << "a nested routine does not inherit the mark";
}

// The poll is taken by value and so lives in the coroutine frame across the wait; reached is a
// reference, so the caller's variable has to outlive the routine.
Routine PollThenRecord(std::function<EndOfFrameAnswer()> poll, Reached& reached) {
    WaitChoice c;
    c.kind = WaitChoice::Kind::EndOfFramePoll;
    c.poll = std::move(poll);
    co_await Chooser{nullptr, c};
    reached.frame = engine::Time::frameCount();
}

TEST_F(WaitChoiceTest, EndOfFramePollIsAskedAtEachEndOfFrameStartingWithTheYieldFrame) {
    std::vector<std::int64_t> polls;
    Reached reached;
    bool startedInUpdate = false;
    bool resumedBeforeEndOfFrame = false;
    host.onUpdate = [&] {
        if (!startedInUpdate) {
            startedInUpdate = true;
            host.StartRoutine(PollThenRecord(
                [&] {
                    polls.push_back(engine::Time::frameCount());
                    // The frame is pushed first, so the size is 3 at the third call: KeepWaiting
                    // at the ends of frames 1 and 2, Resume at the end of frame 3.
                    return polls.size() == 3 ? EndOfFrameAnswer::Resume : EndOfFrameAnswer::KeepWaiting;
                },
                reached));
        }
    };
    // LateUpdate comes after the routine phase and before the end of the frame.
    host.onLateUpdate = [&] {
        if (reached.frame == engine::Time::frameCount()) resumedBeforeEndOfFrame = true;
    };
    world.StepFrames(5, 0.1f);
    EXPECT_EQ(polls, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(reached.frame, 3);
    EXPECT_FALSE(resumedBeforeEndOfFrame);
}

Routine EndOfFrameThenPoll(std::vector<std::int64_t>& polls, Reached& reached) {
    co_await engine::WaitForEndOfFrame();
    // Now inside the end-of-frame phase: the poll's first turn is the next frame's end.
    WaitChoice c;
    c.kind = WaitChoice::Kind::EndOfFramePoll;
    c.poll = [&polls] {
        polls.push_back(engine::Time::frameCount());
        return EndOfFrameAnswer::Resume;
    };
    co_await Chooser{nullptr, c};
    reached.frame = engine::Time::frameCount();
}

TEST_F(WaitChoiceTest, EndOfFramePollBegunInTheEndOfFramePhaseStartsAtTheNextFramesEnd) {
    std::vector<std::int64_t> polls;
    Reached reached;
    // Uses up frame 1. The routine then starts in the Update of frame 2, passes WaitForEndOfFrame
    // at that frame's end and is polled at the end of frame 3; frame 4 would reveal a poll too
    // many.
    world.Step(0.1f);
    bool started = false;
    host.onUpdate = [&] {
        if (!started) {
            started = true;
            host.StartRoutine(EndOfFrameThenPoll(polls, reached));
        }
    };
    world.StepFrames(3, 0.1f);
    EXPECT_EQ(polls, (std::vector<std::int64_t>{3}));
    EXPECT_EQ(reached.frame, 3);
}

// As a local of a routine that does not go on after its wait, it is destroyed when the coroutine
// frame is dropped, which is how the tests see that drop.
struct Witness {
    bool* destroyed;
    ~Witness() { *destroyed = true; }
};

Routine EndFromInside(bool& after, bool& localDestroyed) {
    Witness w{&localDestroyed};
    co_await engine::EndRoutine();
    after = true;
}
Routine EndFromNested(bool& after, bool& localDestroyed, bool& parentAfter) {
    co_await EndFromInside(after, localDestroyed);
    parentAfter = true;
}
Routine ChooseEnd(bool& after) {
    co_await Chooser{nullptr, WaitChoice{WaitChoice::Kind::End, {}}};
    after = true;
}
// The poll has its turn at the end of a frame, so unlike in ChooseEnd the routine is still waiting
// when StartRoutine returns.
Routine PollAnswersEnd(bool& after) {
    co_await Chooser{nullptr,
                     WaitChoice{WaitChoice::Kind::EndOfFramePoll, [] { return EndOfFrameAnswer::End; }}};
    after = true;
}
// The handle is held by reference across the wait, so it must outlive this routine.
Routine AwaitHandle(const RoutineHandle& other, std::int64_t& at) {
    co_await other;
    at = engine::Time::frameCount();
}

TEST_F(WaitChoiceTest, RoutineEndedFromInsideIsDoneWithoutAnError) {
    struct Case {
        const char* name;
        std::function<Routine(bool& after, bool& local, bool& parentAfter)> make;
        bool endsAtStart;
    };
    const std::vector<Case> cases = {
        {"EndRoutine", [](bool& a, bool& l, bool&) { return EndFromInside(a, l); }, true},
        {"EndRoutine in a nested routine", [](bool& a, bool& l, bool& p) { return EndFromNested(a, l, p); },
         true},
        {"choice End",
         [](bool& a, bool& l, bool&) {
             // This routine has no Witness, so the flag is set by hand to satisfy the check shared
             // by the cases.
             l = true;
             return ChooseEnd(a);
         },
         true},
        {"poll answering End",
         [](bool& a, bool& l, bool&) {
             l = true;
             return PollAnswersEnd(a);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Logs().Clear();
        bool after = false;
        bool local = false;
        bool parentAfter = false;
        RoutineHandle h = host.StartRoutine(c.make(after, local, parentAfter));
        EXPECT_EQ(h.IsDone(), c.endsAtStart);
        std::int64_t awaitedAt = -1;
        host.StartRoutine(AwaitHandle(h, awaitedAt));
        world.StepFrames(2, 0.1f);
        EXPECT_TRUE(h.IsDone());
        EXPECT_FALSE(after);
        EXPECT_FALSE(parentAfter);
        EXPECT_TRUE(local) << "the routine's frames are dropped";
        EXPECT_NE(awaitedAt, -1) << "a routine awaiting the handle goes on";
        EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
        EXPECT_EQ(world.Routines().ActiveCount(), 0u);
    }
}

TEST_F(WaitChoiceTest, RestartedRoutineAsksItsEndOfFramePollFirst) {
    int polls = 0;
    EndOfFrameAnswer answer = EndOfFrameAnswer::KeepWaiting;
    Reached reached;
    RoutineHandle h = host.StartRoutine(PollThenRecord(
        [&] {
            ++polls;
            return answer;
        },
        reached));
    host.StopRoutine(h);
    world.StepFrames(2, 0.1f);
    EXPECT_EQ(polls, 0) << "a stopped routine is not polled";

    // The restart asks the poll at once, outside a frame step. The answer is KeepWaiting, so the
    // routine is asked again at the end of the next frame, which is frame 3 after the two stepped
    // above.
    host.StartRoutine(h);
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(reached.frame, -1) << "still waiting: the poll said so";
    answer = EndOfFrameAnswer::Resume;
    world.Step(0.1f);
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(reached.frame, 3);
}

}  // namespace
