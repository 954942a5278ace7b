/*
 * Runs the select screen through opening, arrow presses and stopping, and with parts left out. A
 * press on an arrow moves the roster, which raises its change event, and then sends the graph one
 * event saying whether the new head is locked. The tests build the roster and the screen, step the
 * world to open it, and then call the state's methods directly in place of real clicks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/selfie/screen/screen_fixture.h"

namespace {

using engine::LogLevel;
using selfie_testing::ScreenTest;
using Zorbel::SelfieMode::SelfieModeHeads;
using Zorbel::SelfieMode::StateManager;
using Zorbel::SelfieMode::States;

// The parameter is passed on as `managerFirst`, so the same checks run for both component orders.
class ScreenOpenTest : public ScreenTest, public ::testing::WithParamInterface<bool> {};

// The manager's Start opens the screen through a zero-length fade, and the state's own Start hides
// the group; in either component order the fade must win by the end of the first frame.
TEST_P(ScreenOpenTest, ScreenIsVisibleAndInteractableAfterOneFrame) {
    BuildRoster();
    BuildScreen(GetParam());
    EXPECT_FALSE(stateManager->CurrentState().has_value()) << "no state before the manager starts";
    world.Step();

    EXPECT_EQ(stateManager->CurrentState(), States::Select);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
    for (engine::Button* button : buttons) EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(preview->ActiveSelf());
    EXPECT_FALSE(calibration->ActiveSelf()) << "the state's update hides the calibration every frame";
    EXPECT_FLOAT_EQ(emblem->alpha(), 1.0f);
    EXPECT_TRUE(emblem->interactable);
    EXPECT_TRUE(emblem->blocksRaycasts);
    EXPECT_TRUE(assist->systemEnabled);
    EXPECT_TRUE(AllHeadsHidden()) << "the driver, not the screen, shows the current head";
    // Opening sends no graph event, even though a head is already current; only presses do.
    EXPECT_TRUE(Events().empty());

    // The sub mask's fade takes time, unlike the group's, so it gets half a second in steps of
    // 0.05 s, about ten frames.
    world.StepSeconds(0.5f, 0.05f);
    EXPECT_FLOAT_EQ(subMask->alpha(), 0.0f);
    EXPECT_EQ(world.Logs().Count(LogLevel::Warning), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothComponentOrders, ScreenOpenTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             // True stands for the state manager being added first, matching
                             // `managerFirst`.
                             return p.param ? "ManagerFirst" : "StateFirst";
                         });

TEST_F(ScreenTest, NextOntoLockedHeadRaisesTheChangeThenHidesHeadsThenTellsTheGraph) {
    BuildRoster();
    BuildScreen(true);
    world.Step();
    // The move to Reekwing happens before the listener is added, so `order` starts with the press
    // under test.
    manager->NextCharacter();  // Reekwing
    // Start has hidden the heads, so one is shown again. Without it the check inside the listener
    // could not tell whether hiding comes before or after the event.
    manager->HeadObject(SelfieModeHeads::REEKWING)->SetActive(true);

    std::vector<std::string> order;
    manager->OnCharacterChanged().AddListener([&](SelfieModeHeads current, SelfieModeHeads) {
        order.push_back("changed");
        EXPECT_EQ(current, SelfieModeHeads::PYRANT);
        EXPECT_FALSE(AllHeadsHidden()) << "the heads are hidden after the event";
    });
    support::RecordedGraphEvents::Get().onEvent = [&](std::string_view name) {
        order.push_back(std::string(name));
        EXPECT_TRUE(AllHeadsHidden()) << "the graph hears of the lock once every head is hidden";
    };
    select->OnNextButton();

    EXPECT_EQ(order, (std::vector<std::string>{"changed", "CHARACTER_LOCKED"}));
    EXPECT_EQ(manager->CurrentSelfieModeHead(), SelfieModeHeads::PYRANT);
}

TEST_F(ScreenTest, ArrowsTellTheGraphWhetherTheNewHeadIsLocked) {
    // The roster is Crystak, Reekwing (both unlocked), Pyrant (locked); it starts on Crystak.
    struct Case {
        const char* name;
        std::vector<int> steps;  // +1 next, -1 previous
        SelfieModeHeads head;
        const char* lastEvent;
    };
    const Case cases[] = {
        {"next onto an unlocked head", {1}, SelfieModeHeads::REEKWING, "CHARACTER_UNLOCKED"},
        {"previous wraps onto the locked head", {-1}, SelfieModeHeads::PYRANT, "CHARACTER_LOCKED"},
        {"next past the end wraps to the first", {1, 1, 1}, SelfieModeHeads::CRYSTAK, "CHARACTER_UNLOCKED"},
        {"previous back from the locked head", {1, 1, -1}, SelfieModeHeads::REEKWING, "CHARACTER_UNLOCKED"},
    };
    BuildRoster();
    BuildScreen(false);
    world.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from Crystak at index 0. The events are cleared after this move, so
        // only the presses are counted.
        manager->SetCurrentIndex(0);
        Events().clear();
        // One step back from 0 wraps to 2, Pyrant. Three steps forward go 1, 2, 0 and end on
        // Crystak, while 1, 2, 1 ends on Reekwing.
        for (int step : c.steps) step > 0 ? select->OnNextButton() : select->OnPreviousButton();
        EXPECT_EQ(manager->CurrentSelfieModeHead(), c.head);
        ASSERT_EQ(Events().size(), c.steps.size()) << "one graph event per press";
        EXPECT_EQ(Events().back(), c.lastEvent);
    }
}

TEST_F(ScreenTest, StoppingTheStateClosesTheScreenAndTheAssist) {
    BuildRoster();
    BuildScreen(true);
    world.Step();
    // Input is cut off at once, while the group's alpha is checked only after a step and the sub
    // mask after half a second more. A closing screen thus takes no clicks while it fades.
    select->OnStop();
    EXPECT_FALSE(assist->systemEnabled);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    world.Step();
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    world.StepSeconds(0.5f, 0.05f);
    EXPECT_FLOAT_EQ(subMask->alpha(), 1.0f);
}

TEST_F(ScreenTest, MissingGraphAssistAndRosterAreSkippedWithOneWarningEach) {
    BuildScreen(true, /*withGraph=*/false, /*withAssist=*/false);
    world.StepFrames(3);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "the rest of the opening still runs";
    // The second press shows that the roster warning is not repeated.
    select->OnNextButton();
    select->OnNextButton();
    EXPECT_EQ(world.Logs().Count(LogLevel::Warning), 2u) << "roster and assist, once each";

    // The state has to look for the roster again on a later press, since none existed when the
    // screen opened.
    BuildRoster();
    // The missing graph owner is first noticed here, as the earlier presses had no new head to
    // report. The two presses go from index 0 to 1 and back, which ends on Crystak.
    select->OnNextButton();
    select->OnPreviousButton();
    EXPECT_EQ(manager->CurrentSelfieModeHead(), SelfieModeHeads::CRYSTAK) << "the roster still moves";
    EXPECT_EQ(world.Logs().Count(LogLevel::Warning), 3u) << "the graph owner, once";
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, "m_fsmOwner"));
}

TEST_F(ScreenTest, ManagerWithoutSelectStateWarnsOnceAndHasNoEffect) {
    engine::SceneObject& object = world.CreateObject("Manager", nullptr, false);
    StateManager& lone = object.AddComponent<StateManager>();
    object.SetActive(true);
    world.StepFrames(3);
    // The manager keeps its own state even with no select state to pass it to, so IsSelecting
    // still answers true. Three frames must give a single warning.
    EXPECT_EQ(lone.CurrentState(), States::Select);
    EXPECT_TRUE(StateManager::IsSelecting());
    EXPECT_EQ(world.Logs().Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, "m_selectState"));
}

}  // namespace
