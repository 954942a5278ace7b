/*
 * Runs the bundle manager against a loopback HTTP server that hands out a manifest and level
 * bundles. The fixture points the manager at the server and publishes a manifest with the digests
 * of two level bundles; most tests load that manifest first and then ask for bundles by name. A
 * request only tells when it is finished, not whether it succeeded, so the tests step the world
 * until it completes and then ask the manager what it holds. The manager is one shared instance
 * and is reset around each test.
 */
#include "core/bundles/bundle_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bundles/bundle_cache.h"
#include "engine/device/device.h"
#include "engine/scene/scene_object.h"
#include "tests/core/bundles/level_bundle_server.h"

namespace {

using Zorbel::AssetBundles::BundleManager;
using Zorbel::AssetBundles::Utility;

// Forest2 comes first on purpose: a lookup that matched by prefix would return it for "Forest",
// and ScenePathMatchesTheExactFileName would catch that.
const std::vector<std::string> kLevelTwoScenes = {"scenes/Levels/Forest2.scene.json",
                                                  "scenes/Levels/Forest.scene.json"};

class BundleManagerTest : public ::testing::Test {
  protected:
    // Only the manifest is served here. Each test serves the level bundles it needs, from the same
    // strings the digests were computed from, so body and digest agree.
    void SetUp() override {
        ASSERT_TRUE(server.IsRunning());
        BundleManager::ResetForTests();
        BundleManager::SetDownloadUrl(server.Url(""));
        levelTwo = bundle_test::LevelBundle("leveltwo", kLevelTwoScenes);
        levelThree = bundle_test::LevelBundle("levelthree", {"scenes/Levels/Cave.scene.json"});
        server.Serve("/0/Android/Android", 200,
                     bundle_test::Manifest({{"leveltwo", levelTwo}, {"levelthree", levelThree}}));
    }
    // The wait gives up after two seconds, so a stuck worker delays the run but cannot hang it.
    void TearDown() override {
        BundleManager::ResetForTests();
        bundle_test::WaitForNetworkWorkers();
    }

    // Uses EXPECT because the fatal ASSERT macros need a function returning void. After a failure
    // the caller therefore still gets the manager and runs on.
    BundleManager& LoadManifest() {
        BundleManager& manager = *BundleManager::Instance();
        EXPECT_TRUE(bundle_test::Await(world, manager.LoadManifestAsync()));
        EXPECT_TRUE(manager.IsManifestLoaded());
        return manager;
    }

    engine::testing::HttpTestServer server;
    engine::testing::TestWorld world;
    std::string levelTwo;
    std::string levelThree;
};

TEST_F(BundleManagerTest, InstanceIsOnePersistentObject) {
    BundleManager* manager = BundleManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(BundleManager::Instance(), manager);
    EXPECT_EQ(manager->GetSceneObject().Name(), "Bundle Manager (Singleton)");
    EXPECT_EQ(manager->GetSceneObject().SceneId(), engine::World::kPersistentScene);
}

TEST_F(BundleManagerTest, AddressesCarryVersionPlatformAndName) {
    // The base has no trailing slash; the manager adds the separators. After it come 0 for the
    // version, Android for the platform and then the bundle name.
    BundleManager::SetDownloadUrl("https://content.example");
    EXPECT_EQ(BundleManager::Instance()->GetAssetURL("leveltwo"),
              "https://content.example/0/Android/leveltwo");
    EXPECT_EQ(Utility::GetPlatformForAssetBundles(engine::RuntimePlatform::Android), "Android");
    EXPECT_EQ(Utility::GetPlatformForAssetBundles(engine::RuntimePlatform::IPhonePlayer), "iOS");
    EXPECT_EQ(Utility::GetPlatformForAssetBundles(engine::RuntimePlatform::LinuxPlayer), "");
}

// A platform without a bundle name keeps its empty segment, hence the two slashes in a row after
// the 0.
TEST_F(BundleManagerTest, ManagerOnAnotherPlatformLeavesThePlatformSegmentEmpty) {
    engine::Device::Get(world).application.platform = engine::RuntimePlatform::LinuxPlayer;
    BundleManager::SetDownloadUrl("https://content.example");
    EXPECT_EQ(BundleManager::Instance()->GetAssetURL("leveltwo"), "https://content.example/0//leveltwo");
}

struct DownloadCase {
    const char* name;
    int status;          // 0: no reply set (404); -1: the connection is refused
    const char* bundle;  // the bundle asked for
    // Expected answer for both the loaded and the cached check once the request has completed.
    bool held;
};

class BundleDownloadTest : public BundleManagerTest, public ::testing::WithParamInterface<DownloadCase> {};

// The request has to complete in each case, delivered or not. The bundle must then be both loaded
// and cached, or neither, so a failed download leaves no cache entry behind.
TEST_P(BundleDownloadTest, BundleIsHeldOnlyWhenDelivered) {
    const DownloadCase& c = GetParam();
    BundleManager& manager = LoadManifest();
    const std::string path = std::string("/0/Android/") + c.bundle;
    // For "levelfive" this is a well-formed bundle without scenes, served with status 200, so its
    // absence from the manifest is the one thing that can keep it out.
    const std::string body =
        c.bundle == std::string("leveltwo") ? levelTwo : bundle_test::LevelBundle(c.bundle, {});
    if (c.status > 0) server.Serve(path, c.status, body);
    // Switched only after the manifest has arrived, so the refusal hits the bundle download and
    // not the manifest.
    if (c.status < 0) BundleManager::SetDownloadUrl(server.RefusedUrl(""));

    EXPECT_TRUE(bundle_test::Await(world, manager.LoadAssetBundleAsync(c.bundle)));
    EXPECT_EQ(manager.IsAssetBundleLoaded(c.bundle), c.held);
    EXPECT_EQ(manager.IsAssetBundleCached(c.bundle), c.held);
}

INSTANTIATE_TEST_SUITE_P(Statuses, BundleDownloadTest,
                         ::testing::Values(DownloadCase{"Ok", 200, "leveltwo", true},
                                           DownloadCase{"BadRequest", 400, "leveltwo", false},
                                           DownloadCase{"NotFound", 0, "leveltwo", false},
                                           DownloadCase{"Refused", -1, "leveltwo", false},
                                           DownloadCase{"NotInTheManifest", 200, "levelfive", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(BundleManagerTest, UnlistedBundleIsWarnedAbout) {
    BundleManager& manager = LoadManifest();
    EXPECT_TRUE(bundle_test::Await(world, manager.LoadAssetBundleAsync("levelfive")));
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "levelfive"));
    EXPECT_FALSE(manager.IsAssetBundleLoaded("levelfive"));
}

TEST_F(BundleManagerTest, WithoutAManifestNoLevelBundleIsHeld) {
    // The bundle itself is available, so the missing manifest is what stops it. The request still
    // completes instead of waiting for a manifest.
    server.Serve("/0/Android/leveltwo", 200, levelTwo);
    BundleManager& manager = *BundleManager::Instance();
    EXPECT_TRUE(bundle_test::Await(world, manager.LoadAssetBundleAsync("leveltwo")));
    EXPECT_FALSE(manager.IsAssetBundleLoaded("leveltwo"));
}

TEST_F(BundleManagerTest, FailedManifestDownloadLeavesTheManifestAbsent) {
    // Replaces the good manifest reply set up by the fixture.
    server.Serve("/0/Android/Android", 404, "");
    BundleManager& manager = *BundleManager::Instance();
    EXPECT_TRUE(bundle_test::Await(world, manager.LoadManifestAsync()));
    EXPECT_FALSE(manager.IsManifestLoaded());
    // The manifest bundle is itself named after the platform; a failed download must not leave it
    // listed as a loaded bundle.
    EXPECT_FALSE(manager.IsAssetBundleLoaded("Android"));
}

TEST_F(BundleManagerTest, RepeatedLoadsOfHeldBundlesCompleteAtOnce) {
    server.Serve("/0/Android/leveltwo", 200, levelTwo);
    BundleManager& manager = LoadManifest();
    // No frame is stepped between the call and the check: a request for something already held is
    // finished when it is returned.
    EXPECT_FALSE(manager.LoadManifestAsync().keepWaiting());
    ASSERT_TRUE(bundle_test::Await(world, manager.LoadAssetBundleAsync("leveltwo")));
    ASSERT_TRUE(manager.IsAssetBundleLoaded("leveltwo"));
    EXPECT_FALSE(manager.LoadAssetBundleAsync("leveltwo").keepWaiting());
    EXPECT_TRUE(manager.IsAssetBundleLoaded("leveltwo"));
    // A single request over both loads shows that the second one never reached the server.
    EXPECT_EQ(server.RequestCount("/0/Android/leveltwo"), 1u);
}

TEST_F(BundleManagerTest, LoadAllAssetsCompletesAtOnceForABundleNotHeld) {
    BundleManager& manager = *BundleManager::Instance();
    // With nothing to load the request comes back finished, so a caller waiting on it does not get
    // stuck.
    EXPECT_FALSE(manager.LoadAllAssetsInBundleAsync("leveltwo").keepWaiting());

    server.Serve("/0/Android/leveltwo", 200, levelTwo);
    LoadManifest();
    ASSERT_TRUE(bundle_test::Await(world, manager.LoadAssetBundleAsync("leveltwo")));
    BundleManager::LoadRequest all = manager.LoadAllAssetsInBundleAsync("leveltwo");
    // For a held bundle the work takes at least one frame, unlike the finished request above.
    EXPECT_TRUE(all.keepWaiting());
    EXPECT_TRUE(bundle_test::Await(world, all));
}

TEST_F(BundleManagerTest, ScenePathMatchesTheExactFileName) {
    server.Serve("/0/Android/leveltwo", 200, levelTwo);
    BundleManager& manager = LoadManifest();
    // Filled beforehand to show that a failed lookup clears the output rather than leaving the old
    // value in it.
    std::string path = "stale";
    EXPECT_FALSE(manager.GetScenePathInAssetBundle("leveltwo", "Forest", path));  // not held yet
    EXPECT_EQ(path, "");
    ASSERT_TRUE(bundle_test::Await(world, manager.LoadAssetBundleAsync("leveltwo")));

    EXPECT_TRUE(manager.GetScenePathInAssetBundle("leveltwo", "Forest", path));
    EXPECT_EQ(path, "scenes/Levels/Forest.scene.json");
    EXPECT_TRUE(manager.GetScenePathInAssetBundle("leveltwo", "Forest2", path));
    EXPECT_EQ(path, "scenes/Levels/Forest2.scene.json");
    // In turn: wrong case, a mere prefix, a partial path, and a scene that belongs to the other
    // bundle.
    for (const char* other : {"forest", "Fores", "Levels/Forest", "Cave"}) {
        EXPECT_FALSE(manager.GetScenePathInAssetBundle("leveltwo", other, path)) << other;
        EXPECT_EQ(path, "") << other;
    }
}

TEST_F(BundleManagerTest, UnloadForgetsTheBundleAndItsScenes) {
    server.Serve("/0/Android/leveltwo", 200, levelTwo);
    BundleManager& manager = LoadManifest();
    manager.UnloadAssetBundle("levelthree");  // never loaded: nothing changes
    ASSERT_TRUE(bundle_test::Await(world, manager.LoadAssetBundleAsync("leveltwo")));

    manager.UnloadAssetBundle("leveltwo");
    EXPECT_FALSE(manager.IsAssetBundleLoaded("leveltwo"));
    std::string path;
    EXPECT_FALSE(manager.GetScenePathInAssetBundle("leveltwo", "Forest", path));
    // The engine's own record must go as well, not just the manager's.
    EXPECT_EQ(engine::BundleCache::Get(world).FindLoaded("leveltwo"), nullptr);
    // The manifest outlives the unload, which is why the bundle can be loaded again below without
    // fetching the manifest first.
    EXPECT_TRUE(manager.IsManifestLoaded());

    // Loaded again from the cache, without the network.
    ASSERT_TRUE(bundle_test::Await(world, manager.LoadAssetBundleAsync("leveltwo")));
    EXPECT_TRUE(manager.IsAssetBundleLoaded("leveltwo"));
    EXPECT_EQ(server.RequestCount("/0/Android/leveltwo"), 1u);
}

TEST_F(BundleManagerTest, RequestCompletesWhenTheManagerGoesMidDownload) {
    // The server never answers this path, so the request can finish only because the manager is
    // destroyed.
    server.Hang("/0/Android/leveltwo");
    BundleManager& manager = LoadManifest();
    // The test keeps its own request object, which must remain usable after the manager that made
    // it is gone.
    BundleManager::LoadRequest request = manager.LoadAssetBundleAsync("leveltwo");
    world.Step();
    EXPECT_TRUE(request.keepWaiting());
    world.Destroy(&manager.GetSceneObject());
    world.StepFrames(2);
    EXPECT_FALSE(request.keepWaiting());
    // Stopped before TearDown waits for the network workers, as one may still be held by the
    // hanging reply.
    server.Stop();
}

}  // namespace
