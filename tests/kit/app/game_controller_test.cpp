/*
 * Runs a GameController in the test world and checks what each phase change leaves behind: state
 * events, scene events, log entries, clock and screen changes. The state machine is static, so the
 * fixture subscribes to it before any controller exists and collects every raised change, in
 * order, in a shared list. A new controller enters Intro during the next world step, which lets a
 * test attach listeners between creating it and stepping. A derived fixture adds followers that
 * show or hide their own object by phase mask, and the last test checks the flag functions without
 * a world.
 */
#include "kit/app/game_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/scene_manager.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/device/screen.h"
#include "engine/input/input_system.h"
#include "kit/canvas/fade_on_state_behavior.h"
#include "tests/kit/kit_test_world.h"

namespace {

using engine::KeyCode;
using engine::LogLevel;
using kit_testing::KitTest;
using State = GameController::State;

// Records whether the controller had already logged the Intro phase when its object went inactive.
class DisableProbe : public engine::Component {
  public:
    // Stays empty until a test assigns it; OnDisable then skips the call, because invoking an
    // empty std::function would throw.
    std::function<void()> onDisable;

  protected:
    void OnDisable() override {
        if (onDisable) onDisable();
    }
};

class GameControllerTest : public KitTest {
  protected:
    void SetUp() override {
        // Has to be subscribed before the first controller starts, or the Intro change would be
        // missing from the list.
        GameController::state().OnChanged.AddListener(
            std::function<void(State)>([this](State s) { phases.push_back(s); }));
    }

    // Returns before the controller has started, so listeners added by the caller still catch
    // Intro in the following step. Both keys are set here so that the tests do not depend on
    // default bindings.
    GameController& AddController() {
        GameController& c = world.CreateObject("GameController").AddComponent<GameController>();
        c.nextStateKey = KeyCode::N;
        c.previousStateKey = KeyCode::P;
        return c;
    }

    // Keys go down in the next frame; each press is released in the frame after.
    void PressInOwnFrame(std::vector<KeyCode> keys) {
        // All keys of one call go down in the same step, so {N, P} tests a simultaneous press,
        // while separate calls give separate frames.
        for (KeyCode k : keys) input.PressKey(k);
        world.Step();
        for (KeyCode k : keys) input.ReleaseKey(k);
        world.Step();
    }

    engine::InputSystem& input = engine::InputSystem::Get(world);
    std::vector<State> phases;
};

TEST_F(GameControllerTest, StartEntersIntroAndTheNextKeyCyclesStartPlayEndStart) {
    AddController();
    world.Step();
    EXPECT_EQ(phases, std::vector<State>{State::Intro});
    // Four presses walk Intro to Start, Play, End and then Start again: the cycle wraps to Start
    // and does not return to Intro.
    for (int i = 0; i < 4; ++i) PressInOwnFrame({KeyCode::N});
    EXPECT_EQ(phases,
              (std::vector<State>{State::Intro, State::Start, State::Play, State::End, State::Start}));
    // AdvanceState logs the phase it leaves, by name.
    std::vector<std::string> left;
    // Phase entries have the form "Play || 12.5", so the entries without "||" are the bare names
    // of the phases left. Any other Info entry without the bars would break the comparison below.
    for (const engine::LogEntry& e : world.Logs().Entries())
        if (e.level == LogLevel::Info && e.text.find("||") == std::string::npos) left.push_back(e.text);
    // Five phases were entered but only four names appear, since the final Start has not been left
    // yet.
    EXPECT_EQ(left, (std::vector<std::string>{"Intro", "Start", "Play", "End"}));
}

TEST_F(GameControllerTest, BothKeysDownInOneFrameDoNotAdvance) {
    AddController();
    world.Step();
    PressInOwnFrame({KeyCode::N, KeyCode::P});
    EXPECT_EQ(phases, std::vector<State>{State::Intro});
    PressInOwnFrame({KeyCode::P});
    EXPECT_EQ(phases, std::vector<State>{State::Intro}) << "the previous-state key does nothing of its own";
    PressInOwnFrame({KeyCode::N});
    EXPECT_EQ(phases, (std::vector<State>{State::Intro, State::Start}));
}

TEST_F(GameControllerTest, EnterIntroStateSetsStartSoInStartItRaisesNothing) {
    GameController& controller = AddController();
    world.Step();
    controller.EnterIntroState();
    EXPECT_EQ(GameController::state().value(), State::Start);
    phases.clear();
    // The machine already holds Start, and setting an equal value raises no change, so the cleared
    // list stays empty.
    controller.EnterIntroState();
    EXPECT_TRUE(phases.empty());
}

TEST_F(GameControllerTest, AControllerStartingWhileTheMachineIsInIntroRaisesNothing) {
    AddController();
    world.Step();
    phases.clear();
    // The second controller also enters Intro when it starts, but the shared machine holds that
    // value already, so listeners hear nothing.
    AddController();
    world.Step();
    EXPECT_TRUE(phases.empty());
}

TEST_F(GameControllerTest, PhaseLogGivesTheSpacedNameAndTheGameTime) {
    GameController& controller = AddController();
    // 50 steps of 0.25 s are exact in binary, so the time prints as 12.5 without rounding noise.
    // The controller starts in the first step, when the clock reads 0.25, which explains the Intro
    // entry checked last.
    world.StepFrames(50, 0.25f);  // 12.5 s of game time
    ASSERT_FLOAT_EQ(engine::Time::time(), 12.5f);
    controller.EnterPlayState();
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Info, "Play || 12.5"));
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Info, "Intro || 0.25"));
}

TEST_F(GameControllerTest, EachPhaseRaisesItsSceneEventAndRunsItsSequence) {
    GameController& controller = AddController();
    std::vector<std::string> raised;
    controller.onEnterIntro.AddListener(std::function<void()>([&] { raised.push_back("intro"); }));
    controller.onEnterStart.AddListener(std::function<void()>([&] { raised.push_back("start"); }));
    controller.onEnterPlay.AddListener(std::function<void()>([&] { raised.push_back("play"); }));
    controller.onEnterEnd.AddListener(std::function<void()>([&] { raised.push_back("end"); }));
    // Set to Portrait first so that the turn made by the Intro sequence shows up as a change.
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    world.Step();

    // Intro waits 0.1 s of real time, then turns the screen.
    EXPECT_EQ(raised, std::vector<std::string>{"intro"});
    // The slot is reused by later phases, so the handle is taken now to keep following the Intro
    // routine itself.
    const engine::RoutineHandle intro = controller.stateSequence.value().Handle();
    EXPECT_FALSE(intro.IsDone());
    EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait);
    world.StepFrames(10);
    EXPECT_TRUE(intro.IsDone());
    EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);

    // No step runs between these three calls: the scene events are raised inside the calls, not in
    // the next frame.
    controller.EnterStartState();
    controller.EnterPlayState();
    controller.EnterEndState();
    EXPECT_EQ(raised, (std::vector<std::string>{"intro", "start", "play", "end"}));
    // End waits 0.5 s of real time, also at time scale 0.
    const engine::RoutineHandle end = controller.stateSequence.value().Handle();
    controller.Pause();
    // 5 steps of 0.05 s make 0.25 s, short of the 0.5 s wait. The next 12 add 0.6 s and pass it,
    // although game time stands still throughout.
    world.StepFrames(5, 0.05f);
    EXPECT_FALSE(end.IsDone());
    world.StepFrames(12, 0.05f);
    EXPECT_TRUE(end.IsDone());
}

TEST_F(GameControllerTest, PauseStopsTimeAndDisablingResumesItAndStopsListening) {
    GameController& controller = AddController();
    int plays = 0;
    controller.onEnterPlay.AddListener(std::function<void()>([&] { ++plays; }));
    world.Step();
    controller.Pause();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(GameController::paused());
    controller.UnPause();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Paused once more so that disabling the controller has a pause to undo.
    controller.Pause();

    controller.SetEnabled(false);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(GameController::paused());
    const engine::RoutineHandle introSequence = controller.stateSequence.value().Handle();
    // The shared machine does move to Play here, but the disabled controller no longer reacts: no
    // scene event, no log entry, and the slot keeps the Intro sequence.
    controller.EnterPlayState();
    EXPECT_EQ(plays, 0);
    EXPECT_EQ(controller.stateSequence.value().Handle(), introSequence);
    EXPECT_FALSE(world.Logs().Contains(LogLevel::Info, "Play ||"));

    // Enabled again, it listens again, once.
    controller.SetEnabled(true);
    // The machine is already in Play from the call made while disabled, so entering Play directly
    // would raise no change. Going through End makes the next Play a real one.
    controller.EnterEndState();
    controller.EnterPlayState();
    EXPECT_EQ(plays, 1);
    // A second subscription left over from enabling again would make this count 2.
    EXPECT_EQ(world.Logs().CountContaining(LogLevel::Info, "Play ||"), 1u);
    const engine::RoutineHandle playSequence = controller.stateSequence.value().Handle();
    EXPECT_NE(playSequence, introSequence);
    EXPECT_TRUE(playSequence.IsRunning());
}

TEST_F(GameControllerTest, FocusAndResumeInOneFrameLoadTheSampleSceneOnce) {
    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    scenes.AddScene("scenes/FaceTrackingSample.scene.json", R"({"objects": [{"id": 1, "name": "Sample"}]})");
    int loads = 0;
    scenes.sceneLoaded.AddListener(std::function<void(engine::Scene, engine::LoadSceneMode)>(
        [&](engine::Scene, engine::LoadSceneMode) { ++loads; }));
    AddController();
    world.Step();
    world.SetFocus(false);
    world.SetPaused(true);
    world.Step();
    EXPECT_EQ(loads, 0);

    // Focus and resume both return before a single step, so a load for each of them would give a
    // count of 2.
    world.SetFocus(true);
    world.SetPaused(false);
    world.Step();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(scenes.GetActiveScene().Name(), "FaceTrackingSample");
    EXPECT_EQ(world.FindObjectOfType<GameController>(), nullptr);
    // The machine outlives the scene.
    EXPECT_EQ(GameController::state().value(), State::Intro);
}

TEST_F(GameControllerTest, QuittingSetsIsQuitting) {
    AddController();
    world.Step();
    EXPECT_FALSE(GameController::isQuitting());
    world.Quit();
    EXPECT_TRUE(GameController::isQuitting());
}

// ---- EnableDisableOnStateBehavior ------------------------------------------------------------

class EnableDisableOnStateTest : public GameControllerTest {
  protected:
    // The follower initializes inside AddComponent, before the mask is assigned; the mask takes
    // effect at the next phase change. Call this before a controller starts if the follower has to
    // see Intro.
    EnableDisableOnStateBehavior& AddFollower(State mask) {
        auto& f = world.CreateObject("follower").AddComponent<EnableDisableOnStateBehavior>();
        f.stateToMatch = mask;
        return f;
    }
};

TEST_F(EnableDisableOnStateTest, FollowerIsActiveOnlyInThePhasesOfItsMask) {
    const State mask = StateFlags::SetFlag(State::Play, State::End);
    EnableDisableOnStateBehavior& follower = AddFollower(mask);
    engine::SceneObject& object = follower.GetSceneObject();
    EXPECT_TRUE(follower.initialized());
    EXPECT_TRUE(object.ActiveSelf()) << "no phase yet (0) matches every mask";

    GameController& controller = AddController();
    world.Step();
    struct Case {
        void (GameController::*enter)();
        State phase;
        bool active;
    };
    // The order matters: the first row starts with the object hidden by Intro, so the follower has
    // to keep listening while its object is inactive. Intro has no row because calling
    // EnterIntroState in that phase sets Start.
    const Case cases[] = {
        {&GameController::EnterPlayState, State::Play, true},  // shown again from Intro
        {&GameController::EnterStartState, State::Start, false},
        {&GameController::EnterEndState, State::End, true},
        {&GameController::EnterPlayState, State::Play, true},
    };
    EXPECT_FALSE(object.ActiveSelf()) << "Intro";
    for (const Case& c : cases) {
        (controller.*c.enter)();
        ASSERT_EQ(GameController::state().value(), c.phase);
        EXPECT_EQ(object.ActiveSelf(), c.active) << engine::EnumToName(c.phase);
    }
}

TEST_F(EnableDisableOnStateTest, FollowerSubscribedBeforeTheControllerSeesIntroFirst) {
    EnableDisableOnStateBehavior& follower = AddFollower(State::Play);
    // Starts as true so that the last expectation also fails if the probe never runs.
    bool controllerHadLogged = true;
    follower.GetSceneObject().AddComponent<DisableProbe>().onDisable = [&] {
        controllerHadLogged = world.Logs().Contains(LogLevel::Info, "Intro ||");
    };
    AddController();
    world.Step();
    EXPECT_FALSE(follower.GetSceneObject().ActiveSelf());
    EXPECT_FALSE(controllerHadLogged);
}

TEST_F(EnableDisableOnStateTest, FollowerDisabledWhenCreatedDoesNotFollow) {
    // Created inactive so that the component can be disabled before activation; on an active
    // object it would initialize at once, as in AddFollower.
    engine::SceneObject& object = world.CreateObject("follower", nullptr, false);
    auto& follower = object.AddComponent<EnableDisableOnStateBehavior>();
    follower.stateToMatch = State::Play;
    follower.SetEnabled(false);
    object.SetActive(true);
    AddController();
    world.Step();
    EXPECT_FALSE(follower.initialized());
    EXPECT_TRUE(object.ActiveSelf());
}

// HasFlag(Play, Play|End) fails because End is missing from the first value, while
// PhaseMatches(Play, Play|End) holds because all of the phase lies within the mask. By the same
// rule a phase of 0 matches every mask.
TEST(StateFlagsTest, HasFlagAsksForEveryBitOfTheSecondWhereThePhaseMatchAsksForEveryBitOfThePhase) {
    const State playOrEnd = StateFlags::SetFlag(State::Play, State::End);
    EXPECT_TRUE(EnableDisableOnStateBehavior::HasFlag(playOrEnd, State::Play));
    EXPECT_FALSE(EnableDisableOnStateBehavior::HasFlag(State::Play, playOrEnd));
    EXPECT_TRUE(StateFlags::PhaseMatches(State::Play, playOrEnd));
    EXPECT_FALSE(StateFlags::PhaseMatches(playOrEnd, State::Play));
    EXPECT_EQ(EnableDisableOnStateBehavior::UnsetFlag(playOrEnd, State::End), State::Play);
    // Toggling a bit that is absent adds it, giving 1 | 4 | 8 = 13; toggling one that is present
    // removes it, so Play toggled with itself gives 0.
    EXPECT_EQ(EnableDisableOnStateBehavior::ToogleFlag(playOrEnd, State::Intro),
              static_cast<State>(1 | 4 | 8));
    EXPECT_EQ(FadeOnStateBehavior::ToogleFlag(State::Play, State::Play), static_cast<State>(0));
}

}  // namespace
