/*
 * Adds the device setup components to objects in a test world and reads the resulting quality
 * level, orientation and sleep timeout from the engine's static state. That state outlives a
 * single object, so a test sets a known starting value before it steps the world.
 */
#include "core/utils/device_setup.h"

#include <gtest/gtest.h>

#include "engine/device/application.h"
#include "engine/device/device.h"
#include "engine/device/screen.h"
#include "engine/testing/test_world.h"

namespace {

using namespace Zorbel::Utils;

class DeviceSetupTest : public ::testing::Test {
  protected:
    // Sets quality to 3 along with the memory size, so a later 0 can only come from the component
    // and a 3 means it left the level alone.
    void UseDevice(int memoryMb) {
        engine::DeviceProfile profile;
        profile.systemMemorySize = memoryMb;
        engine::Device::Get(world).ApplyProfile(profile);
        engine::Application::SetQualityLevel(3);
    }
    engine::testing::TestWorld world;
};

TEST_F(DeviceSetupTest, QualityDropsOnlyBelow512Megabytes) {
    // 511 and 512 sit on both sides of the limit: 511 drops to level 0, while 512 itself keeps 3.
    for (auto [memory, expected] : {std::pair{511, 0}, std::pair{512, 3}, std::pair{4096, 3}}) {
        UseDevice(memory);
        world.CreateObject("q").AddComponent<SetQualityLevelLow>();
        world.Step();
        EXPECT_EQ(engine::Application::qualityLevel(), expected) << memory;
    }
}

TEST_F(DeviceSetupTest, PortraitIsForcedToLandscapeLeftAndLandscapeIsKept) {
    UseDevice(2048);
    world.CreateObject("a").AddComponent<ForceOrientationToLandscape>();
    world.Step();
    EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
    // The other landscape side is set by hand, so a component that forced the left side regardless
    // would be noticed.
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeRight);
    world.CreateObject("b").AddComponent<ForceOrientationToLandscape>();
    world.Step();
    EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeRight);
}

TEST_F(DeviceSetupTest, SleepTimeoutModes) {
    UseDevice(2048);
    auto& c = world.CreateObject("s", nullptr, false).AddComponent<SetSleepTimeoutOnStart>();
    // The mode is set while the object is inactive, because the component reads it when it starts.
    c.m_mode = SleepTimeoutMode::NEVER_SLEEP;
    c.GetSceneObject().SetActive(true);
    world.Step();
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
    auto& d = world.CreateObject("t", nullptr, false).AddComponent<SetSleepTimeoutOnStart>();
    d.m_mode = SleepTimeoutMode::SYSTEM_SETTING;
    d.GetSceneObject().SetActive(true);
    world.Step();
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::SystemSetting);
}

}  // namespace
