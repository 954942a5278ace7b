/*
 * Drives EnumStateMachine with callbacks that append to a log, so the tests can compare which
 * callbacks ran and in what order. The fixture registers two of the three states, and each test
 * starts with no current state and an empty log.
 */
#include "engine/util/enum_state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/test_world.h"

namespace {

// The fixture leaves Missing unregistered: one test needs it refused, another registers it with
// callbacks of its own.
enum class States { Select = 0, Preview = 1, Missing = 2 };

class EnumStateMachineTest : public ::testing::Test {
  protected:
    EnumStateMachineTest() {
        for (auto [state, name] :
             {std::pair{States::Select, "select"}, std::pair{States::Preview, "preview"}}) {
            // A plain local copy, because a lambda cannot capture a structured binding before
            // C++20.
            const std::string n = name;
            machine.AddState(
                state, [this, n] { log.push_back(n + " start"); },
                [this, n] { log.push_back(n + " update"); }, [this, n] { log.push_back(n + " stop"); });
        }
    }

    engine::testing::TestWorld world;
    engine::EnumStateMachine<States> machine;
    std::vector<std::string> log;
};

TEST_F(EnumStateMachineTest, ThereIsNoStateBeforeTheFirstSet) {
    EXPECT_FALSE(machine.CurrentState().has_value());
    machine.Update();
    EXPECT_TRUE(log.empty());
    machine.SetState(States::Select);
    EXPECT_EQ(machine.CurrentState(), States::Select);
    EXPECT_EQ(log, (std::vector<std::string>{"select start"}));
}

TEST_F(EnumStateMachineTest, ASetStopsTheOldStateBeforeStartingTheNew) {
    machine.SetState(States::Select);
    machine.Update();
    machine.SetState(States::Preview);
    machine.Update();
    // Setting the current state again is not ignored. Preview is stopped and started once more,
    // which accounts for the last two log entries.
    machine.SetState(States::Preview);
    EXPECT_EQ(log, (std::vector<std::string>{"select start", "select update", "select stop", "preview start",
                                             "preview update", "preview stop", "preview start"}));
}

TEST_F(EnumStateMachineTest, AStateNeverAddedIsRefused) {
    machine.SetState(States::Select);
    // The refusal must come before Select is stopped, so the log gains no "select stop" and Select
    // stays current.
    machine.SetState(States::Missing);
    EXPECT_EQ(machine.CurrentState(), States::Select);
    EXPECT_EQ(log, (std::vector<std::string>{"select start"}));
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "never added"));
}

TEST_F(EnumStateMachineTest, AStartMaySetAnotherState) {
    // The start callback calls SetState while the outer SetState is still running. Missing is
    // stopped before Preview starts, and the outer call must not put Missing back as the current
    // state when it returns. The empty braces leave out the update callback.
    machine.AddState(
        States::Missing, [this] { machine.SetState(States::Preview); }, {},
        [this] { log.push_back("missing stop"); });
    machine.SetState(States::Missing);
    EXPECT_EQ(machine.CurrentState(), States::Preview);
    EXPECT_EQ(log, (std::vector<std::string>{"missing stop", "preview start"}));
}

}  // namespace
