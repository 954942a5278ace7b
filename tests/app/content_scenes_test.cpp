// Every scene of the project's build list loads from the content, with every layer's types, and
// runs its first frames without an error line.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "core/bundles/bundle_manager.h"
#include "core/globals.h"
#include "core/permissions/permission_manager.h"
#include "core/permissions/permitto.h"
#include "engine/content/content.h"
#include "engine/content/project_settings.h"
#include "engine/content/scene_manager.h"
#include "engine/io/preferences.h"
#include "engine/reflect/type_registry.h"
#include "engine/testing/test_world.h"

namespace {

const std::filesystem::path kContent = ZORBEL_CONTENT_DIR;

// The build list as project.json spells it, so a scene added there is a case here.
std::vector<std::string> BuildList() {
    std::ifstream file(kContent / "project.json");
    const nlohmann::json project = nlohmann::json::parse(file, nullptr, false);
    std::vector<std::string> scenes;
    if (project.is_object() && project.contains("scenes") && project["scenes"].is_array())
        for (const auto& scene : project["scenes"])
            if (scene.is_string()) scenes.push_back(scene.get<std::string>());
    return scenes;
}

void ResetGameStatics() {
    Globals::ResetForTests();
    Zorbel::AssetBundles::BundleManager::ResetForTests();
    Zorbel::Permissions::PermissionManager::ResetForTests();
    Nimbo::Tools::Permitto::ResetForTests();
    engine::Preferences::ResetForTests();
}

class BuildListSceneTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        ResetGameStatics();
        app::RegisterAllTypes(engine::TypeRegistry::Global());
        ASSERT_TRUE(app::OpenContent(world, kContent));
        // Served as the app serves them, so the publisher's documents and bundles are there.
        ASSERT_TRUE(app::ConnectContentServer(world, kContent, "", server));
    }
    void TearDown() override { ResetGameStatics(); }

    engine::testing::TestWorld world;
    std::unique_ptr<engine::FileServer> server;
};

TEST_P(BuildListSceneTest, LoadsAndRunsItsFirstFramesWithoutAnErrorLine) {
    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    const engine::SceneOperation load = scenes.LoadSceneAsync(GetParam());
    // Long enough for the loopback documents to arrive.
    for (int frame = 0; frame < 30; ++frame) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(load.IsDone());
    ASSERT_TRUE(load.GetScene().IsValid()) << GetParam();
    EXPECT_EQ(load.GetScene().Path(), GetParam());
    for (const engine::LogEntry& entry : world.Logs().Entries())
        EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.text;
}

std::string SceneName(const ::testing::TestParamInfo<std::string>& info) {
    return engine::SceneNameFromPath(info.param);
}

INSTANTIATE_TEST_SUITE_P(ProjectContent, BuildListSceneTest, ::testing::ValuesIn(BuildList()), SceneName);

}  // namespace
