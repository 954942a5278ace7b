// Where the game's downloads go: the app's own loopback server by default, another server when one
// is given, and the content's own publisher host when it names one.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/runner.h"
#include "core/bundles/bundle_manager.h"
#include "engine/testing/test_world.h"
#include "publisher/publisher_settings.h"

namespace {

using Zorbel::AssetBundles::BundleManager;

const std::filesystem::path kContent = ZORBEL_CONTENT_DIR;

class ContentServerTest : public ::testing::Test {
  protected:
    // The download address is read through a static call and does not belong to the test's world,
    // so it is reset on both sides of each test.
    void SetUp() override { BundleManager::ResetForTests(); }
    void TearDown() override { BundleManager::ResetForTests(); }

    engine::testing::TestWorld world;
    // Filled only when the in-process server is started; it stays null when an address is given.
    std::unique_ptr<engine::FileServer> server;
};

TEST_F(ContentServerTest, ByDefaultServesTheContentInProcessAndPointsTheGameAtIt) {
    ASSERT_TRUE(app::ConnectContentServer(world, kContent, "", server));
    ASSERT_NE(server, nullptr);
    EXPECT_TRUE(server->IsRunning());
    EXPECT_EQ(BundleManager::DOWNLOAD_URL(), server->Url("/bundles"));
    EXPECT_EQ(PublisherSettings::Of(world).webHost, server->Url("/web/"));
}

TEST_F(ContentServerTest, AGivenServerReplacesTheInProcessOne) {
    // The given address ends in a slash, and the joined results hold just one: "game/" gives
    // "game/bundles" and "game/web/".
    ASSERT_TRUE(app::ConnectContentServer(world, kContent, "https://content.example/game/", server));
    EXPECT_EQ(server, nullptr);
    EXPECT_EQ(BundleManager::DOWNLOAD_URL(), "https://content.example/game/bundles");
    EXPECT_EQ(PublisherSettings::Of(world).webHost, "https://content.example/game/web/");
}

TEST_F(ContentServerTest, APublisherHostNamedByTheContentIsKept) {
    PublisherSettings settings;
    settings.webHost = "https://publisher.example/";
    // Must be set before connecting, because connecting fills in the web host when the content
    // names none.
    PublisherSettings::Set(world, settings);
    ASSERT_TRUE(app::ConnectContentServer(world, kContent, "", server));
    EXPECT_EQ(PublisherSettings::Of(world).webHost, "https://publisher.example/");
    // Only the web host is kept: bundles still come from the in-process server.
    EXPECT_EQ(BundleManager::DOWNLOAD_URL(), server->Url("/bundles"));
}

}  // namespace
