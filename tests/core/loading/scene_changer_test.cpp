/*
 * Checks scene changes behind the loading screen. A change shows the screen, waits for
 * LOADING_ANIMATION_IN_EXIT, resolves the scene name and loads it; if the screen is already
 * showing, the wait is skipped. The fixture builds a small project in memory with the scenes Start
 * and Menu and a loading screen template, and `loaded` records the scenes loaded after Start.
 * Tests raise the event themselves through RaiseCovered, then step a few frames to let the change
 * run.
 */
#include "core/loading/scene_changer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/bundles/bundle_manager.h"
#include "core/globals.h"
#include "core/loading/loading_screen.h"
#include "core/loading/scene_utils.h"
#include "core/register_core_types.h"
#include "core/save/save_data.h"
#include "engine/content/content.h"
#include "engine/content/scene_manager.h"
#include "engine/core/clock.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "tests/core/bundles/level_bundle_server.h"

namespace {

using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;
using Zorbel::Loading::InstantiateOrGetLoadingScreen;
using Zorbel::Loading::LoadingScreen;
using Zorbel::Scenes::SceneUtils;

// clang-format off
const char* kLoadingTemplate = R"({"objects": [{"id": 1, "name": "Loading Screen", "tag": "LoadingScreen",
    "components": [{"id": 2, "type": "engine.Animator", "fields": {"controller": {"asset": "Anim/Loading"}}},
                   {"id": 3, "type": "Zorbel.Loading.LoadingScreen", "fields": {"m_animator": {"ref": 2}}}]}]})";
// One state and no transitions: the IsLoading flag can be set and read back, but no entry
// animation plays that could end the wait.
const char* kLoadingController = R"({"type": "engine.AnimatorController", "fields": {
    "parameters": [{"name": "IsLoading", "type": "bool"}], "states": [{"name": "Idle"}]}})";
// clang-format on

std::string OneObjectScene(const std::string& name) {
    return R"({"objects": [{"id": 1, "name": ")" + name + R"("}]})";
}

// A save back-end that counts its saves into the test's slots (the changer's object goes with the
// scene it changes away from).
class FakeSave : public engine::Component, public Zorbel::Save::ISaveInterface {
  public:
    // Both pointers must be set before the first save, since Save writes through them unchecked.
    // They point to locals of the test, which are still there after this object is unloaded.
    int* saves = nullptr;
    Zorbel::Save::SaveData** saved = nullptr;
    bool Load(std::shared_ptr<Zorbel::Save::SaveData>&) override { return false; }
    bool Save(Zorbel::Save::SaveData& data) override {
        // The count shows how often a save happened, and the address shows which SaveData object
        // was handed over.
        ++*saves;
        *saved = &data;
        return true;
    }
};

class SceneChangeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        Zorbel::AssetBundles::BundleManager::ResetForTests();
        // Types are registered before any content is loaded, because the template names its
        // components by type string.
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterCoreTypes(engine::TypeRegistry::Global());
        engine::ProjectSettings settings;
        // This is the build list. "Forest" and "Nowhere" are left out of it, and tests depend on
        // that.
        settings.scenes = {"scenes/Start.scene.json", "scenes/Menus/Menu.scene.json"};
        content.SetSettings(settings);
        content.AddFile("scenes/Start.scene.json", OneObjectScene("StartRoot"));
        content.AddFile("scenes/Menus/Menu.scene.json", OneObjectScene("MenuRoot"));
        content.AddFile("assets/Anim/Loading.asset.json", kLoadingController);
        content.AddFile("templates/LoadingScreen.template.json", kLoadingTemplate);
        scenes.sceneLoaded.AddListener(std::function<void(engine::Scene, engine::LoadSceneMode)>(
            [this](engine::Scene s, engine::LoadSceneMode) { loaded.push_back(s.Name()); }));
        scenes.LoadScene("Start");
        world.Step();
        // The listener was already attached when Start loaded, so its entry is dropped and the
        // tests see only their own changes.
        loaded.clear();
    }
    void TearDown() override {
        Globals::ResetForTests();
        Zorbel::AssetBundles::BundleManager::ResetForTests();
    }

    // An object of the current scene with a loading-screen finder and `T`.
    template <class T>
    T& Make(const std::string& name = "changer") {
        // The object stays inactive until the finder has its template and `T` is added, so both
        // wake together with the finder in place. Fields of `T` itself can be set only after this
        // returns, when the component is already active.
        engine::SceneObject& o = world.CreateObject(name, nullptr, false);
        o.AddComponent<InstantiateOrGetLoadingScreen>().m_loadingScreenTemplate.Reset(
            content.LoadTemplate("LoadingScreen"));
        T& component = o.AddComponent<T>();
        o.SetActive(true);
        return component;
    }
    // Looks the screen up by tag on each call, and gives null when there is none.
    LoadingScreen* Screen() const {
        engine::SceneObject* o = world.FindWithTag("LoadingScreen");
        return o ? o->GetComponent<LoadingScreen>() : nullptr;
    }
    // Needs an existing screen with its animator set, as neither is checked.
    bool AnimatorFlag() const { return Screen()->m_animator->GetBool("IsLoading"); }
    // Stands in for the end of the entry animation, which is the signal a change waits for.
    static void RaiseCovered() {
        Globals::EventDispatcher().DispatchEvent(Message(GameEvents::LOADING_ANIMATION_IN_EXIT));
    }

    engine::testing::TestWorld world;
    // This and the next reference come from the world, so they must be declared after it.
    engine::Content& content = engine::Content::Get(world);
    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    std::vector<std::string> loaded;
};

TEST_F(SceneChangeTest, LoadingScreenIsMadeOnceAndKeptAcrossLoads) {
    Make<SceneChanger>("first");
    LoadingScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    // Living in the persistent scene is what keeps the screen through a scene load.
    EXPECT_EQ(screen->GetSceneObject().SceneId(), engine::World::kPersistentScene);
    EXPECT_FALSE(screen->IsShowing());
    // No template is set here, so this finder can only return the screen that already exists.
    auto& second = world.CreateObject("second").AddComponent<InstantiateOrGetLoadingScreen>();
    EXPECT_EQ(second.GetLoadingScreen(), screen);
    EXPECT_EQ(world.FindGameObjectsWithTag("LoadingScreen").size(), 1u);
}

TEST_F(SceneChangeTest, HiddenScreenIsShownAndItsEntryAnimationAwaited) {
    SceneChanger& changer = Make<SceneChanger>();
    changer.loadLevel("Menu");
    // The screen is up as soon as loadLevel returns, before any frame is stepped.
    EXPECT_TRUE(Screen()->IsShowing());
    EXPECT_TRUE(AnimatorFlag());
    // Ten frames without a load show that the change is held back by the event and not merely by a
    // few frames.
    world.StepFrames(10);
    EXPECT_TRUE(loaded.empty());
    RaiseCovered();
    world.StepFrames(3);
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"});
    EXPECT_EQ(world.Find("changer"), nullptr);  // unloaded with its scene
    EXPECT_TRUE(Screen()->IsShowing());         // the new scene hides it
}

TEST_F(SceneChangeTest, ScreenAlreadyShowingIsNotWaitedFor) {
    SceneChanger& changer = Make<SceneChanger>();
    Screen()->ShowLoadingScreen();
    changer.loadLevel("Menu");
    // No event is raised in this test, so the load can happen only if the wait is skipped.
    world.StepFrames(3);
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"});
}

TEST_F(SceneChangeTest, UnresolvableSceneIsLoggedAndTheScreenHiddenAgain) {
    SceneChanger& changer = Make<SceneChanger>();
    changer.loadLevel("Nowhere");
    // Raised without a step in between. This works because loadLevel has registered its wait by
    // the time it returns; the bus does not keep past events for later waits.
    RaiseCovered();
    world.StepFrames(3);
    EXPECT_TRUE(world.Logs().Contains(
        engine::LogLevel::Error,
        "Failed to get path for Nowhere! Maybe the required asset bundle isn't loaded?"));
    EXPECT_TRUE(loaded.empty());
    EXPECT_FALSE(Screen()->IsShowing());
    EXPECT_FALSE(AnimatorFlag());
    // The failed change is over, so the changer can take another request.
    EXPECT_FALSE(changer.IsChanging());
}

TEST_F(SceneChangeTest, SecondLoadLevelDuringAChangeIsIgnored) {
    SceneChanger& changer = Make<SceneChanger>();
    Screen()->ShowLoadingScreen();
    changer.loadLevel("Menu");
    // Comes before any step, while the first change is still under way. The first request wins,
    // and the second is dropped rather than queued.
    changer.loadLevel("Start");
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "'Start' is ignored"));
    world.StepFrames(5);
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"});
}

// One combination of the changer's save flag and the presence of a save back-end, with the number
// of saves expected from it.
struct SaveCase {
    const char* name;
    bool flag;
    bool backEnd;
    int saves;
};

class SceneChangeSaveTest : public SceneChangeTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SceneChangeSaveTest, SavesOnlyWhenSetToAndABackEndIsThere) {
    const SaveCase& c = GetParam();
    int saves = 0;
    Zorbel::Save::SaveData* saved = nullptr;
    SceneChanger& changer = Make<SceneChanger>();
    changer.m_shouldUpdateSave = c.flag;
    if (c.backEnd) {
        // Placed on the changer's own object, which is where the changer finds its back-end.
        auto& backEnd = changer.GetSceneObject().AddComponent<FakeSave>();
        backEnd.saves = &saves;
        backEnd.saved = &saved;
    }
    Globals::SaveData().SetNumPrismexTokens(12345);  // changed, so a save would have something to write
    Screen()->ShowLoadingScreen();
    changer.loadLevel("Menu");
    world.StepFrames(3);
    EXPECT_EQ(saves, c.saves);
    if (c.saves > 0) {
        // The back-end must receive the global save data itself, not a copy.
        EXPECT_EQ(saved, &Globals::SaveData());
    }
    // The warning belongs to one case only, the flag set without a back-end. With the flag off
    // nothing was to be saved, so nothing is reported.
    EXPECT_EQ(world.Logs().Contains(engine::LogLevel::Warning, "without saving"), c.flag && !c.backEnd);
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"});  // the change goes on either way
}

INSTANTIATE_TEST_SUITE_P(Flags, SceneChangeSaveTest,
                         ::testing::Values(SaveCase{"Off", false, true, 0}, SaveCase{"On", true, true, 1},
                                           SaveCase{"OnWithoutBackEnd", true, false, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// Names match by the exact file name without folder or extension, so "menu" and "Menus/Menu" both
// fail. For a scene in the build list GetScenePath gives the bare name, while GetScenePathFromName
// gives the full path. Both clear the output when they find nothing.
TEST_F(SceneChangeTest, ScenePathsComeFromTheBuildListByExactName) {
    std::string path = "stale";
    EXPECT_TRUE(SceneUtils::IsSceneInBuild("Menu"));
    EXPECT_FALSE(SceneUtils::IsSceneInBuild("menu"));
    EXPECT_FALSE(SceneUtils::IsSceneInBuild("Menus/Menu"));
    EXPECT_TRUE(SceneUtils::GetScenePath("Menu", path));
    EXPECT_EQ(path, "Menu");  // the bare name
    EXPECT_TRUE(SceneUtils::GetScenePathFromName("Menu", path));
    EXPECT_EQ(path, "scenes/Menus/Menu.scene.json");
    EXPECT_FALSE(SceneUtils::GetScenePath("Forest", path));
    EXPECT_EQ(path, "");
    EXPECT_FALSE(SceneUtils::GetScenePathFromName("Forest", path));
    EXPECT_EQ(path, "");
}

TEST_F(SceneChangeTest, BundleSceneIsFoundByItsFullPathAndLoaded) {
    engine::testing::HttpTestServer server;
    ASSERT_TRUE(server.IsRunning());
    using Zorbel::AssetBundles::BundleManager;
    BundleManager::SetDownloadUrl(server.Url(""));
    // The same string feeds the digest in the manifest and the reply body, so the two match.
    const std::string four = bundle_test::LevelBundle("levelfour", {"scenes/Levels/Forest.scene.json"});
    server.Serve("/0/Android/Android", 200, bundle_test::Manifest({{"levelfour", four}}));
    server.Serve("/0/Android/levelfour", 200, four);
    BundleManager& manager = *BundleManager::Instance();
    ASSERT_TRUE(bundle_test::Await(world, manager.LoadManifestAsync()));
    ASSERT_TRUE(bundle_test::Await(world, manager.LoadAssetBundleAsync("levelfour")));

    std::string path;
    // Forest is not in the build list, so the answer comes from the loaded bundle, and as a full
    // path instead of a bare name.
    EXPECT_TRUE(SceneUtils::GetScenePath("Forest", path));
    EXPECT_EQ(path, "scenes/Levels/Forest.scene.json");

    SceneChanger& changer = Make<SceneChanger>();
    Screen()->ShowLoadingScreen();
    changer.loadLevel("Forest");
    world.StepFrames(3);
    EXPECT_EQ(loaded, std::vector<std::string>{"Forest"});
    EXPECT_EQ(scenes.GetActiveScene().Path(), "scenes/Levels/Forest.scene.json");
    // The server is a local and is destroyed before TearDown runs, so the workers are waited for
    // here, while it still exists.
    bundle_test::WaitForNetworkWorkers();
}

TEST_F(SceneChangeTest, DelayedLoadWaitsItsDelayInRealTimeWhilePaused) {
    // Scaled time stands still from here on, so a delay counted in scaled time would never end.
    world.GetClock().timeScale = 0.0f;
    LoadSceneAfterDelay& delayed = Make<LoadSceneAfterDelay>();
    delayed.LoadingSceneName = "Menu";
    // Pins the default that the step lengths below are chosen for: 4.9 seconds stay short of 5,
    // and 0.2 more make 5.1.
    EXPECT_EQ(delayed.Delay, 5);
    world.StepSeconds(4.9f, 0.1f);
    EXPECT_FALSE(Screen()->IsShowing());
    world.StepSeconds(0.2f, 0.1f);
    EXPECT_TRUE(Screen()->IsShowing());
    world.StepFrames(5);
    EXPECT_TRUE(loaded.empty());  // waits for the entry animation
    RaiseCovered();
    world.StepFrames(3);
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"});
}

TEST_F(SceneChangeTest, DelayedLoadWithTheScreenShowingDoesNotWaitForTheAnimation) {
    LoadSceneAfterDelay& delayed = Make<LoadSceneAfterDelay>();
    delayed.LoadingSceneName = "Menu";
    // Set after Make has activated the component but before the first step. The change is done
    // after little more than 1.2 seconds, so the new value is used and not the default of 5.
    delayed.Delay = 1;
    Screen()->ShowLoadingScreen();
    world.StepSeconds(1.2f, 0.1f);
    world.StepFrames(3);
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"});
}

TEST_F(SceneChangeTest, ShowAndHideOnStart) {
    Make<Zorbel::Loading::ShowLoadingScreenOnStart>("show");
    world.Step();
    EXPECT_TRUE(Screen()->IsShowing());
    EXPECT_TRUE(AnimatorFlag());
    // This object has its own finder, which returns the same screen, so hiding acts on the one
    // shown above. Each component does its work in the first step after it is made.
    Make<Zorbel::Loading::HideLoadingScreenOnStart>("hide");
    world.Step();
    EXPECT_FALSE(Screen()->IsShowing());
    EXPECT_FALSE(AnimatorFlag());
}

}  // namespace
