/*
 * Runs a file server on a real port and asks it for raw paths, to check that it hands out only
 * regular files below its folder and the texts registered with it. The fixture puts a secret file
 * beside the served folder and links to it from inside, so path tricks and symlinks both have
 * something to leak. Registration comes before the start, and each test then works through Get.
 */
#include "engine/net/file_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/files.h"
#include "engine/net/httplib_config.h"
#include "engine/testing/test_world.h"

namespace {

TEST(FileServerPathTest, OnlyPlainSegmentsMapToFiles) {
    struct Case {
        const char* path;
        bool servable;
    };
    // Empty segments are refused wherever they occur: at the start, in the middle and at the end.
    // A percent sign is refused as it stands, so an encoded dot gets no chance to be decoded
    // later.
    const std::vector<Case> cases = {
        {"leveltwo", true},     {"0/iOS/leveltwo", true}, {"a-b_c.d", true}, {"", false},    {"..", false},
        {"0/../secret", false}, {"./x", false},           {"a//b", false},   {"a/", false},  {"/a", false},
        {"a%2e", false},        {"a\\b", false},          {"a b", false},    {"a?b", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::IsServablePath(c.path), c.servable) << c.path;
}

class FileServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = engine::Files::PersistentDataPath() / "served";
        std::filesystem::create_directories(folder / "0" / "iOS");
        std::ofstream(folder / "0" / "iOS" / "leveltwo", std::ios::binary) << "bundle bytes";
        std::ofstream(engine::Files::PersistentDataPath() / "secret.txt") << "not for the network";
        // One link points at the file and the next at its folder, covering a link as last segment
        // and as a step on the way. Creating a link throws if the name exists, so the data path
        // must hold no leftovers.
        std::filesystem::create_symlink(engine::Files::PersistentDataPath() / "secret.txt", folder / "link");
        std::filesystem::create_directory_symlink(engine::Files::PersistentDataPath(), folder / "up");
        server.ServeFolder("/bundles/", folder);
        server.ServeText("/feed.xml", "<missions/>");
        // A failed assertion here makes the framework skip the test body.
        ASSERT_TRUE(server.Start());
    }
    // The raw answer to a request target, sent as it stands (no normalising of the path).
    std::pair<int, std::string> Get(const std::string& target) {
        httplib::Client client(server.Url(""));
        const httplib::Result result = client.Get(target);
        // No answer at all is reported as status 0, which no HTTP answer uses.
        if (!result) return {0, ""};
        return {result->status, result->body};
    }
    // Members are destroyed in reverse order, so the server goes before the world.
    engine::testing::TestWorld world;
    std::filesystem::path folder;
    engine::FileServer server;
};

TEST_F(FileServerTest, AnswersFilesOfTheFolderAndTextsByPath) {
    EXPECT_EQ(Get("/bundles/0/iOS/leveltwo"), (std::pair<int, std::string>{200, "bundle bytes"}));
    EXPECT_EQ(Get("/feed.xml"), (std::pair<int, std::string>{200, "<missions/>"}));
    // The list keeps the order of the requests and holds the full path, prefix included.
    EXPECT_EQ(server.Served(), (std::vector<std::string>{"/bundles/0/iOS/leveltwo", "/feed.xml"}));
}

TEST_F(FileServerTest, RefusesPathsOutsideTheFolderFoldersLinksAndUnknownPaths) {
    for (const char* target : {"/bundles/../secret.txt", "/bundles/0/../../secret.txt", "/bundles/link",
                               "/bundles/up/secret.txt", "/bundles/0", "/bundles/0/iOS/missing", "/bundles",
                               "/other/leveltwo", "/bundles%2f..%2fsecret.txt"}) {
        const auto [status, body] = Get(target);
        EXPECT_EQ(status, 404) << target;
        // The body is checked as well, since a 404 could still carry the file's content.
        EXPECT_EQ(body.find("not for the network"), std::string::npos) << target;
    }
    EXPECT_TRUE(server.Served().empty());
}

TEST_F(FileServerTest, StopsAndRefusesConnectionsAfterwards) {
    server.Stop();
    EXPECT_FALSE(server.IsRunning());
    EXPECT_EQ(Get("/feed.xml").first, 0);
}

}  // namespace
