/*
 * Tests three small scene components: a ring that spins, a loader for the next scene, and a
 * staging flag. Each test adds the component to a new object, sets its public fields, and then
 * steps frames or calls its method directly. The last test calls the method through its name, as a
 * button target stored in scene data would be.
 */
#include "publisher/legal/scene_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/scene_manager.h"
#include "engine/core/clock.h"
#include "engine/math/quaternion.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/scene/messages.h"
#include "engine/testing/test_world.h"
#include "publisher/register_publisher_types.h"

namespace {

class SceneHelpersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterPublisherTypes(engine::TypeRegistry::Global());
    }
    engine::testing::TestWorld world;
};

TEST_F(SceneHelpersTest, LoaderRingTurnsAboutTheViewAxisWhilePaused) {
    LoaderRing& ring = world.CreateObject("Ring").AddComponent<LoaderRing>();
    // Scaled time stands still from here on, so any turn must come from unscaled time.
    engine::Time::SetTimeScale(0.0f);
    world.StepFrames(10, 0.05f);  // half a second of unscaled time
    // Ten frames of 0.05 s make 0.5 s, so -135 degrees means 270 degrees per second, turning in
    // the negative direction about z.
    const engine::Quaternion expected = engine::Euler(0.0f, 0.0f, -135.0f);
    // A quaternion and its negative describe the same rotation, hence the absolute value; 1 means
    // equal. A ring that had not moved would give cos(67.5°), about 0.38.
    const float dot = std::abs(engine::Dot(ring.GetTransform().Rotation(), expected));
    EXPECT_NEAR(dot, 1.0f, 1e-4f);
}

TEST_F(SceneHelpersTest, NextSceneLoadsItsSceneByName) {
    engine::Content& content = engine::Content::Get(world);
    engine::ProjectSettings project;
    project.scenes = {"scenes/Menu.scene.json"};
    content.SetSettings(project);
    content.AddFile("scenes/Menu.scene.json", R"({"objects": [{"id": 1, "name": "MenuRoot"}]})");
    std::vector<std::string> loaded;
    engine::SceneManager::Get(world).sceneLoaded.AddListener(
        std::function<void(engine::Scene, engine::LoadSceneMode)>(
            [&loaded](engine::Scene s, engine::LoadSceneMode) { loaded.push_back(s.Name()); }));
    NextScene& next = world.CreateObject("Button").AddComponent<NextScene>();
    // The short name is enough to find scenes/Menu.scene.json in the project's scene list.
    next.SceneName = "Menu";
    next.ToNextScene();
    // The load takes effect during this step, which is when the listener records the name.
    world.Step();
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"});
}

TEST_F(SceneHelpersTest, ToggleStagingInvertsWhateverItIsTold) {
    struct Case {
        bool before;
        bool argument;
        bool after;
    };
    // The result is the opposite of `before` in all four rows, so the argument has no influence:
    // {true, true} gives false and {false, false} gives true.
    const Case cases[] = {
        {false, true, true}, {true, true, false}, {false, false, true}, {true, false, false}};
    IsStaging& staging = world.CreateObject("Staging").AddComponent<IsStaging>();
    for (const Case& c : cases) {
        staging.staging = c.before;
        staging.toggleStaging(c.argument);
        EXPECT_EQ(staging.staging, c.after) << c.before << " " << c.argument;
    }
}

TEST_F(SceneHelpersTest, ButtonTargetsAreCallableByName) {
    IsStaging& staging = world.CreateObject("Staging").AddComponent<IsStaging>();
    EXPECT_TRUE(engine::CallMethod(staging, "toggleStaging", engine::MethodArg::Bool(true)));
    // The flag starts out false, so one toggle leaves it true.
    EXPECT_TRUE(staging.staging);
}

}  // namespace
