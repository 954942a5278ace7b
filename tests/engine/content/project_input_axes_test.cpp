/*
 * Checks that input axes declared in project JSON reach the input system: one test opens a
 * project, presses the bound key and reads the button by axis name, and the other feeds a bad axis
 * straight to the settings reader.
 */
#include <gtest/gtest.h>

#include "engine/content/content.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/testing/test_world.h"

namespace {

TEST(ProjectInputAxes, AxesDeclaredInTheProjectBecomeReadable) {
    engine::testing::TestWorld world;
    auto& content = engine::Content::Get(world);
    content.AddFile("project.json", R"({"scenes": [], "inputAxes": [
        {"name": "Fire", "source": 0, "positive": "Space"}]})");
    ASSERT_TRUE(content.Open(world.DataFolder()));
    auto& input = engine::InputSystem::Get(world);
    input.PressKey(engine::KeyCode::Space);
    world.Step();
    EXPECT_TRUE(engine::Input::GetButton("Fire"));
    EXPECT_FALSE(world.Logs().Contains(engine::LogLevel::Warning, "Fire"));
}

TEST(ProjectInputAxes, AMalformedAxisFailsTheProjectNamingTheField) {
    engine::ProjectSettings settings;
    std::string error;
    // The axis name is empty, which the reader reports by returning false and filling error.
    EXPECT_FALSE(
        engine::TryReadProjectSettings(R"({"inputAxes": [{"name": "", "source": 0}]})", settings, error));
    EXPECT_NE(error.find("inputAxes"), std::string::npos) << error;
}

}  // namespace
