/*
 * Tests what stops and restarts the game's clock: a component that shows the pause menu when the
 * app loses focus or goes to the background, and small components that set the global time scale
 * when called or when they start. The fixture wires a hidden menu to the first of these, and the
 * tests drive the world's focus and pause state and read the static time scale.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/clock.h"
#include "tests/ui/widgets/screen_test.h"
#include "ui/pause_menu/pause_widgets.h"

namespace {

using namespace Zorbel::UI::PauseMenu;

class PauseTest : public ui_screen_test::ScreenTest {
  protected:
    // GoogleTest runs this before SetUp, so the world and MakeElement must be ready once the base
    // class is constructed. The step lets the pauser start before a test leaves the app.
    PauseTest() {
        pauseMenu = &MakeElement("Pause", {540, 960});
        pauseMenu->SetActive(false);
        world.CreateObject("Pauser").AddComponent<ShowPauseOnGameClose>().m_pauseMenu.Reset(pauseMenu);
        world.Step();
    }

    engine::SceneObject* pauseMenu = nullptr;
};

TEST_F(PauseTest, LeavingTheAppShowsThePauseAndStopsTheGameUntilItsButtonsResume) {
    struct Case {
        const char* name;
        std::function<void(engine::World&)> leave;
        std::function<void(engine::World&)> comeBack;
    };
    // Each case pairs a way of leaving with its reverse. The last one sends both signals, as they
    // may arrive together, and undoes them in the opposite order.
    const Case cases[] = {
        {"focus lost", [](engine::World& w) { w.SetFocus(false); },
         [](engine::World& w) { w.SetFocus(true); }},
        {"sent to the background", [](engine::World& w) { w.SetPaused(true); },
         [](engine::World& w) { w.SetPaused(false); }},
        {"both together",
         [](engine::World& w) {
             w.SetFocus(false);
             w.SetPaused(true);
         },
         [](engine::World& w) {
             w.SetPaused(false);
             w.SetFocus(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Coming back neither hides the menu nor restarts time, so both are reset by hand.
        // Otherwise the second case would pass on what the first left behind.
        pauseMenu->SetActive(false);
        engine::Time::SetTimeScale(1.0f);
        c.leave(world);
        EXPECT_TRUE(pauseMenu->ActiveSelf());
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        c.comeBack(world);
        world.Step();
        EXPECT_TRUE(pauseMenu->ActiveSelf()) << "coming back leaves the pause shown";
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    }
}

TEST_F(PauseTest, TimeScaleSwitchesSetTheScaleWhenCalledOrStarted) {
    auto& calls = world.CreateObject("Buttons").AddComponent<SetTimescale>();
    // Called directly, as a button's click would do it, and effective at once without a world
    // step.
    calls.TimeScale0();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    calls.TimeScale1();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    world.CreateObject("Freeze").AddComponent<SetTimescale0>();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "not before it starts";
    world.Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    world.CreateObject("Thaw").AddComponent<SetTimescale1>();
    // The component has to start although the time scale is 0; if start-up waited for game time,
    // nothing could thaw the game.
    world.Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
