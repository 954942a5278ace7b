/*
 * Checks how the event dispatcher adds, runs and removes listeners, and how WaitForGameEvent
 * registers itself as a listener until its kind is raised. The BusTest cases use the fixture's own
 * dispatcher. The WaitTest cases go through the one in Globals, since a wait is given only an
 * event kind and no bus; their local `bus` hides the fixture's member. Globals is reset around
 * each test so that no registration carries over.
 */
#include "core/events/event_dispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/globals.h"
#include "core/utils/wait_for_game_event.h"
#include "engine/scene/world.h"
#include "engine/testing/test_world.h"

namespace {

using Zorbel::Events::EventDispatcher;
using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;
using Zorbel::Utils::WaitForGameEvent;

// Writes its id to a shared log when called, so the log shows who ran and in what order. The log
// must outlive the listener. The engine::Lifetime base matters to DestroyedOwnerIsSkipped, where
// an owner ends without being removed.
struct Listener : engine::Lifetime {
    std::vector<int>* log;
    int id;
    Listener(std::vector<int>* l, int i) : log(l), id(i) {}
    void On(Message) { log->push_back(id); }
};

class BusTest : public ::testing::Test {
  protected:
    void SetUp() override { Globals::ResetForTests(); }
    void TearDown() override { Globals::ResetForTests(); }
    EventDispatcher bus;
};

TEST_F(BusTest, DispatchWithoutListenersMakesNoList) {
    bus.DispatchEvent(Message(GameEvents::GAME_RESET));
    EXPECT_FALSE(bus.HasList(GameEvents::GAME_RESET));
}

TEST_F(BusTest, RemovingTheLastListenerLeavesAnEmptyList) {
    std::vector<int> log;
    Listener a(&log, 1);
    bus.AddListener(GameEvents::GAME_RESET, &a, &Listener::On);
    bus.RemoveListener(GameEvents::GAME_RESET, &a, &Listener::On);
    bus.DispatchEvent(Message(GameEvents::GAME_RESET));
    // The emptied list stays, whereas dispatching to a kind that never had a listener creates
    // none.
    EXPECT_TRUE(bus.HasList(GameEvents::GAME_RESET));
    EXPECT_TRUE(log.empty());
}

TEST_F(BusTest, TwoOwnersOfOneTypeAreSeparateListeners) {
    std::vector<int> log;
    Listener a(&log, 1), b(&log, 2);
    bus.AddListener(GameEvents::ATTACK_ENABLE, &a, &Listener::On);
    bus.AddListener(GameEvents::ATTACK_ENABLE, &b, &Listener::On);
    bus.DispatchEvent(Message(GameEvents::ATTACK_ENABLE));
    bus.RemoveListener(GameEvents::ATTACK_ENABLE, &a, &Listener::On);
    bus.DispatchEvent(Message(GameEvents::ATTACK_ENABLE));
    // The first dispatch logs 1 and 2, the second only 2. Both registrations use the same method,
    // so removal has to compare the owner too.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 2}));
}

TEST_F(BusTest, ListenersOfOtherKindsDoNotRun) {
    std::vector<int> log;
    Listener a(&log, 1);
    bus.AddListener(GameEvents::ATTACK_ENABLE, &a, &Listener::On);
    bus.DispatchEvent(Message(GameEvents::ATTACK_DISABLE));
    EXPECT_TRUE(log.empty());
}

TEST_F(BusTest, DestroyedOwnerIsSkipped) {
    std::vector<int> log;
    auto a = std::make_unique<Listener>(&log, 1);
    Listener b(&log, 2);
    bus.AddListener(GameEvents::GAME_RESET, a.get(), &Listener::On);
    bus.AddListener(GameEvents::GAME_RESET, &b, &Listener::On);
    // Destroyed without RemoveListener: the dispatch must pass over the dead entry and still reach
    // b.
    a.reset();
    bus.DispatchEvent(Message(GameEvents::GAME_RESET));
    EXPECT_EQ(log, (std::vector<int>{2}));
}

class WaitTest : public BusTest {
  protected:
    // An empty component, needed only to run routines.
    struct Host : engine::Component {};
    engine::testing::TestWorld world;
};

TEST_F(WaitTest, WaitMadeAfterTheKindWasRaisedWaitsForTheNextOne) {
    auto& bus = Globals::EventDispatcher();
    bus.DispatchEvent(Message(GameEvents::LOADING_ANIMATION_IN_EXIT));
    // Construction registers the wait. The bus does not replay the event dispatched above, so only
    // the next one ends it.
    WaitForGameEvent wait(GameEvents::LOADING_ANIMATION_IN_EXIT);
    EXPECT_TRUE(wait.keepWaiting());
    bus.DispatchEvent(Message(GameEvents::LOADING_ANIMATION_IN_EXIT));
    EXPECT_FALSE(wait.keepWaiting());
    EXPECT_EQ(bus.ListenerCount(GameEvents::LOADING_ANIMATION_IN_EXIT), 0u);
}

TEST_F(WaitTest, WaitRemovingItselfMidDispatchDoesNotStopLaterListeners) {
    auto& bus = Globals::EventDispatcher();
    std::vector<int> log;
    // Registered before `later`, so it drops out while the dispatch still has a listener to visit.
    // A loop by index over the shrinking list would skip that one.
    WaitForGameEvent wait(GameEvents::GAME_RESET);
    Listener later(&log, 9);
    bus.AddListener(GameEvents::GAME_RESET, &later, &Listener::On);
    bus.DispatchEvent(Message(GameEvents::GAME_RESET));
    EXPECT_EQ(log, (std::vector<int>{9}));
    EXPECT_FALSE(wait.keepWaiting());
}

TEST_F(WaitTest, RoutineResumesAtTheFirstPollAfterTheKindAndAStoppedOneLeavesNoRegistration) {
    auto& obj = world.CreateObject("host");
    auto& host = obj.AddComponent<Host>();
    bool resumed = false;
    // A coroutine lambda reads its captures through the closure object, so the closure is kept in
    // a variable that outlives the routines made from it.
    auto r = [&]() -> engine::Routine {
        co_await WaitForGameEvent(GameEvents::LOADING_ANIMATION_IN_EXIT);
        resumed = true;
    };
    host.StartRoutine(r());
    world.Step();
    Globals::EventDispatcher().DispatchEvent(Message(GameEvents::LOADING_ANIMATION_IN_EXIT));
    // The event only marks the wait as done; the routine itself continues in the next step.
    EXPECT_FALSE(resumed);
    world.Step();
    EXPECT_TRUE(resumed);

    host.StartRoutine(r());
    // Already registered without a step, because StartRoutine runs the routine up to its first
    // co_await.
    EXPECT_EQ(Globals::EventDispatcher().ListenerCount(GameEvents::LOADING_ANIMATION_IN_EXIT), 1u);
    obj.SetActive(false);  // the routine ends for good; its wait goes with it
    world.Step();
    EXPECT_EQ(Globals::EventDispatcher().ListenerCount(GameEvents::LOADING_ANIMATION_IN_EXIT), 0u);
}

}  // namespace
