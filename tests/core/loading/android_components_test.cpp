/*
 * Checks the build info text and the components that react to the back key or to a button click.
 * The back key arrives as Escape: tests press and release it on the input system, and the
 * components see the change when the world is stepped.
 */
#include "core/loading/android_components.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/globals.h"
#include "core/loading/loading_screen.h"
#include "engine/input/input_system.h"
#include "engine/io/files.h"
#include "engine/io/json_record.h"
#include "engine/plugins/java/android_player.h"
#include "engine/testing/test_world.h"

namespace {

using Zorbel::Android::AndroidBuildInfo;

class AndroidComponentsTest : public ::testing::Test {
  protected:
    void SetUp() override { Globals::ResetForTests(); }
    void TearDown() override { Globals::ResetForTests(); }

    engine::testing::TestWorld world;
    // Taken from the world, so it has to be declared after it.
    engine::InputSystem& input = engine::InputSystem::Get(world);
};

TEST_F(AndroidComponentsTest, BuildInfoPrintsVersionCodeAndResolution) {
    // The parts are joined with dots behind a leading "v", so 1.0.3, 12 and HD become
    // v.1.0.3.12.HD.
    EXPECT_EQ(AndroidBuildInfo("1.0.3", 12, "HD").ToString(), "v.1.0.3.12.HD");
}

TEST_F(AndroidComponentsTest, BuildInfoReadsFromTheVersionResource) {
    const std::filesystem::path folder = world.DataFolder() / "resources";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read below.
    std::ofstream(folder / "version.txt")
        << R"({"m_bundleVersion": "2.1.0", "m_bundleVersionCode": 40, "m_buildResolution": "SD"})";
    engine::Files::SetResourcesPath(folder);
    std::string text, error;
    AndroidBuildInfo info;
    ASSERT_TRUE(engine::Files::TryLoadTextResource("version", text));
    ASSERT_TRUE(engine::TryFromJson(text, info, error)) << error;
    // The path is not tied to this test's world, so it is put back for the tests that follow.
    engine::Files::SetResourcesPath({});
    EXPECT_EQ(info.BundleVersion(), "2.1.0");
    EXPECT_EQ(info.BundleVersionCode(), 40);
    EXPECT_EQ(info.BuildResolution(), "SD");
    EXPECT_EQ(info.ToString(), "v.2.1.0.40.SD");
}

TEST_F(AndroidComponentsTest, HeldBackKeyStartsOneSceneChange) {
    // Inactive until both fields are set, so the component never runs without its changer.
    engine::SceneObject& o = world.CreateObject("back", nullptr, false);
    SceneChanger& changer = o.AddComponent<SceneChanger>();
    auto& escape = o.AddComponent<Zorbel::Android::LoadSceneOnEscape>();
    escape.m_sceneToLoad = "Menu";
    escape.m_sceneChanger = engine::Ref<SceneChanger>(&changer);
    o.SetActive(true);
    world.Step();
    EXPECT_FALSE(changer.IsChanging());

    input.PressKey(engine::KeyCode::Escape);
    world.Step();
    EXPECT_TRUE(changer.IsChanging());
    // Held: no further press. Each change here ends at once (there is no scene "Menu"), so a second
    // one would log its failure a second time.
    world.StepFrames(20);
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Error, "Failed to get path for Menu"), 1u);
    input.ReleaseKey(engine::KeyCode::Escape);
    // A step with the key up is needed so that the next press counts as a new one, which brings
    // the count to 2.
    world.Step();
    input.PressKey(engine::KeyCode::Escape);
    world.StepFrames(5);
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Error, "Failed to get path for Menu"), 2u);
}

// Unlike the scene change, which starts once per press, this acts in each frame the key is down:
// three held frames give a count of 3, and it stays there after the release.
TEST_F(AndroidComponentsTest, MoveTaskToBackWhileTheBackKeyIsHeld) {
    world.CreateObject("task").AddComponent<Zorbel::Android::MoveTaskToBackOnEscape>();
    auto& player = engine::AndroidPlayerSimulation::Get(world);
    world.StepFrames(3);
    EXPECT_EQ(player.MoveTaskToBackCount(), 0);
    input.PressKey(engine::KeyCode::Escape);
    world.StepFrames(3);
    EXPECT_EQ(player.MoveTaskToBackCount(), 3);
    input.ReleaseKey(engine::KeyCode::Escape);
    world.StepFrames(3);
    EXPECT_EQ(player.MoveTaskToBackCount(), 3);
}

TEST_F(AndroidComponentsTest, ClickSoundPlaysOnlyWhileEnabled) {
    engine::SceneObject& o = world.CreateObject("button");
    auto& sound = o.AddComponent<Zorbel::Android::PlaySoundOnClick>();
    // Only the sound component was added; it brings the button and the audio source along.
    auto* button = o.GetComponent<engine::Button>();
    auto* source = o.GetComponent<engine::AudioSource>();
    ASSERT_TRUE(button && source);
    engine::AudioClip click("click", 1.0f);
    source->clip.Reset(&click);
    // The disabled case comes first, while the source is still silent. The button raises its click
    // all the same, so the component has to ignore it.
    sound.SetEnabled(false);
    button->onClick.Invoke();
    EXPECT_FALSE(source->isPlaying());
    sound.SetEnabled(true);
    button->onClick.Invoke();
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
