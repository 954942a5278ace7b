/*
 * Checks that the level overview loads the environment scene of the chosen chapter beside itself
 * while a loading screen covers the wait. The fixture builds a small project in memory, opens the
 * overview scene, creates the persistent loading screen and publishes a level whose chapter each
 * test picks. StartOverview then adds the component under test and runs one frame, after which the
 * tests look at the active scene, the screen and the log. Global state is reset before and after
 * each test, because the registries and persistent objects outlive a single world.
 */
#include "ui/level_overview/load_environment_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "core/bundles/bundle_manager.h"
#include "core/globals.h"
#include "core/levels/level_data.h"
#include "core/loading/loading_screen.h"
#include "core/register_core_types.h"
#include "engine/content/content.h"
#include "engine/content/project_settings.h"
#include "engine/content/scene_manager.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "gameplay/level/level_data_container.h"
#include "gameplay/register_gameplay_types.h"
#include "progression/register_progression_types.h"
#include "ui/register_game_ui_types.h"

namespace {

using Zorbel::Levels::Chapter;
using Zorbel::Loading::InstantiateOrGetLoadingScreen;
using Zorbel::Loading::LoadingScreen;
using Zorbel::UI::LevelOverview::LoadEnvironmentScene;

// clang-format off
const char* kLoadingTemplate = R"({"objects": [{"id": 1, "name": "Loading Screen", "tag": "LoadingScreen",
    "components": [{"id": 2, "type": "engine.Animator", "fields": {"controller": {"asset": "Anim/Loading"}}},
                   {"id": 3, "type": "Zorbel.Loading.LoadingScreen", "fields": {"m_animator": {"ref": 2}}}]}]})";
// Stored under the asset name that the template's Animator refers to, and it declares the bool
// parameter IsLoading.
const char* kLoadingController = R"({"type": "engine.AnimatorController", "fields": {
    "parameters": [{"name": "IsLoading", "type": "bool"}], "states": [{"name": "Idle"}]}})";
// clang-format on

std::string OneObjectScene(const std::string& name) {
    // The root object's name is the only content, so finding an object of that name proves that
    // the scene was really instantiated.
    return R"({"objects": [{"id": 1, "name": ")" + name + R"("}]})";
}

class LoadEnvironmentSceneTest : public ::testing::Test {
  protected:
    // The order counts: types are registered before any JSON naming them is loaded, files and
    // settings exist before the scene is opened, and the screen exists before a test asks for it.
    void SetUp() override {
        Globals::ResetForTests();
        Zorbel::AssetBundles::BundleManager::ResetForTests();
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        engine::RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        RegisterGameplayTypes(registry);
        RegisterProgressionTypes(registry);
        RegisterGameUiTypes(registry);
        engine::ProjectSettings settings;
        // The scene list holds Overview and Forest only, which is what makes "Nowhere" impossible
        // to find.
        settings.scenes = {"scenes/Menus/Overview.scene.json", "scenes/Environments/Forest.scene.json"};
        content.SetSettings(settings);
        content.AddFile("scenes/Menus/Overview.scene.json", OneObjectScene("OverviewRoot"));
        content.AddFile("scenes/Environments/Forest.scene.json", OneObjectScene("ForestRoot"));
        content.AddFile("assets/Anim/Loading.asset.json", kLoadingController);
        content.AddFile("templates/LoadingScreen.template.json", kLoadingTemplate);
        scenes.LoadScene("Overview");
        world.Step();

        // The loading screen and the chosen level, as earlier scenes leave them.
        engine::SceneObject& earlier = world.CreateObject("Earlier", nullptr, false);
        earlier.AddComponent<InstantiateOrGetLoadingScreen>().m_loadingScreenTemplate.Reset(
            content.LoadTemplate("LoadingScreen"));
        earlier.SetActive(true);
        world.Step();
        ASSERT_NE(Screen(), nullptr);
        // Passes the address of the fixture's own level, so a chapter set later in StartOverview
        // is seen without publishing it again.
        Zorbel::Levels::LevelDataContainer::UpdatePersistentObject(&level);
    }
    // The reset also matters for the level published in SetUp, which is a member of this fixture
    // and dies with it.
    void TearDown() override {
        Zorbel::AssetBundles::BundleManager::ResetForTests();
        Globals::ResetForTests();
    }

    // The chapter has to be set before the object is activated, since the component chooses its
    // scene when it starts.
    void StartOverview(Chapter chapter) {
        level.m_chapter = chapter;
        engine::SceneObject& o = world.CreateObject("Overview", nullptr, false);
        o.AddComponent<InstantiateOrGetLoadingScreen>().m_loadingScreenTemplate.Reset(
            content.LoadTemplate("LoadingScreen"));
        // Chapter ONE names a scene that is nowhere; FOUR and FIVE have no name.
        o.AddComponent<LoadEnvironmentScene>().m_sceneNames = {"Nowhere", "Forest", "Forest"};
        o.SetActive(true);
        world.Step();
    }
    // Looks the screen up by tag on each call and gives null when there is none, so no pointer is
    // kept across frames.
    LoadingScreen* Screen() const {
        engine::SceneObject* o = world.FindWithTag("LoadingScreen");
        return o ? o->GetComponent<LoadingScreen>() : nullptr;
    }

    // Must be declared before content and scenes, because members are initialised in this order
    // and both are obtained from the world.
    engine::testing::TestWorld world;
    engine::Content& content = engine::Content::Get(world);
    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    Zorbel::Levels::LevelData level;
};

// Loading spans two frames: after the first the screen shows and Overview is still active, after
// the second Forest is active and the screen is gone. Overview must stay loaded.
TEST_F(LoadEnvironmentSceneTest, ChapterSceneLoadsBesideTheOverviewBehindTheLoadingScreen) {
    StartOverview(Chapter::TWO);
    EXPECT_TRUE(Screen()->IsShowing());
    EXPECT_EQ(scenes.GetActiveScene().Name(), "Overview");
    world.Step();
    EXPECT_EQ(scenes.GetActiveScene().Name(), "Forest");
    EXPECT_TRUE(scenes.GetSceneByName("Overview").IsLoaded());
    EXPECT_NE(world.Find("ForestRoot"), nullptr);
    EXPECT_FALSE(Screen()->IsShowing());
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

TEST_F(LoadEnvironmentSceneTest, SceneThatCannotBeFoundIsLoggedAndTheScreenHidden) {
    // Shown beforehand, so that the hidden screen at the end is the result of the failed load and
    // not its starting state.
    Screen()->ShowLoadingScreen();
    StartOverview(Chapter::ONE);
    const engine::LogEntry expected{
        engine::LogLevel::Error,
        "Failed to get path for Nowhere! Maybe the required asset bundle isn't loaded?"};
    // Compares whole entries, level and text, and expects exactly one, so a repeated message would
    // fail as well.
    int matching = 0;
    for (const engine::LogEntry& entry : world.Logs().Entries()) matching += entry == expected ? 1 : 0;
    EXPECT_EQ(matching, 1);
    EXPECT_FALSE(Screen()->IsShowing());
    // Gives a load that was wrongly started time to finish before the scenes are counted.
    world.StepFrames(3);
    EXPECT_EQ(scenes.GetActiveScene().Name(), "Overview");
    EXPECT_EQ(scenes.SceneCount(), 1);
}

// Runs with the screen shown and hidden, because either state alone would miss a component that
// always hides or always shows it. Chapter FOUR lies past the three scene names, and that must not
// count as an error.
TEST_F(LoadEnvironmentSceneTest, ChapterWithoutASceneLeavesTheLoadingScreenAlone) {
    for (bool showing : {true, false}) {
        SCOPED_TRACE(showing ? "showing" : "hidden");
        if (showing)
            Screen()->ShowLoadingScreen();
        else
            Screen()->HideLoadingScreen();
        StartOverview(Chapter::FOUR);
        world.StepFrames(3);
        EXPECT_EQ(Screen()->IsShowing(), showing);
        EXPECT_EQ(scenes.SceneCount(), 1);
    }
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

}  // namespace
