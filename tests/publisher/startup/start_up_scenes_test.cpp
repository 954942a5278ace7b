/*
 * Checks the timing and the single scene load of two other start-up components, the custom
 * cinematic and the prompt. Each test builds its object inactive, sets the fields, activates it
 * and takes the time after the first step as the start. It then steps until the shared fixture's
 * listener has recorded a load, and compares the elapsed times with the expected delays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/plugins/movie_player.h"
#include "engine/ui/image.h"
#include "publisher/startup/orv_custom_cinematic.h"
#include "publisher/startup/orv_prompt.h"
#include "tests/publisher/startup/startup_test_world.h"

namespace {

using startup_test::StartupTest;

constexpr float kDt = engine::testing::TestWorld::kDefaultDt;
constexpr float kFrame = kDt + 1e-3f;

// Steps until the first scene load is applied; the time of that frame, or -1.
float StepUntilLoaded(engine::testing::TestWorld& world, const std::vector<std::string>& loaded,
                      float limit) {
    // The limit is turned into a whole number of steps, so a load that does not come ends the loop
    // instead of hanging the test.
    for (int frame = 0; frame < static_cast<int>(limit / kDt); ++frame) {
        world.Step();
        if (!loaded.empty()) return engine::Time::time();
    }
    return -1.0f;
}

struct CinematicCase {
    const char* movie;
    float delay;  // from Start to the load request
    bool played;
};

class CustomCinematicTest : public StartupTest, public ::testing::WithParamInterface<CinematicCase> {};

// With a movie the load is requested 0.5 + 0.7 = 1.2 s after Start, without one after 0.5 s. An
// empty name is logged as an error but still leads to the next scene, unlike in the logo sequence,
// which stops there.
TEST_P(CustomCinematicTest, PlaysTheOptionalMovieThenLoadsTheNextScene) {
    const CinematicCase& c = GetParam();
    // The file is there in both cases, so a lack of playback can come from the empty name alone.
    AddMovie("intro.mp4");
    engine::SceneObject& o = world.CreateObject("Intro", nullptr, false);
    OrvCustomCinematic& cinematic = o.AddComponent<OrvCustomCinematic>();
    cinematic.CustomIntroMovieName = c.movie;
    cinematic.nextScene = "Next";
    cinematic.controlMod = engine::MovieControlMode::Hidden;
    o.SetActive(true);
    world.Step();
    const float started = Now();

    const float loadApplied = StepUntilLoaded(world, loaded, 5.0f);
    ASSERT_GE(loadApplied, 0);
    // The request is applied at the start of the frame after it.
    EXPECT_NEAR(loadApplied - started, c.delay + kDt, kFrame);
    // Runs on past the load, so that a second request would show up as a second entry.
    world.StepSeconds(1.0f);
    EXPECT_EQ(loaded, std::vector<std::string>{"Next"});

    const auto& playbacks = engine::MoviePlayer::Get(world).Playbacks();
    if (c.played) {
        ASSERT_EQ(playbacks.size(), 1u);
        EXPECT_EQ(playbacks[0].path, "intro.mp4");
        EXPECT_EQ(playbacks[0].control, engine::MovieControlMode::Hidden);
        EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Info, "Playing custom movie: intro.mp4"));
    } else {
        EXPECT_TRUE(playbacks.empty());
        EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "CustomIntroMovieName is undefined"));
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutMovie, CustomCinematicTest,
                         ::testing::Values(CinematicCase{"intro.mp4", 0.5f + 0.7f, true},
                                           CinematicCase{"", 0.5f, false}));

TEST_F(StartupTest, PromptFadesInHoldsFadesBackAndLoadsOnce) {
    engine::SceneObject& o = world.CreateObject("Banner", nullptr, false);
    engine::Image& image = o.AddComponent<engine::Image>();
    // Starts white so that black after the first step proves the prompt set the colour itself.
    image.color = engine::Color::White();
    OrvPrompt& prompt = o.AddComponent<OrvPrompt>();
    prompt.backgroundImage.Reset(&image);
    prompt.nextScene = "Next";
    o.SetActive(true);
    world.Step();
    const float started = Now();
    EXPECT_EQ(image.color, engine::Color::Black());

    // The marks are found in order, each one needing the one before: alpha leaves 1, reaches
    // exactly 0, rises again and returns to exactly 1. Without that order the opaque frames of the
    // opening delay would count as the end of the fade back. The expected sum is 0.5 + 0.5 + 3.0 +
    // 0.5 = 4.5 s, plus a frame for the load.
    float fadeBegan = -1, clear = -1, fadeBackBegan = -1, black = -1, loadApplied = -1;
    float lastAlpha = 1.0f;
    for (int frame = 0; frame < 400 && loadApplied < 0; ++frame) {
        world.Step();
        const float now = Now();
        // Leaves the loop before the image is read, because the load destroys it along with the
        // banner.
        if (!loaded.empty()) {
            loadApplied = now;
            break;
        }
        const float a = image.color.a;
        if (fadeBegan < 0 && a < 1.0f) fadeBegan = now;
        if (clear < 0 && a == 0.0f) clear = now;
        if (clear >= 0 && fadeBackBegan < 0 && a > 0.0f) fadeBackBegan = now;
        if (fadeBackBegan >= 0 && black < 0 && a == 1.0f) black = now;
        if (clear < 0) {
            EXPECT_LE(a, lastAlpha);  // the fade to clear never goes back
        }
        lastAlpha = a;
    }
    ASSERT_GE(fadeBegan, 0);
    EXPECT_NEAR(fadeBegan - started, 0.5f, kFrame);  // the first step of the fade runs at once
    ASSERT_GE(clear, 0);
    EXPECT_NEAR(clear - fadeBegan, 0.5f, kFrame);
    ASSERT_GE(fadeBackBegan, 0);
    EXPECT_NEAR(fadeBackBegan - clear, 3.0f, kFrame);
    ASSERT_GE(black, 0);
    EXPECT_NEAR(black - fadeBackBegan, 0.5f, kFrame);
    ASSERT_GE(loadApplied, 0);
    EXPECT_NEAR(loadApplied - black, kDt, kFrame);

    world.StepSeconds(1.0f);
    EXPECT_EQ(loaded, std::vector<std::string>{"Next"});
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Info, "Banner done"), 1u);
}

}  // namespace
