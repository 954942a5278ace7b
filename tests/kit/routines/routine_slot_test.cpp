/*
 * Checks slots that hold one routine each, the way such slots poll kit waits, and how an unscaled
 * wait behaves inside and outside a slot. Writing to a slot stops its old routine and starts the
 * new one at once, on the slot's own host or, if it has none alive, on the RoutineManager. The
 * routines log their progress, so comparing the log shows both which of them ran and in what
 * order. Frame numbers and managers are shared state, so tests outside the fixture build a reset
 * object first and a new scene per case.
 */
#include "kit/routines/routine_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "kit/routines/routine_return.h"
#include "tests/kit/kit_test_world.h"

namespace {

using engine::LogLevel;
using engine::Routine;
using kit_testing::KitTest;

using Log = std::vector<std::string>;

// Logs its start, then a tick each frame until stopped.
Routine Ticker(Log& log, std::string name) {
    // Runs when the slot starts the routine, before the world is stepped; merely calling Ticker
    // logs nothing. The name is held by value inside the routine, while the log is a reference and
    // must outlive it.
    log.push_back(name + " start");
    while (true) {
        co_await engine::NextFrame();
        log.push_back(name + " tick");
    }
}

// Unlike Ticker this one ends by itself, on its first resumption.
Routine OneFrameThenEnd(Log& log) {
    log.push_back("start");
    co_await engine::NextFrame();
    log.push_back("end");
}

class RoutineSlotTest : public KitTest {};

TEST_F(RoutineSlotTest, SettingTheValueTwiceInOneFrameLeavesOnlyTheSecondRunning) {
    Log log;
    RoutineManager::Item slot;
    slot.SetValue(Ticker(log, "A"));
    // Replaces A within the same frame. A has logged its start by then, but is stopped before its
    // first tick.
    slot.SetValue(Ticker(log, "B"));
    world.StepFrames(2);
    EXPECT_EQ(log, (Log{"A start", "B start", "B tick", "B tick"}))
        << "the first's first step ran, then it stopped";
    EXPECT_TRUE(slot.isRunning());
}

TEST_F(RoutineSlotTest, SettingTheValueToNoneStopsTheRoutineAndStartsNothing) {
    Log log;
    RoutineManager::Item slot;
    slot.SetValue(Ticker(log, "A"));
    // An empty routine is a valid value: it stops A and is stored in its place.
    slot.SetValue(Routine());
    world.StepFrames(2);
    EXPECT_EQ(log, (Log{"A start"}));
    EXPECT_FALSE(slot.isRunning());
    EXPECT_TRUE(slot.value().IsNone());
}

TEST_F(RoutineSlotTest, RoutineThatEndsByItselfLeavesTheSlotMarkedRunningUntilStopped) {
    Log log;
    RoutineManager::Item slot;
    slot.SetValue(OneFrameThenEnd(log));
    // The routine ends in the first of these steps, but the slot is not told. Its running flag
    // stays set until Stop clears it.
    world.StepFrames(3);
    EXPECT_EQ(log, (Log{"start", "end"}));
    EXPECT_TRUE(slot.isRunning());
    slot.Start();  // nothing: still marked running
    world.StepFrames(2);
    EXPECT_EQ(log, (Log{"start", "end"}));
    slot.Stop();
    EXPECT_FALSE(slot.isRunning());
}

TEST_F(RoutineSlotTest, AutoStartOffKeepsTheRoutineFromStarting) {
    Log log;
    RoutineManager::Item slot;
    slot.autoStart = false;
    slot.SetValue(Ticker(log, "A"));
    // The flag blocks an explicit Start as well, not just the start made by SetValue.
    slot.Start();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(slot.isRunning());
}

TEST_F(RoutineSlotTest, WithoutAManagerASlotWarnsAndKeepsItsRoutineForLater) {
    // Must happen before the slot is used, as a hostless slot relies on the manager to start its
    // routine.
    world.DestroyImmediate(&managerObject);
    Log log;
    RoutineManager::Item slot;
    slot.SetValue(Ticker(log, "A"));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(slot.isRunning());
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, "needs an active RoutineManager"));

    auto& second = world.CreateObject("RoutineManager 2");
    auto& newManager = second.AddComponent<RoutineManager>();
    // The routine stored by the failed SetValue is still in the slot, so it need not be set again.
    // The new manager is found without stepping the world.
    slot.Start();
    EXPECT_EQ(log, (Log{"A start"}));
    EXPECT_TRUE(slot.isRunning());
    EXPECT_EQ(slot.value().Handle().State()->Host(), &newManager);
}

TEST_F(RoutineSlotTest, StartOnAnInactiveHostIsRefusedAndLeavesTheSlotStartable) {
    auto& hostObject = world.CreateObject("host");
    auto& host = hostObject.AddComponent<kit_testing::Driver>();
    hostObject.SetActive(false);
    Log log;
    RoutineManager::Item slot(SlotRoutine(Ticker(log, "A")), &host);
    slot.Start();
    // The refused start must leave the flag clear; were it set, the second Start below would do
    // nothing, as it does for a routine that has ended by itself.
    EXPECT_FALSE(slot.isRunning());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "inactive"));

    hostObject.SetActive(true);
    slot.Start();
    EXPECT_TRUE(slot.isRunning());
    EXPECT_EQ(log, (Log{"A start"}));
}

TEST_F(RoutineSlotTest, HostlessSlotEndsWhenTheManagerObjectIsDeactivated) {
    Log log;
    RoutineManager::Item slot;
    slot.SetValue(Ticker(log, "A"));
    world.Step();
    // The manager hosts this routine, so deactivating its object ends it: one tick from the step
    // above and none from the two below.
    managerObject.SetActive(false);
    world.StepFrames(2);
    EXPECT_EQ(log, (Log{"A start", "A tick"}));
}

TEST_F(RoutineSlotTest, DestroyedHostFallsBackToTheManager) {
    auto& hostObject = world.CreateObject("host");
    auto& host = hostObject.AddComponent<kit_testing::Driver>();
    Log log;
    RoutineManager::Item slot(SlotRoutine(), &host);
    slot.SetValue(Ticker(log, "A"));
    EXPECT_EQ(slot.value().Handle().State()->Host(), &host);
    // A dies with its host and never ticks. The slot still has its old host setting, but the next
    // write has to go to the manager.
    world.DestroyImmediate(&hostObject);
    slot.SetValue(Ticker(log, "B"));
    EXPECT_EQ(slot.value().Handle().State()->Host(), &manager);
    world.Step();
    EXPECT_EQ(log, (Log{"A start", "B start", "B tick"}));
}

TEST_F(RoutineSlotTest, StoppedSlotStartedAgainResumesItsRoutine) {
    Log log;
    RoutineManager::Item slot;
    slot.SetValue(Ticker(log, "A"));
    world.Step();
    slot.Stop();
    world.StepFrames(2);
    // Start continues from the point where the routine was suspended, so it ticks immediately,
    // without a step. Together with the steps before and after it that makes three ticks; the two
    // steps while stopped add none.
    slot.Start();
    world.Step();
    EXPECT_EQ(log, (Log{"A start", "A tick", "A tick", "A tick"})) << "restart resumes at once, then ticks";
}

TEST_F(RoutineSlotTest, AssignReplacesTheRoutineOfANamedSlot) {
    Log log;
    RoutineManager::Assign("fade", Ticker(log, "A"));
    // The same name addresses the same slot, so this stops A; "other" is a separate slot and
    // leaves B running.
    RoutineManager::Assign("fade", Ticker(log, "B"));
    RoutineManager::Assign("other", Ticker(log, "C"));
    world.Step();
    EXPECT_EQ(log, (Log{"A start", "B start", "C start", "B tick", "C tick"}));
    EXPECT_TRUE(RoutineManager::routines().Get("fade")->isRunning());
}

TEST_F(RoutineSlotTest, CollectionStartsAndStopsItsItemsInOrder) {
    Log log;
    RoutineManager::Item::Collection collection;
    // Shared pointers, since the collection and the test both use the items; a is still read after
    // its removal. A null host means the manager runs them.
    auto a = std::make_shared<RoutineManager::Item>(SlotRoutine(Ticker(log, "A")), nullptr);
    auto b = std::make_shared<RoutineManager::Item>(SlotRoutine(Ticker(log, "B")), nullptr);
    collection.Add(a);
    collection.Add(b);
    collection.Start();
    EXPECT_EQ(log, (Log{"A start", "B start"}));
    collection.Stop();
    // Only B is left to restart. Its first tick comes from Start itself and the second from the
    // step.
    collection.Remove(a);
    collection.Start();  // B resumes at once from where it stopped
    world.Step();
    EXPECT_EQ(log, (Log{"A start", "B start", "B tick", "B tick"}));
    EXPECT_FALSE(a->isRunning());
}

// ---- The step runner's reads of kit wait objects ----------------------------------------------

// Records each read as "f<frame>" or "c<frame>"; finished from frame `doneAt`, cancelled from `cancelAt`.
class ProbeWait : public RoutineReturn {
  public:
    // Keeps a reference to the log, so the log must outlive the wait.
    ProbeWait(Log& log, std::int64_t doneAt, std::int64_t cancelAt)
        : log_(log), doneAt_(doneAt), cancelAt_(cancelAt) {}
    bool finished() override {
        log_.push_back("f" + std::to_string(engine::Time::frameCount()));
        // From doneAt onwards the answer stays true, so a later read cannot miss it.
        return engine::Time::frameCount() >= doneAt_;
    }
    bool cancel() override {
        log_.push_back("c" + std::to_string(engine::Time::frameCount()));
        return engine::Time::frameCount() >= cancelAt_;
    }

  private:
    Log& log_;
    std::int64_t doneAt_;
    std::int64_t cancelAt_;
};

Routine AwaitProbe(Log& log, std::int64_t doneAt, std::int64_t cancelAt) {
    co_await ProbeWait(log, doneAt, cancelAt);
    // Reached only if the wait finishes. A cancelled wait never resumes the routine, so its log
    // has no "after" entry.
    log.push_back("after" + std::to_string(engine::Time::frameCount()));
}

TEST(StepRunnerTest, ReadsAWaitAtTheYieldAndAtEachEndOfFrame) {
    // Declared before any scene so that it is destroyed after all of them.
    kit_testing::KitStaticsReset reset;
    struct Case {
        const char* name;
        std::int64_t doneAt;
        std::int64_t cancelAt;
        Log expected;
    };
    // The reads alternate and begin with cancel, so a wait cancelled at the yield is never asked
    // whether it has finished. A wait that goes on is read five times in frame 1, and frame 2
    // begins with finished: true there gives "after2", false leads to the cancel read "c2".
    const std::vector<Case> cases = {
        {"finished at the yield", 1, 99, {"c1", "f1", "after1"}},
        {"cancelled at the yield", 99, 1, {"c1"}},
        {"finished at the second end of frame", 2, 99, {"c1", "f1", "c1", "f1", "c1", "f2", "after2"}},
        {"cancelled at the second end of frame", 99, 2, {"c1", "f1", "c1", "f1", "c1", "f2", "c2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit_testing::KitScene s;  // frames count from 1 again
        Log log;
        RoutineManager::Item slot;
        s.driver.onUpdate = [&] {
            // Set from within the first update, so the routine reaches its wait in the middle of
            // frame 1 and that frame's end still follows.
            if (engine::Time::frameCount() == 1) slot.SetValue(AwaitProbe(log, c.doneAt, c.cancelAt));
        };
        s.world.StepFrames(4);
        EXPECT_EQ(log, c.expected);
        // Cancelling is a normal way to end and must not be logged as an error.
        EXPECT_EQ(s.world.Logs().Count(LogLevel::Error), 0u);
    }
}

// ---- WaitForUnscaledSeconds --------------------------------------------------------------------

Routine WaitHalfASecond(std::int64_t& at) {
    // Until the wait lets go, the caller's variable keeps its start value of -1.
    co_await WaitForUnscaledSeconds(0.5f);
    at = engine::Time::frameCount();
}

TEST(UnscaledWaitTest, CountsRealTimeWhilePausedAndResumesAtTheEndOfFrameInASlot) {
    kit_testing::KitStaticsReset reset;
    struct Case {
        const char* name;
        bool inSlot;
        std::vector<float> dts;  // frames 1, 2, ...
        std::int64_t resumesAt;
        bool atEndOfFrame;
    };
    // A frame of 0.4 s is not counted in full: 0.125 + 0.4 already exceeds 0.5, yet that case
    // resumes in frame 4, later than with even frames. Outside a slot the routine goes on in the
    // next frame, long before half a second has passed, and ahead of the end of the frame.
    const std::vector<Case> cases = {
        {"in a slot", true, {0.125f, 0.125f, 0.125f, 0.125f, 0.125f}, 3, true},
        {"in a slot, one frame of 0.4 s", true, {0.125f, 0.4f, 0.125f, 0.125f, 0.125f}, 4, true},
        {"outside a slot", false, {0.125f, 0.125f, 0.125f, 0.125f, 0.125f}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit_testing::KitScene s;
        std::int64_t at = -1;
        bool seenBeforeEndOfFrame = false;
        RoutineManager::Item slot;
        s.driver.onUpdate = [&] {
            if (engine::Time::frameCount() != 1) return;
            if (c.inSlot)
                slot.SetValue(WaitHalfASecond(at));
            else
                s.driver.StartRoutine(WaitHalfASecond(at));
        };
        // LateUpdate comes after the routine phase and before the end of the frame.
        s.driver.onLateUpdate = [&] {
            // Matches only if the routine resumed earlier in this same frame. After a resumption
            // at the end of a frame, the next LateUpdate already sees a higher frame number.
            if (at == engine::Time::frameCount()) seenBeforeEndOfFrame = true;
        };
        // Scaled time stands still from here, so the wait can only end by counting unscaled time.
        engine::Time::SetTimeScale(0.0f);
        for (float dt : c.dts) s.world.Step(dt);
        EXPECT_EQ(at, c.resumesAt);
        EXPECT_EQ(!seenBeforeEndOfFrame, c.atEndOfFrame);
    }
}

TEST_F(RoutineSlotTest, KitWaitOutsideASlotWarnsOnce) {
    std::int64_t a = -1;
    std::int64_t b = -1;
    driver.StartRoutine(WaitHalfASecond(a));
    driver.StartRoutine(WaitHalfASecond(b));
    // A single step of 0.125 s ends both half-second waits, because neither runs in a slot. The
    // warning appears once for the two of them.
    world.Step(0.125f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(world.Logs().CountContaining(LogLevel::Warning, "outside a routine slot"), 1u);
}

}  // namespace
