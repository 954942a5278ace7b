/*
 * Gives each start-up test a fresh world with known preferences, permissions and scenes. The
 * members are built first, then SetUp registers the types, clears state shared by the whole
 * process and attaches the load listener, all before the test body creates an object. Tests set
 * permissions and movies through the helpers, step the world and read the results from the load
 * list.
 */
#pragma once
// A test world for the start-up scenes: the engine, core and publisher types registered, three
// small scenes to route to, the permission plug-in answering from the test, and a log of every scene
// load.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/permissions/permission_manager.h"
#include "core/permissions/permitto.h"
#include "core/register_core_types.h"
#include "engine/content/content.h"
#include "engine/content/scene_manager.h"
#include "engine/core/clock.h"
#include "engine/io/preferences.h"
#include "engine/plugins/java/permission_plugin.h"
#include "engine/plugins/movie_player.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "publisher/register_publisher_types.h"

namespace startup_test {

inline const std::string kCamera = "android.permission.CAMERA";
inline const std::string kStorage = "android.permission.WRITE_EXTERNAL_STORAGE";

class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterCoreTypes(engine::TypeRegistry::Global());
        RegisterPublisherTypes(engine::TypeRegistry::Global());
        engine::Preferences::ResetForTests();
        Nimbo::Tools::Permitto::ResetForTests();
        Zorbel::Permissions::PermissionManager::ResetForTests();

        engine::ProjectSettings settings;
        // Scenes are listed by path, but the tests name them and find them in the load list by the
        // short name, such as Next.
        settings.scenes = {"scenes/Privacy.scene.json", "scenes/Permissions.scene.json",
                           "scenes/Next.scene.json"};
        content.SetSettings(settings);
        for (const char* name : {"Privacy", "Permissions", "Next"}) {
            // The name is spliced into the JSON text, so Next gives a scene with one object called
            // NextRoot.
            content.AddFile(std::string("scenes/") + name + ".scene.json",
                            std::string(R"({"objects": [{"id": 1, "name": ")") + name + R"(Root"}]})");
        }
        // Appends each load in order, which lets a test compare the whole list and so notice a
        // duplicate load too.
        scenes.sceneLoaded.AddListener(std::function<void(engine::Scene, engine::LoadSceneMode)>(
            [this](engine::Scene s, engine::LoadSceneMode) { loaded.push_back(s.Name()); }));

        // The movies live in a streaming folder of the test's own.
        streaming = world.DataFolder() / "streaming";
        // An output stream does not create missing folders, so without this AddMovie would write
        // nothing.
        std::filesystem::create_directories(streaming);
        engine::MoviePlayer::Get(world).Settings().streamingAssetsFolder = streaming.string();
    }
    void TearDown() override {
        Nimbo::Tools::Permitto::ResetForTests();
        Zorbel::Permissions::PermissionManager::ResetForTests();
    }

    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next step.
    void AddMovie(const std::string& name) { std::ofstream(streaming / name) << "movie"; }
    void SetPermissions(bool camera, bool photos) {
        plugin.SetGranted(kCamera, camera);
        plugin.SetGranted(kStorage, photos);
    }
    std::string ActiveScene() const { return scenes.GetActiveScene().Name(); }
    static float Now() { return engine::Time::time(); }

    // Has to stay the first member: the references below are initialised from it, in order of
    // declaration.
    engine::testing::TestWorld world;
    engine::Content& content = engine::Content::Get(world);
    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    engine::PermissionPluginSimulation& plugin = engine::PermissionPluginSimulation::Get(world);
    std::filesystem::path streaming;
    std::vector<std::string> loaded;
};

}  // namespace startup_test
