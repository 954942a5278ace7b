// Chapters two to five ship as level bundles in content/bundles: the game's bundle manager
// downloads the manifest and each bundle from the app's in-process content server, and each
// bundle's level scene loads.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/runner.h"
#include "core/bundles/bundle_manager.h"
#include "core/globals.h"
#include "engine/content/scene_manager.h"
#include "engine/reflect/type_registry.h"
#include "engine/testing/test_world.h"

namespace {

using Zorbel::AssetBundles::BundleManager;

const std::filesystem::path kContent = ZORBEL_CONTENT_DIR;

class ContentBundlesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        BundleManager::ResetForTests();
        app::RegisterAllTypes(engine::TypeRegistry::Global());
        ASSERT_TRUE(app::OpenContent(world, kContent));
        ASSERT_TRUE(app::ConnectContentServer(world, kContent, "", server));
    }
    void TearDown() override {
        Globals::ResetForTests();
        BundleManager::ResetForTests();
    }
    bool Await(BundleManager::LoadRequest request) {
        // Bounded by wall time, so that a loaded machine does not fail the test.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (request.keepWaiting() && std::chrono::steady_clock::now() < giveUp) {
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !request.keepWaiting();
    }

    engine::testing::TestWorld world;
    std::unique_ptr<engine::FileServer> server;
};

TEST_F(ContentBundlesTest, EveryChapterBundleDownloadsWithItsDigestAndItsLevelSceneLoads) {
    BundleManager& manager = *BundleManager::Instance();
    ASSERT_TRUE(Await(manager.LoadManifestAsync()));
    ASSERT_TRUE(manager.IsManifestLoaded()) << "the manifest 0/Android/Android did not load";
    int chapter = 2;
    for (std::string_view name : BundleManager::AssetBundleNames) {
        SCOPED_TRACE(std::string(name));
        const std::string bundle(name);
        ASSERT_TRUE(Await(manager.LoadAssetBundleAsync(bundle)));
        // A document that does not match the manifest's digest is refused, so this also checks
        // that the manifest was updated with the bundle.
        ASSERT_TRUE(manager.IsAssetBundleLoaded(bundle));
        std::string scenePath;
        const std::string sceneName = "Chapter" + std::to_string(chapter) + "Main";
        ASSERT_TRUE(manager.GetScenePathInAssetBundle(bundle, sceneName, scenePath));
        engine::SceneManager::Get(world).LoadScene(scenePath);
        world.StepFrames(3);
        EXPECT_EQ(engine::SceneManager::Get(world).GetActiveScene().Name(), sceneName);
        ++chapter;
    }
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
    for (const std::string& served : server->Served()) EXPECT_EQ(served.rfind("/bundles/0/Android/", 0), 0u);
}

}  // namespace
