/*
 * Drives a state machine with probe tasks whose outcome the test controls, and compares the order
 * of their hooks. A test adds states, fills their action lists and transitions through the
 * fixture's helpers, calls Start to enter the first state, then calls Tick and reads statuses and
 * the current state's name. Probe actions write into one log shared through the fixture, so the
 * order of calls across several actions can be compared as a single list. The condition tests at
 * the end need no machine: they call Enable, Raise and Check by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/graph/graph_task.h"
#include "engine/graph/state_machine.h"
#include "engine/testing/test_world.h"

namespace {

using engine::ActionStatus;
using engine::StateMachine;
using engine::TransitionMode;

// An action that records its hooks and ends when told to, or when an event it listens to fires.
class ProbeAction : public engine::ActionTask {
  public:
    // The log is borrowed, so it has to outlive the action, whose OnStop still writes to it.
    explicit ProbeAction(std::string id, std::vector<std::string>* log) : id_(std::move(id)), log_(log) {}

    // Ends the action from inside OnExecute with the result successInExecute; such an action never
    // gets an update.
    bool endInExecute = false;
    bool successInExecute = true;
    bool endInStop = false;  // tries to end again from inside OnStop
    // Borrowed event, listened to from OnExecute until OnStop. With null, no event ends the
    // action.
    engine::Event<>* endOn = nullptr;
    int stops = 0;
    int updates = 0;

  protected:
    void OnExecute() override {
        log_->push_back(id_ + ".execute");
        // Subscribing comes before the possible EndAction, so that the removal in OnStop has a
        // listener to remove.
        if (endOn) endOn->AddListener(this, &ProbeAction::OnSignal);
        if (endInExecute) EndAction(successInExecute);
    }
    void OnUpdate() override {
        ++updates;
        log_->push_back(id_ + ".update");
    }
    void OnStop() override {
        ++stops;
        log_->push_back(id_ + ".stop");
        // When the event itself ended the action, this removal runs while that event is still
        // being dispatched.
        if (endOn) endOn->RemoveListener(this, &ProbeAction::OnSignal);
        if (endInStop) EndAction(false);
    }

  private:
    void OnSignal() { EndAction(true); }

    std::string id_;
    std::vector<std::string>* log_;
};

// A condition whose answer the test sets; counts enable and disable.
class FlagCondition : public engine::ConditionTask {
  public:
    bool answer = false;
    int enables = 0;
    int disables = 0;

  protected:
    bool OnCheck() override { return answer; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// Owns the machine and the shared log. The Add helpers return references to the concrete probe
// types, so that a test can set and read them after the state has taken ownership.
class StateMachineTest : public ::testing::Test {
  protected:
    ProbeAction& AddAction(engine::FsmState& state, const std::string& id) {
        // The list holds pointers, so a returned reference stays valid when later actions are
        // added.
        state.actions.actions.push_back(std::make_unique<ProbeAction>(id, &log));
        return static_cast<ProbeAction&>(*state.actions.actions.back());
    }
    // The target is the index of a state in the order of the AddState calls: with A and B added, 1
    // means B. The condition starts out false, so the transition stays closed until the test sets
    // its answer.
    FlagCondition& AddTransition(engine::FsmState& from, std::size_t to, TransitionMode mode) {
        engine::FsmTransition& t = from.transitions.emplace_back();
        t.target = to;
        t.mode = mode;
        t.conditions.conditions.push_back(std::make_unique<FlagCondition>());
        return static_cast<FlagCondition&>(*t.conditions.conditions.back());
    }
    // Without conditions the condition list is empty and holds, so the mode alone decides when the
    // transition is taken.
    void AddPlainTransition(engine::FsmState& from, std::size_t to, TransitionMode mode) {
        engine::FsmTransition& t = from.transitions.emplace_back();
        t.target = to;
        t.mode = mode;
    }

    // Declared before the machine and therefore destroyed after it, so the actions the machine
    // owns never outlive the log they point to.
    std::vector<std::string> log;
    StateMachine machine;
};

TEST_F(StateMachineTest, ActionEndedInsideADispatchAdvancesTheListOnTheNextTick) {
    engine::Event<> bus;
    engine::FsmState& s = machine.AddState("A");
    ProbeAction& waiter = AddAction(s, "wait");
    waiter.endOn = &bus;
    ProbeAction& next = AddAction(s, "next");
    machine.Start();
    machine.Tick();
    ASSERT_EQ(waiter.Status(), ActionStatus::Running);

    bus.Invoke();  // outside any tick
    EXPECT_EQ(waiter.Status(), ActionStatus::Success);
    EXPECT_EQ(waiter.stops, 1);
    EXPECT_EQ(next.Status(), ActionStatus::Resting) << "the list must not advance inside the dispatch";

    // The end was recorded in the dispatch, and this tick acts on it: it starts the second action
    // but does not update it yet, which is why the log ends with "next.execute".
    machine.Tick();
    EXPECT_EQ(next.Status(), ActionStatus::Running);
    EXPECT_EQ(waiter.updates, 1) << "an ended action gets no further update";
    EXPECT_EQ(log, (std::vector<std::string>{"wait.execute", "wait.update", "wait.stop", "next.execute"}));
}

TEST_F(StateMachineTest, InterruptCallsStopExactlyOnceAndLaterEndsAreIgnored) {
    // This reference is still used after B is added, so AddState has to leave earlier states where
    // they are.
    engine::FsmState& a = machine.AddState("A");
    engine::FsmState& b = machine.AddState("B");
    ProbeAction& running = AddAction(a, "run");
    // The nested EndAction(false) must neither run OnStop a second time nor leave the status at
    // Failure.
    running.endInStop = true;
    FlagCondition& go = AddTransition(a, 1, TransitionMode::EveryTick);
    (void)b;
    machine.Start();
    machine.Tick();
    go.answer = true;
    machine.Tick();
    EXPECT_EQ(machine.CurrentStateName(), "B");
    EXPECT_EQ(running.stops, 1);
    EXPECT_EQ(running.Status(), ActionStatus::Resting);
    // The action is at rest by now, so neither an end nor an interrupt may reach OnStop again or
    // change the status.
    running.EndAction(true);
    running.Interrupt();
    EXPECT_EQ(running.stops, 1);
    EXPECT_EQ(running.Status(), ActionStatus::Resting);
}

TEST_F(StateMachineTest, InstantaneousActionsChainInTheEntryCallAndGetNoUpdate) {
    engine::FsmState& s = machine.AddState("A");
    ProbeAction& first = AddAction(s, "first");
    first.endInExecute = true;
    ProbeAction& second = AddAction(s, "second");
    second.endInExecute = true;
    ProbeAction& third = AddAction(s, "third");
    machine.Start();
    // All of this happened inside Start: each action that ends in OnExecute hands over to the
    // next, until the third one keeps running.
    EXPECT_EQ(log, (std::vector<std::string>{"first.execute", "first.stop", "second.execute", "second.stop",
                                             "third.execute"}));
    machine.Tick();
    EXPECT_EQ(first.updates, 0);
    EXPECT_EQ(third.updates, 1);
}

TEST_F(StateMachineTest, SequentialListStopsAtFirstFailureAndTakesTheFailureTransition) {
    engine::FsmState& a = machine.AddState("A");
    machine.AddState("Succeeded");
    machine.AddState("Failed");
    ProbeAction& failing = AddAction(a, "fail");
    failing.endInExecute = true;
    failing.successInExecute = false;
    ProbeAction& never = AddAction(a, "never");
    // The success transition is listed first on purpose: a machine that took the first transition
    // without looking at its mode would end in "Succeeded".
    AddPlainTransition(a, 1, TransitionMode::OnSuccess);
    AddPlainTransition(a, 2, TransitionMode::OnFailure);
    machine.Start();
    EXPECT_EQ(a.actions.Status(), ActionStatus::Failure);
    EXPECT_EQ(never.Status(), ActionStatus::Resting);
    EXPECT_EQ(machine.CurrentStateName(), "A") << "transitions of a new state wait for the next tick";
    machine.Tick();
    EXPECT_EQ(machine.CurrentStateName(), "Failed");
}

TEST_F(StateMachineTest, StateWithoutActionsFinishesAtOnceAndOneTransitionIsTakenPerTick) {
    machine.AddState("A");
    machine.AddState("B");
    machine.AddState("C");
    AddPlainTransition(machine.StateAt(0), 1, TransitionMode::OnFinish);
    AddPlainTransition(machine.StateAt(1), 2, TransitionMode::OnFinish);
    machine.Start();
    // B has no actions and is finished on entry, so its own transition is ready too. C is still
    // reached only by the second tick.
    machine.Tick();
    EXPECT_EQ(machine.CurrentStateName(), "B");
    machine.Tick();
    EXPECT_EQ(machine.CurrentStateName(), "C");
}

TEST_F(StateMachineTest, ParallelListFinishesWhenEveryActionHasAndFailsWhenAnyFailed) {
    engine::Event<> bus;
    engine::FsmState& s = machine.AddState("A");
    s.actions.mode = engine::ListMode::Parallel;
    ProbeAction& quick = AddAction(s, "quick");
    quick.endInExecute = true;
    // The failure is known at entry, yet the list has to stay Running until the slow action has
    // ended as well.
    quick.successInExecute = false;
    ProbeAction& slow = AddAction(s, "slow");
    slow.endOn = &bus;
    machine.Start();
    EXPECT_EQ(slow.Status(), ActionStatus::Running) << "every action of a parallel list starts at entry";
    machine.Tick();
    EXPECT_EQ(s.actions.Status(), ActionStatus::Running);
    // The slow action succeeds here, so the final Failure can come only from the quick one. The
    // list takes up its result in the tick that follows.
    bus.Invoke();
    machine.Tick();
    EXPECT_EQ(s.actions.Status(), ActionStatus::Failure);
}

TEST_F(StateMachineTest, EntryEnablesConditionsAndExitDisablesThemAfterInterruptingActions) {
    engine::FsmState& a = machine.AddState("A");
    machine.AddState("B");
    ProbeAction& running = AddAction(a, "run");
    FlagCondition& go = AddTransition(a, 1, TransitionMode::EveryTick);
    machine.Start();
    EXPECT_TRUE(go.IsEnabled());
    EXPECT_EQ(go.enables, 1);
    // The condition was enabled by Start, before any tick. Opening it now makes the next tick
    // leave A, which ends both the running action and the condition.
    go.answer = true;
    machine.Tick();
    EXPECT_FALSE(go.IsEnabled());
    EXPECT_EQ(go.disables, 1);
    EXPECT_EQ(running.stops, 1);
}

TEST_F(StateMachineTest, StopInterruptsTheCurrentStateAndAStoppedMachineIgnoresTicks) {
    engine::FsmState& a = machine.AddState("A");
    ProbeAction& running = AddAction(a, "run");
    machine.Start();
    // No tick has run yet, so the action gets its stop without a single update, and the later tick
    // must not add one.
    machine.Stop();
    EXPECT_FALSE(machine.IsRunning());
    EXPECT_EQ(running.stops, 1);
    machine.Tick();
    EXPECT_EQ(running.updates, 0);
}

// Raises its result when something enters the trigger.
class EnteredCondition : public engine::ConditionTask {
  protected:
    void OnTriggerEnter(engine::SceneObject&) override { RaiseTrue(); }
};

TEST_F(StateMachineTest, TriggerContactsReachOnlyTheCurrentStatesConditions) {
    engine::FsmState& a = machine.AddState("A");
    engine::FsmState& b = machine.AddState("B");
    machine.AddState("C");
    // A leads to B and B to C on the same kind of condition, so a contact that also reached B's
    // condition would carry the machine on to C in the second tick.
    for (auto [from, to] : {std::pair{&a, std::size_t{1}}, std::pair{&b, std::size_t{2}}}) {
        engine::FsmTransition& t = from->transitions.emplace_back();
        t.target = to;
        t.conditions.conditions.push_back(std::make_unique<EnteredCondition>());
    }
    machine.Start();
    // The world only supplies an object to pass along; the contact is handed to the machine
    // directly, without a physics step.
    engine::testing::TestWorld world;
    engine::SceneObject& player = world.CreateObject("player");
    machine.NotifyTriggerEnter(player);
    machine.Tick();
    EXPECT_EQ(machine.CurrentStateName(), "B");
    machine.Tick();
    EXPECT_EQ(machine.CurrentStateName(), "B") << "B's condition was not enabled when the contact came";
}

// ---- the condition contract ------------------------------------------------------------------

TEST(ConditionTaskTest, RaisedResultLatchesOnlyWhileEnabledAndIsClearedByCheckAndDisable) {
    // Its answer stays false throughout, so a true Check can come only from the raised latch.
    FlagCondition c;
    c.RaiseTrue();  // disabled: forgotten
    EXPECT_FALSE(c.Check()) << "a result raised while disabled must stay false";
    c.RaiseTrue();
    c.Enable();
    EXPECT_FALSE(c.Check()) << "nor does it count once enabled";

    c.Raise(false);
    EXPECT_FALSE(c.Check()) << "raising false does nothing";

    c.RaiseTrue();
    EXPECT_TRUE(c.Check());
    EXPECT_FALSE(c.Check()) << "the latch is cleared by the check that saw it";

    c.RaiseTrue();
    c.Disable();
    c.Enable();
    EXPECT_FALSE(c.Check()) << "disable clears the latch";
}

TEST(ConditionTaskTest, InvertAppliesToTheLatchAndToTheAnswer) {
    struct Case {
        bool invert;
        bool answer;
        bool raised;
        bool expected;
    };
    // Inversion comes last, after the answer and the latch are combined: a raised result with a
    // false answer counts as true, and inverted it reads false.
    const Case cases[] = {
        {false, false, false, false}, {false, true, false, true}, {false, false, true, true},
        {true, false, false, true},   {true, true, false, false}, {true, false, true, false},
    };
    for (const Case& k : cases) {
        FlagCondition c;
        c.invert = k.invert;
        c.answer = k.answer;
        c.Enable();
        if (k.raised) c.RaiseTrue();
        EXPECT_EQ(c.Check(), k.expected)
            << "invert " << k.invert << " answer " << k.answer << " raised " << k.raised;
    }
}

TEST(ConditionListTest, AllAndAnyMatchAndAnEmptyListHolds) {
    engine::ConditionList list;
    EXPECT_TRUE(list.Check());
    list.conditions.push_back(std::make_unique<FlagCondition>());
    list.conditions.push_back(std::make_unique<FlagCondition>());
    auto& first = static_cast<FlagCondition&>(*list.conditions[0]);
    auto& second = static_cast<FlagCondition&>(*list.conditions[1]);
    first.answer = true;
    // A new list needs all its conditions: one true and one false give false here, while the same
    // pair passes once the match is Any.
    EXPECT_FALSE(list.Check());
    list.match = engine::ConditionMatch::Any;
    EXPECT_TRUE(list.Check());
    second.answer = true;
    list.match = engine::ConditionMatch::All;
    EXPECT_TRUE(list.Check());
}

}  // namespace
