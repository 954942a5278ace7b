/*
 * Checks the state that Screen and Application keep for the current world, from size, orientation
 * and safe area to quality level, opened addresses and quitting. The fixture applies a notched
 * portrait phone to its own world before each test, and the static calls then act on that world's
 * device without being handed it. On a mobile platform a turn changes the size and the safe area
 * together, while on a desktop one just the recorded orientation changes.
 */
#include "engine/device/screen.h"

#include <gtest/gtest.h>

#include "engine/device/application.h"
#include "engine/testing/test_world.h"

namespace {

using engine::Rect;
using engine::Screen;
using engine::ScreenOrientation;

class ScreenTest : public ::testing::Test {
  protected:
    // A portrait phone of 1080x2340 with a notch of 140 pixels at its top.
    void SetUp() override {
        engine::DeviceProfile profile;
        profile.screenWidth = 1080;
        profile.screenHeight = 2340;
        // Heights run upwards from the bottom edge: the safe area covers y 0 to 2200, which leaves
        // 2340 - 2200 = 140 for the notch.
        profile.safeArea = {0, 0, 1080, 2200};
        engine::Device::Get(world).ApplyProfile(profile);
    }

    engine::testing::TestWorld world;
};

struct Turn {
    ScreenOrientation to;
    int width;
    int height;
    Rect safeArea;
};

// Joins the phone fixture with the parameter interface, so each Turn starts from a freshly applied
// portrait profile.
class ScreenTurns : public ScreenTest, public ::testing::WithParamInterface<Turn> {};

TEST_P(ScreenTurns, SwapsTheSizeAndCarriesTheNotchWithTheDevice) {
    Screen::SetOrientation(GetParam().to);
    EXPECT_EQ(Screen::orientation(), GetParam().to);
    EXPECT_EQ(Screen::width(), GetParam().width);
    EXPECT_EQ(Screen::height(), GetParam().height);
    EXPECT_EQ(Screen::safeArea(), GetParam().safeArea);

    // The way back starts from the turned state, so an inset lost or moved by the first turn would
    // show here.
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 2200})) << "turning back restores the portrait values";
}

// LandscapeLeft puts the notch at the left, so x starts at 140 and ends at 140 + 2200 = 2340.
// LandscapeRight puts it at the right, beyond x 2200. Upside down it lies at the bottom, which
// moves y to 140 and keeps the size.
INSTANTIATE_TEST_SUITE_P(
    Orientations, ScreenTurns,
    ::testing::Values(Turn{ScreenOrientation::LandscapeLeft, 2340, 1080, Rect{140, 0, 2200, 1080}},
                      Turn{ScreenOrientation::LandscapeRight, 2340, 1080, Rect{0, 0, 2200, 1080}},
                      Turn{ScreenOrientation::PortraitUpsideDown, 1080, 2340, Rect{0, 140, 1080, 2200}}));

TEST_F(ScreenTest, OffMobileTheOrientationIsOnlyRecorded) {
    engine::DeviceProfile desktop;
    desktop.platform = "WindowsEditor";
    // Replaces the phone of the fixture. The size is not set, so the default 1080x1920 applies,
    // and a swap would be seen as 1920x1080.
    engine::Device::Get(world).ApplyProfile(desktop);

    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);

    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_FALSE(engine::Application::isMobilePlatform());
    EXPECT_TRUE(engine::Application::isEditor());
}

TEST_F(ScreenTest, AutoRotationKeepsTheCurrentOrientationAndUnknownIsRefused) {
    Screen::SetOrientation(ScreenOrientation::AutoRotation);
    EXPECT_TRUE(Screen::autoRotation());
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);

    Screen::SetOrientation(ScreenOrientation::Unknown);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "Unknown cannot be set"));
}

TEST_F(ScreenTest, ANewResolutionMakesTheWholeScreenSafeAndSafeAreasAreClampedIntoIt) {
    Screen::SetResolution(800, 600);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 800, 600}));

    // The left edge of -10 is cut to 0 and the right edge of -10 + 900 = 890 to 800, which gives a
    // width of 800. Vertically 50 + 500 = 550 fits into 600 and stays.
    Screen::SetSafeArea(Rect{-10, 50, 900, 500});
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 50, 800, 500}));

    Screen::SetResolution(0, 600);
    EXPECT_EQ(Screen::width(), 800) << "a zero size is refused";
}

TEST_F(ScreenTest, SleepTimeOutStartsAtTheSystemSetting) {
    EXPECT_EQ(Screen::sleepTimeout(), engine::SleepTimeout::SystemSetting);
    Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    EXPECT_EQ(Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
}

TEST_F(ScreenTest, QualityLevelsAreClampedToTheAvailableOnes) {
    engine::Application::SetQualityLevel(0);
    EXPECT_EQ(engine::Application::qualityLevel(), 0);
    engine::Application::SetQualityLevel(99);
    EXPECT_EQ(engine::Application::qualityLevel(), engine::Application::kQualityLevelCount - 1);
    // The level before this is the highest one, so reading 0 afterwards proves the clamp and not a
    // leftover value.
    engine::Application::SetQualityLevel(-3);
    EXPECT_EQ(engine::Application::qualityLevel(), 0);
}

TEST_F(ScreenTest, OpenUrlIsLoggedAndRecordedInOrder) {
    engine::Application::OpenURL("https://example.org/a");
    engine::Application::OpenURL("https://example.org/b");

    const auto& opened = engine::Device::Get(world).application.openedUrls;
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://example.org/a");
    EXPECT_EQ(opened[1], "https://example.org/b");
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Info, "https://example.org/a"));
}

TEST_F(ScreenTest, QuitEndsTheWorldAtTheEndOfTheFrame) {
    engine::Application::Quit();
    // Quit leaves a request that the next Step acts on, so the rest of the current frame can still
    // run.
    EXPECT_FALSE(world.HasQuit());
    world.Step();
    EXPECT_TRUE(world.HasQuit());
}

TEST_F(ScreenTest, EachWorldHasItsOwnDevice) {
    Screen::SetResolution(640, 480);
    {
        // The newest world becomes the current one for the static calls, and its destruction at
        // the closing brace hands that place back to the fixture's world.
        engine::testing::TestWorld other;
        EXPECT_EQ(Screen::width(), 1080) << "a fresh world starts from the default profile";
    }
    EXPECT_EQ(Screen::width(), 640);
}

}  // namespace
