/*
 * Checks how a device profile is read from JSON text or from a file, and what the engine reports
 * once it is applied. Parsing fills a DeviceProfile passed by reference and returns a success flag
 * beside an error text. Applying it to the Device of a world is a separate step, after which the
 * static getters of Screen, Application and SystemInfo give its values. The bad inputs run through
 * one parameterised test, which also checks that a failed parse leaves the profile as it was.
 */
#include "engine/device/device_profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/device/application.h"
#include "engine/device/device.h"
#include "engine/device/screen.h"
#include "engine/testing/test_world.h"

namespace {

using engine::DeviceProfile;
using engine::TryParseDeviceProfile;

// The safe area is inset by 60 at the sides and by 20 at top and bottom: 60 + 1928 + 60 = 2048 and
// 20 + 1496 + 20 = 1536. As the two insets differ, swapped axes would show.
constexpr const char* kTablet = R"({
  "platform": "IPhonePlayer",
  "deviceModel": "Test Tablet 3",
  "systemMemorySize": 256,
  "screenWidth": 2048,
  "screenHeight": 1536,
  "dpi": 264,
  "orientation": 3,
  "safeArea": {"x": 60, "y": 20, "width": 1928, "height": 1496},
  "supportsGyroscope": false,
  "supportsAccelerometer": true,
  "internetReachability": 0,
  "version": "2.3.4",
  "buildCode": 77,
  "debugBuild": true
})";

TEST(DeviceProfileTest, AProfileReadFromJsonChangesWhatScreenAndApplicationReport) {
    engine::testing::TestWorld world;
    DeviceProfile profile;
    std::string error;
    ASSERT_TRUE(TryParseDeviceProfile(kTablet, profile, error)) << error;

    // The getters below take no world argument and read the device of the current one, so the
    // world must stay in scope until the last check.
    engine::Device::Get(world).ApplyProfile(profile);

    EXPECT_EQ(engine::Screen::width(), 2048);
    EXPECT_EQ(engine::Screen::height(), 1536);
    EXPECT_EQ(engine::Screen::dpi(), 264.0f);
    EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(engine::Screen::safeArea(), (engine::Rect{60, 20, 1928, 1496}));
    EXPECT_EQ(engine::Application::platform(), engine::RuntimePlatform::IPhonePlayer);
    EXPECT_TRUE(engine::Application::isMobilePlatform());
    EXPECT_EQ(engine::Application::version(), "2.3.4");
    EXPECT_EQ(engine::Application::buildCode(), 77);
    EXPECT_TRUE(engine::Application::isDebugBuild());
    EXPECT_EQ(engine::Application::internetReachability(), engine::NetworkReachability::NotReachable);
    EXPECT_EQ(engine::SystemInfo::deviceModel(), "Test Tablet 3");
    EXPECT_EQ(engine::SystemInfo::systemMemorySize(), 256);
    EXPECT_FALSE(engine::SystemInfo::supportsGyroscope());
}

TEST(DeviceProfileTest, MembersMissingFromTheFileKeepTheDefaults) {
    DeviceProfile profile;
    std::string error;
    ASSERT_TRUE(
        TryParseDeviceProfile(R"({"deviceModel": "Other Phone", "platform": "OSXEditor"})", profile, error))
        << error;
    EXPECT_EQ(profile.deviceModel, "Other Phone");
    EXPECT_EQ(profile.Platform(), engine::RuntimePlatform::OSXEditor);
    EXPECT_EQ(profile.screenWidth, 1080);
    EXPECT_EQ(profile.screenHeight, 1920);
    EXPECT_FALSE(profile.debugBuild) << "a release build unless the profile says otherwise";
    EXPECT_EQ(profile.SafeArea(), (engine::Rect{0, 0, 1080, 1920}))
        << "an empty safe area is the whole screen";
}

TEST(DeviceProfileTest, TheShippedDefaultIsAPortraitPhoneWithAFullScreenSafeArea) {
    // Three levels up from this directory is the root that holds content, so moving the test to
    // another depth breaks the path. If __FILE__ is relative, the result also depends on the
    // working directory.
    const auto path = std::filesystem::path(__FILE__).parent_path() / "../../../content/device.json";
    DeviceProfile profile;
    // The sizes expected below equal the built-in defaults and would not prove that the file was
    // read; the replaced marker does.
    profile.deviceModel = "unread";
    std::string error;
    ASSERT_TRUE(engine::TryLoadDeviceProfile(path, profile, error)) << error;
    EXPECT_EQ(profile.Platform(), engine::RuntimePlatform::Android);
    EXPECT_EQ(profile.screenWidth, 1080);
    EXPECT_EQ(profile.screenHeight, 1920);
    EXPECT_EQ(profile.orientation, engine::ScreenOrientation::Portrait);
    EXPECT_EQ(profile.SafeArea(), (engine::Rect{0, 0, 1080, 1920}));
    EXPECT_NE(profile.deviceModel, "unread");
}

struct BadProfile {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    std::string text;
    const char* errorPart;
};

class DeviceProfileRejects : public ::testing::TestWithParam<BadProfile> {};

TEST_P(DeviceProfileRejects, LeavesTheProfileAloneAndSaysWhy) {
    DeviceProfile profile;
    // Texts such as ZeroWidth hold a valid deviceModel "x" beside the bad member, so a parser that
    // wrote members as it went would overwrite this marker.
    profile.deviceModel = "before";
    std::string error;
    EXPECT_FALSE(TryParseDeviceProfile(GetParam().text, profile, error));
    EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
    EXPECT_EQ(profile.deviceModel, "before");
}

// SafeAreaPastTheEdge relies on the default width of 1080, which 100 + 1000 = 1100 exceeds.
// TooLong is 71680 spaces, which is not JSON either; expecting "bytes" instead of "parse" pins the
// refusal to the length.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceProfileRejects,
    ::testing::Values(
        BadProfile{"UnknownPlatform", R"({"deviceModel": "x", "platform": "Dreamcast"})", "unknown platform"},
        BadProfile{"ZeroWidth", R"({"deviceModel": "x", "screenWidth": 0})", "screen size"},
        BadProfile{"HugeHeight", R"({"deviceModel": "x", "screenHeight": 100000})", "screen size"},
        BadProfile{"AutoRotationIsNoOrientation", R"({"deviceModel": "x", "orientation": 5})", "orientation"},
        BadProfile{"SafeAreaPastTheEdge",
                   R"({"deviceModel": "x", "safeArea": {"x": 100, "y": 0, "width": 1000, "height": 1920}})",
                   "safe area"},
        BadProfile{"NegativeMemory", R"({"deviceModel": "x", "systemMemorySize": -1})", "systemMemorySize"},
        BadProfile{"UnknownReachability", R"({"deviceModel": "x", "internetReachability": 7})",
                   "internetReachability"},
        BadProfile{"WrongType", R"({"deviceModel": "x", "screenWidth": "wide"})", "screenWidth"},
        BadProfile{"NotJson", R"({"deviceModel": )", "parse"},
        BadProfile{"TooLong", std::string(70 * 1024, ' '), "bytes"}),
    [](const ::testing::TestParamInfo<BadProfile>& p) { return std::string(p.param.name); });

TEST(DeviceProfileTest, AMissingFileIsAFailureNamingThePath) {
    DeviceProfile profile;
    std::string error;
    EXPECT_FALSE(engine::TryLoadDeviceProfile("/nonexistent/zorbel/device.json", profile, error));
    EXPECT_NE(error.find("/nonexistent/zorbel/device.json"), std::string::npos) << error;
}

}  // namespace
