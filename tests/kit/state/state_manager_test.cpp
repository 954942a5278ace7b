/*
 * Drives a state machine built over an enum and checks what a change does to its events and to the
 * routine slots attached to its states. A real change raises the old state's exit, stops its
 * slots, raises the new state's enter, starts the new slots and reports the change last. Listeners
 * and routines write to one log, so their relative order can be compared. Writes that change
 * nothing are told apart by the messages they leave in the world's log. The last test covers the
 * spelling of enum names.
 */
#include "kit/state/state_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "kit/extensions/random_extensions.h"
#include "tests/kit/kit_test_world.h"

// The values are 1, 2, 4, 8 and 16, so 3 is not a defined one and can serve as an invalid write.
// The names cover two words, an acronym and one or two digits.
enum class KitPhase { Intro = 1, PlayAgain = 2, HTMLParser = 4, Level2 = 8, Level22 = 16 };
template <>
struct engine::EnumNames<KitPhase> {
    // Out of value order, with 16 first, so that the ordering test can tell sorted states from a
    // copy of this table.
    static constexpr engine::EnumName<KitPhase> entries[] = {
        {KitPhase::Level22, "Level22"},     {KitPhase::Intro, "Intro"},
        {KitPhase::PlayAgain, "PlayAgain"}, {KitPhase::HTMLParser, "HTMLParser"},
        {KitPhase::Level2, "Level2"},
    };
};

namespace {

using engine::LogLevel;
using engine::Routine;
using kit_testing::KitTest;
using Log = std::vector<std::string>;

Routine LogSteps(Log& log, std::string name) {
    // Logged as soon as the state's slot starts, inside SetValue; the ticks need the world to
    // step.
    log.push_back(name + " slot start");
    while (true) {
        co_await engine::NextFrame();
        log.push_back(name + " slot tick");
    }
}

class StateManagerTest : public KitTest {
  protected:
    StateManager<KitPhase> machine = StateManager<KitPhase>::CreateNew();
    // Refers to the state held by the machine, not to a copy, so slots and listeners added through
    // it take effect there. The argument must be a defined value.
    StateManager<KitPhase>::State& Of(KitPhase p) { return *machine.values().at(p); }
};

TEST_F(StateManagerTest, HasOneStateForEachDefinedValueInValueOrderAndNoCurrentState) {
    std::vector<KitPhase> order;
    for (const auto& [value, state] : machine.values()) {
        order.push_back(value);
        EXPECT_EQ(state->state, value);
    }
    EXPECT_EQ(order, (std::vector<KitPhase>{KitPhase::Intro, KitPhase::PlayAgain, KitPhase::HTMLParser,
                                            KitPhase::Level2, KitPhase::Level22}));
    EXPECT_EQ(machine.state(), nullptr);
}

TEST_F(StateManagerTest, ChangeRunsExitStopEnterStartChangedInThatOrder) {
    Log log;
    // Attaching a slot does not start it: after the first write below only the intro routine has
    // logged a start.
    Of(KitPhase::Intro) + SlotRoutine(LogSteps(log, "intro"));
    Of(KitPhase::PlayAgain) + SlotRoutine(LogSteps(log, "again"));
    // The listeners read these two slots in the middle of a change, which is how the log shows
    // when each one stops and starts.
    auto& introSlot = *Of(KitPhase::Intro).routineItems.at(0);
    auto& againSlot = *Of(KitPhase::PlayAgain).routineItems.at(0);
    Of(KitPhase::Intro).OnExit.AddListener([&] {
        log.push_back(std::string("exit intro, its slot ") + (introSlot.isRunning() ? "running" : "stopped"));
    });
    // At this point the old slot is already stopped and the new one not yet started, so an enter
    // action runs with neither active.
    Of(KitPhase::PlayAgain).OnEnter.AddListener([&] {
        log.push_back(std::string("enter again, old slot ") +
                      (introSlot.isRunning() ? "running" : "stopped") + ", own slot " +
                      (againSlot.isRunning() ? "running" : "stopped"));
    });
    machine.OnChanged.AddListener(
        [&](KitPhase p) { log.push_back("changed " + Extensions::AsUpperCamelCaseName(p)); });

    machine.SetValue(KitPhase::Intro);
    EXPECT_EQ(log, (Log{"intro slot start", "changed Intro"})) << "the first write enters the state";
    log.clear();
    machine.SetValue(KitPhase::PlayAgain);
    EXPECT_EQ(log, (Log{"exit intro, its slot running", "enter again, old slot stopped, own slot stopped",
                        "again slot start", "changed Play Again"}));
    EXPECT_EQ(machine.value(), KitPhase::PlayAgain);
    EXPECT_EQ(machine.state(), &Of(KitPhase::PlayAgain));
    log.clear();
    // The running flag alone would not show that the old routine is gone; the lack of an intro
    // tick does.
    world.Step();
    EXPECT_EQ(log, (Log{"again slot tick"})) << "the old state's slot no longer runs";
}

TEST_F(StateManagerTest, ExitStopsTheSlotsEvenWithoutAnExitAction) {
    Log log;
    Of(KitPhase::Intro) + SlotRoutine(LogSteps(log, "intro"));
    machine.SetValue(KitPhase::Intro);
    // Level2 has no slots, so a line logged after this could only come from the intro routine.
    machine.SetValue(KitPhase::Level2);
    world.Step();
    EXPECT_EQ(log, (Log{"intro slot start"}));
}

TEST_F(StateManagerTest, RedundantNullAndUndefinedWritesChangeNothing) {
    int changes = 0;
    machine.OnChanged.AddListener([&](KitPhase) { ++changes; });
    machine.SetValue(KitPhase::Level2);
    ASSERT_EQ(changes, 1);
    // Drops the messages of the first change, so the counts below start at zero.
    world.Logs().Clear();

    machine.SetValue(KitPhase::Level2);
    EXPECT_EQ(world.Logs().Entries().size(), 0u) << "the current value: silent";

    // Writing the current state as an object leaves a message, while writing the same value above
    // leaves none.
    machine.SetState(machine.state());
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Info, "Not performing redundant state change."));

    machine.SetState(nullptr);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error,
                                      "Attempting to enter null state. Ensure state has been constructed "
                                      "before assigning it to a StateManager."));

    // 3 combines the bits of Intro and PlayAgain but has no state. It is the second error after
    // the null write, and neither touches the current state.
    machine.SetValue(static_cast<KitPhase>(3));
    EXPECT_EQ(world.Logs().Count(LogLevel::Error), 2u);

    EXPECT_EQ(changes, 1);
    EXPECT_EQ(machine.value(), KitPhase::Level2);
    EXPECT_EQ(machine.state(), &Of(KitPhase::Level2));
}

TEST_F(StateManagerTest, MinusStopsAndRemovesTheSlotOfThatRoutine) {
    Log log;
    // Kept in a variable because the minus operator finds the slot by the routine it is given.
    SlotRoutine intro(LogSteps(log, "intro"));
    Of(KitPhase::Intro) + intro + SlotRoutine(LogSteps(log, "other"));
    machine.SetValue(KitPhase::Intro);
    // The state is active, so removal must also stop the routine: the step below brings a tick
    // from the other slot only.
    Of(KitPhase::Intro) - intro;
    world.Step();
    EXPECT_EQ(log, (Log{"intro slot start", "other slot start", "other slot tick"}));
    EXPECT_EQ(Of(KitPhase::Intro).routineItems.size(), 1u);
}

TEST(UpperCamelCaseNameTest, SpellsOutTheValueName) {
    // A capital after a small letter starts a word, and the last capital of a run belongs to the
    // word that follows, giving "HTML Parser". Digits are split from the letters before them but
    // stay together, so 22 is not broken up.
    const std::vector<std::pair<KitPhase, std::string>> cases = {
        {KitPhase::Intro, "Intro"},
        {KitPhase::PlayAgain, "Play Again"},
        {KitPhase::HTMLParser, "HTML Parser"},
        {KitPhase::Level2, "Level 2"},
        {KitPhase::Level22, "Level 22"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(Extensions::AsUpperCamelCaseName(value), expected);
    // No space goes in front of a small letter, so "3c" stays whole while the capitals and the
    // digits after them are separated.
    EXPECT_EQ(Extensions::AsUpperCamelCaseName("A2B3cD"), "A 2 B 3c D");
}

}  // namespace
