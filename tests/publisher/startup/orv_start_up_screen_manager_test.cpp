/*
 * Runs the logo start-up sequence in a simulated world and checks its timing, its skipping and the
 * scene it ends in. The fixture fills in screens and a manager on inactive objects and then
 * activates them, so the manager starts with its data in place. From there the tests advance the
 * world step by step and watch from outside: object activity, image colour, logs, movie playbacks
 * and the list of loaded scenes. A screen is destroyed with its scene, so its state has to be read
 * before the load is applied.
 */
#include "publisher/startup/orv_start_up_screen_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/plugins/movie_player.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "publisher/startup/orv_start_up_screen.h"
#include "tests/publisher/startup/startup_test_world.h"

namespace {

using startup_test::StartupTest;

constexpr float kDt = engine::testing::TestWorld::kDefaultDt;
constexpr float kFrame = kDt + 1e-3f;  // "within a frame", with room for float sums

// Counts how often its object was shown; it outlives the screen through the test's slot.
class EnableCounter : public engine::Component {
  public:
    // Left null when a test does not count shows. It has to be set before activation, because
    // OnEnable reads it as the object becomes active.
    int* enables = nullptr;

  protected:
    void OnEnable() override {
        if (enables) ++*enables;
    }
};

// Compares without a tolerance, so a fade has to land on 1.0 in all four channels; stopping at
// 0.999 would leave the white mark in the timeline test unset.
bool IsWhite(const engine::Color& c) {
    return c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f;
}
bool IsFinite(const engine::Color& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

class StartUpScreenTest : public StartupTest {
  protected:
    struct ScreenSetup {
        bool fadeOut = true;
        float fadeTime = 0.5f;
        engine::Color fadeColor = engine::Color::Black();
        // True activates the object before the manager starts, which counts as one enable of its
        // own; false leaves the first activation to the manager.
        bool authoredActive = true;
    };

    OrvStartUpScreen& MakeScreen(const std::string& name, const ScreenSetup& setup, int* enables = nullptr) {
        // Created inactive, so that no component wakes up before the fields below are filled in.
        engine::SceneObject& o = world.CreateObject(name, nullptr, false);
        o.AddComponent<engine::Image>();
        OrvStartUpScreen& screen = o.AddComponent<OrvStartUpScreen>();
        screen.fadeOut = setup.fadeOut;
        screen.fadeTime = setup.fadeTime;
        screen.fadeColor = setup.fadeColor;
        o.AddComponent<EnableCounter>().enables = enables;
        if (setup.authoredActive) o.SetActive(true);
        return screen;
    }
    OrvStartUpScreenManager& MakeManager(const std::vector<OrvStartUpScreen*>& screens,
                                         const std::string& movie = "logo.mp4") {
        engine::SceneObject& o = world.CreateObject("StartUp", nullptr, false);
        OrvStartUpScreenManager& manager = o.AddComponent<OrvStartUpScreenManager>();
        manager.OrvLogoMovieFileName = movie;
        manager.nextScene = "Next";
        manager.privacyPolicyScene = "Privacy";
        manager.permissionsScene = "Permissions";
        for (OrvStartUpScreen* s : screens) manager.OrvStartUpScreens.emplace_back(s);
        // Comes last: the list, the movie name and the scene names have to be there before the
        // manager can start.
        o.SetActive(true);
        return manager;
    }
    const std::vector<engine::MoviePlayback>& Playbacks() {
        return engine::MoviePlayer::Get(world).Playbacks();
    }
};

// ---- routing ------------------------------------------------------------------------------------

struct RouteCase {
    int agreement;  // -1: the preference is missing
    bool camera;
    bool photos;
    const char* expected;
};

class StartUpRoutingTest : public StartUpScreenTest, public ::testing::WithParamInterface<RouteCase> {};

// The agreement outweighs the permissions and has to equal 1 exactly: 0, 2 and a missing value all
// lead to Privacy. With 1, both permissions together lead to Next, and lacking either leads to
// Permissions. For {1, true, false} the camera is granted but photos are not, so Permissions is
// loaded.
TEST_P(StartUpRoutingTest, LastScreenLoadsTheSceneChosenByAgreementAndPermissions) {
    const RouteCase& c = GetParam();
    // Writing nothing for -1 keeps a missing preference apart from a stored 0.
    if (c.agreement >= 0) engine::Preferences::SetInt("AgreementAccepted", c.agreement);
    SetPermissions(c.camera, c.photos);
    // The movie is not in the folder: the player refuses it and the chain goes on.
    MakeManager({&MakeScreen("Logo", {.fadeOut = false})});
    // Without fades the chain takes 0.5 + 0.7 + 2.0 = 3.2 s, so 5 s covers it and the load that
    // follows.
    world.StepSeconds(5.0f);
    EXPECT_EQ(loaded, std::vector<std::string>{c.expected});
    EXPECT_EQ(ActiveScene(), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(AllCases, StartUpRoutingTest, ::testing::Values(
    RouteCase{-1, true, true, "Privacy"},  RouteCase{-1, true, false, "Privacy"},
    RouteCase{-1, false, true, "Privacy"}, RouteCase{-1, false, false, "Privacy"},
    RouteCase{0, true, true, "Privacy"},   RouteCase{0, true, false, "Privacy"},
    RouteCase{0, false, true, "Privacy"},  RouteCase{0, false, false, "Privacy"},
    RouteCase{2, true, true, "Privacy"},   RouteCase{2, true, false, "Privacy"},
    RouteCase{2, false, true, "Privacy"},  RouteCase{2, false, false, "Privacy"},
    RouteCase{1, true, true, "Next"},      RouteCase{1, true, false, "Permissions"},
    RouteCase{1, false, true, "Permissions"}, RouteCase{1, false, false, "Permissions"}));
// clang-format on

// ---- timeline -----------------------------------------------------------------------------------

TEST_F(StartUpScreenTest, TimelineWithoutInputFollowsTheDelaysFadesAndHold) {
    AddMovie("logo.mp4");
    const engine::Color background{0.1f, 0.2f, 0.3f, 1.0f};
    OrvStartUpScreen& screen = MakeScreen("Logo", {.fadeOut = true, .fadeTime = 0.5f});
    engine::Image& image = *screen.GetComponent<engine::Image>();
    OrvStartUpScreenManager& manager = MakeManager({&screen});
    // Setting these after activation is early enough, because no step has run yet and the movie
    // begins 0.5 s after Start.
    manager.backgroundMovieColor = background;
    manager.controlMod = engine::MovieControlMode::CancelOnTouch;
    manager.scalingMod = engine::MovieScalingMode::AspectFill;

    // A mark still at -1 means the event was not seen, and the ASSERT_GE checks stop the test
    // before a gap is computed from it.
    float started = -1, movie = -1, shown = -1, white = -1, logged = -1, fadingOut = -1, hidden = -1;
    float midFade = -1;
    for (int frame = 0; frame < 400 && hidden < 0; ++frame) {
        world.Step();
        const float now = Now();
        if (started < 0 && manager.HasStarted()) started = now;
        if (movie < 0 && !Playbacks().empty()) movie = now;
        const bool active = screen.GetSceneObject().ActiveSelf();
        if (shown < 0 && active) shown = now;
        // At 0.24 s of a 0.5 s fade the colour is 0.48 of the way from black to white, so red
        // should be near 0.48. The bounds of 0.3 and 0.7 leave room for the frame in which it is
        // sampled.
        if (shown >= 0 && midFade < 0 && now >= shown + 0.24f) midFade = image.color.r;
        if (shown >= 0 && white < 0 && IsWhite(image.color)) white = now;
        if (logged < 0 && world.Logs().Contains(engine::LogLevel::Info, "showing company logo")) logged = now;
        // Waits for the log line, since the colour is not white during the fade-in either.
        if (logged >= 0 && fadingOut < 0 && active && !IsWhite(image.color)) fadingOut = now;
        if (shown >= 0 && hidden < 0 && !active) hidden = now;
    }

    ASSERT_GE(started, 0);
    ASSERT_GE(movie, 0);
    EXPECT_NEAR(movie - started, 0.5f, kFrame);
    ASSERT_EQ(Playbacks().size(), 1u);
    const engine::MoviePlayback& playback = Playbacks()[0];
    EXPECT_EQ(playback.path, "logo.mp4");
    EXPECT_TRUE(playback.played);
    EXPECT_EQ(playback.background, background);
    EXPECT_EQ(playback.control, engine::MovieControlMode::CancelOnTouch);
    EXPECT_EQ(playback.scaling, engine::MovieScalingMode::AspectFill);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Info, "Playing intro movie: logo.mp4"));

    ASSERT_GE(shown, 0);
    EXPECT_NEAR(shown - movie, 0.7f, kFrame);
    EXPECT_GT(midFade, 0.3f);  // half-way through the fade from black to white
    EXPECT_LT(midFade, 0.7f);
    ASSERT_GE(white, 0);
    EXPECT_NEAR(white - shown, 0.5f, kFrame);
    // The hold begins in the frame that logs, after the fade's last step.
    ASSERT_GE(logged, 0);
    EXPECT_NEAR(logged - shown, 0.5f, kFrame);
    ASSERT_GE(fadingOut, 0);
    EXPECT_NEAR(fadingOut - logged, 2.0f, kFrame);
    ASSERT_GE(hidden, 0);
    EXPECT_NEAR(hidden - fadingOut, 0.5f, kFrame);
    // Has to be read before the next step, which applies the load and destroys the screen.
    EXPECT_TRUE(screen.shown);

    world.Step();
    EXPECT_EQ(loaded, std::vector<std::string>{"Privacy"});
}

// ---- skipping -----------------------------------------------------------------------------------

enum class SkipInput { Touch, Key };

class StartUpSkipTest : public StartUpScreenTest, public ::testing::WithParamInterface<SkipInput> {};

// The touch or key goes down once and is not released, so each screen meets held input as soon as
// it appears. A screen may last one frame at most, yet none may be passed over or shown twice: the
// shown marks guard against the first and the enable counters against the second.
TEST_P(StartUpSkipTest, HeldInputSkipsEachScreenInOneFrameAndLoadsAfterTheLast) {
    // These live in the test, not in the screens, so they can still be read after the load has
    // destroyed the screens.
    int enables[3] = {0, 0, 0};
    // With and without fades: both paths end a skipped screen within a frame.
    OrvStartUpScreen* screens[3] = {&MakeScreen("A", {.fadeOut = true}, &enables[0]),
                                    &MakeScreen("B", {.fadeOut = false}, &enables[1]),
                                    &MakeScreen("C", {.fadeOut = true, .fadeTime = 1.0f}, &enables[2])};
    MakeManager({screens[0], screens[1], screens[2]});
    engine::InputSystem& input = engine::InputSystem::Get(world);
    if (GetParam() == SkipInput::Touch) {
        input.TouchBegin(0, {100.0f, 100.0f});
    } else {
        input.PressKey(engine::KeyCode::Space);
    }
    world.Step();
    for (int& e : enables) e = 0;  // Start hid the screens in the first frame

    int shownFrame[3] = {-1, -1, -1};
    int loadFrame = -1;
    // Frame 0 was the step above, so the index counts frames since Start.
    for (int frame = 1; frame < 200 && loadFrame < 0; ++frame) {
        world.Step();
        // Comes before the screens are read: once a load is applied they are gone with their
        // scene, and reading shown would touch a destroyed object.
        if (!loaded.empty()) {
            loadFrame = frame;
            break;
        }
        for (int i = 0; i < 3; ++i)
            if (shownFrame[i] < 0 && screens[i]->shown) shownFrame[i] = frame;
    }

    // The lower bound below is a number of frames: a step of 0.1 s would give 12 - 1 = 11, the one
    // frame being room for rounding.
    ASSERT_GE(shownFrame[0], 0);
    // The skip ends screens, not the delays: the first screen comes 1.2 s after the start.
    EXPECT_GE(shownFrame[0], static_cast<int>((0.5f + 0.7f) / kDt) - 1);
    for (int i = 1; i < 3; ++i) {
        ASSERT_GE(shownFrame[i], 0) << i;
        EXPECT_LE(shownFrame[i] - shownFrame[i - 1], 1) << i;
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(enables[i], 1) << "screen " << i << " shown more than once";
    ASSERT_GE(loadFrame, 0);
    // Allows one frame for the last screen to end and one for the load request to be applied.
    EXPECT_LE(loadFrame - shownFrame[2], 2);
    world.StepSeconds(1.0f);
    EXPECT_EQ(loaded, std::vector<std::string>{"Privacy"});
}

INSTANTIATE_TEST_SUITE_P(TouchAndKey, StartUpSkipTest, ::testing::Values(SkipInput::Touch, SkipInput::Key));

// ---- faulty screen data ---------------------------------------------------------------------------

TEST_F(StartUpScreenTest, ZeroFadeTimeShowsWhiteAtOnceAndStillHolds) {
    // With no fade at either end the screen is visible for the hold alone, 2.0 s instead of the
    // 3.0 s that two half-second fades would add up to. Black as the fade colour means that even
    // one frame of it fails the white check, and the finite check catches a division by the zero
    // time.
    OrvStartUpScreen& screen =
        MakeScreen("Logo", {.fadeOut = true, .fadeTime = 0.0f, .fadeColor = engine::Color::Black()});
    engine::Image& image = *screen.GetComponent<engine::Image>();
    MakeManager({&screen});

    float shown = -1, hidden = -1;
    bool whiteWhileShown = true;
    for (int frame = 0; frame < 400 && hidden < 0; ++frame) {
        world.Step();
        const bool active = screen.GetSceneObject().ActiveSelf();
        EXPECT_TRUE(IsFinite(image.color));
        if (shown < 0 && active) shown = Now();
        if (active && !IsWhite(image.color)) whiteWhileShown = false;
        if (shown >= 0 && hidden < 0 && !active) hidden = Now();
    }
    ASSERT_GE(shown, 0);
    ASSERT_GE(hidden, 0);
    EXPECT_TRUE(whiteWhileShown);
    EXPECT_NEAR(hidden - shown, 2.0f, kFrame);
}

// Counted from Start, the screen appears at about 1.2 s, is checked at 1.3 s and at 2.8 s, and its
// hold ends at about 3.2 s. The last wait reaches 3.8 s, past the load.
TEST_F(StartUpScreenTest, ScreenAuthoredInactiveStaysVisibleWhileShown) {
    OrvStartUpScreen& screen = MakeScreen("Logo", {.fadeOut = false, .authoredActive = false});
    MakeManager({&screen});
    world.StepSeconds(1.2f + 0.1f);
    ASSERT_TRUE(screen.shown);
    world.StepSeconds(1.5f);  // its Start ran on activation and must not hide it
    EXPECT_TRUE(screen.GetSceneObject().ActiveSelf());
    EXPECT_TRUE(loaded.empty());
    world.StepSeconds(1.0f);  // the hold ends and the scene (with the screen) goes
    EXPECT_EQ(loaded, std::vector<std::string>{"Privacy"});
}

// An empty name ends the chain before the movie and the screens, whereas a named file that is
// absent lets it go on, as in the routing cases. Five seconds exceed the 3.2 s of a full run, so
// nothing here is merely late.
TEST_F(StartUpScreenTest, EmptyMovieNameLogsAndStaysOnTheLogoScene) {
    OrvStartUpScreen& screen = MakeScreen("Logo", {.fadeOut = false});
    MakeManager({&screen}, "");
    world.StepSeconds(5.0f);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "OrvLogoMovieFileName is undefined"));
    EXPECT_TRUE(
        world.Logs().Contains(engine::LogLevel::Info, engine::Files::StreamingAssetsPath().string() + "/"));
    EXPECT_TRUE(Playbacks().empty());
    EXPECT_FALSE(screen.shown);
    EXPECT_TRUE(loaded.empty());
}

// The list is checked after the movie, so one playback is expected although no screen can follow
// and no scene is loaded.
TEST_F(StartUpScreenTest, EmptyScreenListLogsAndStaysOnTheLogoScene) {
    AddMovie("logo.mp4");
    MakeManager({});
    world.StepSeconds(5.0f);
    EXPECT_EQ(Playbacks().size(), 1u);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "No OrvStartUpScreen in the list!"));
    EXPECT_TRUE(loaded.empty());
}

// ---- authoring ----------------------------------------------------------------------------------

TEST_F(StartUpScreenTest, AddAndDeleteScreenEditTheListAndTheChildren) {
    content.AddFile("templates/Screen.template.json",
                    R"({"objects": [{"id": 1, "name": "Screen", "components": [
                        {"id": 2, "type": "engine.Image"}, {"id": 3, "type": "OrvStartUpScreen"}]}]})");
    // The world is not stepped in this test, so each add and delete has to take effect within its
    // own call.
    OrvStartUpScreenManager& manager = MakeManager({}, "");
    manager.OrvStartUpScreenTemplate.Reset(content.LoadTemplate("Screen"));

    manager.DeleteScreen();
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Info, "deleted 0"));

    manager.AddScreen();
    manager.AddScreen();
    ASSERT_EQ(manager.OrvStartUpScreens.size(), 2u);
    for (const auto& s : manager.OrvStartUpScreens) {
        ASSERT_TRUE(s);
        EXPECT_EQ(s->GetTransform().Parent(), &manager.GetTransform());
    }
    EXPECT_NE(manager.OrvStartUpScreens[0].Get(), manager.OrvStartUpScreens[1].Get());

    // A separate reference, because the delete removes the one in the list. It does not keep the
    // screen alive, so it tests false once the object is destroyed.
    engine::Ref<OrvStartUpScreen> last = manager.OrvStartUpScreens[1];
    manager.DeleteScreen();
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Info, "deleted last"));
    EXPECT_EQ(manager.OrvStartUpScreens.size(), 1u);
    EXPECT_FALSE(last);  // destroyed at once, not at the end of the frame
}

}  // namespace
