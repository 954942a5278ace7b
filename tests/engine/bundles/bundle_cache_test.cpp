/*
 * Runs the bundle cache against a local HTTP server and follows a bundle from download through
 * digest check and caching to loading, use and unloading. Each test serves a JSON document, asks
 * for it with a SHA-256 digest and steps the world until the handle is done, since results are
 * delivered during frames. The tests then look at the three places a loaded bundle shows up: the
 * cache's own list, the scenes SceneManager can load and the files Content holds. Refused bundles
 * must leave no trace in any of them. Other cases cover manifests, name clashes, awaiting from
 * routines and dropped handles.
 */
#include "engine/bundles/bundle_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/bundles/sha256.h"
#include "engine/content/content.h"
#include "engine/content/scene_manager.h"
#include "engine/io/files.h"
#include "engine/net/http.h"
#include "engine/routine/routine.h"
#include "engine/testing/http_test_server.h"
#include "engine/testing/test_world.h"
#include "tests/engine/content/content_test_types.h"

namespace engine {
namespace {

using content_test::Door;
using content_test::Level;
using testing::HttpTestServer;
using testing::TestWorld;
using SteadyClock = std::chrono::steady_clock;

const std::string kForestScene = "scenes/Levels/Forest.scene.json";
const std::string kCaveScene = "scenes/Levels/Cave.scene.json";
const std::string kForestAssetFile = "assets/Levels/Forest.asset.json";

// A level bundle: two scenes (not in alphabetical order), a template and a data asset that the
// first scene refers to.
// clang-format off
std::string levelBundle(const std::string& name, const std::string& title = "Forest") {
    // `title` goes into the data asset only, so two documents with different titles are equally
    // valid bundles with the same scenes and names but different digests. The digest tests rely on
    // that.
    return R"({"name": ")" + name + R"(", "scenes": [
        {"path": ")" + kForestScene + R"(", "scene": {"objects": [{"id": 1, "name": "ForestRoot",
            "components": [{"id": 2, "type": "Tests.Door",
                            "fields": {"m_label": "forest", "m_level": {"asset": "Levels/Forest"}}}]}]}},
        {"path": ")" + kCaveScene + R"(", "scene": {"objects": [{"id": 1, "name": "CaveRoot"}]}}],
      "templates": {"Enemies/Clown": {"objects": [{"id": 1, "name": "Clown"}]}},
      "assets": {"Levels/Forest": {"type": "Tests.Level", "guid": "forest-guid",
                                   "fields": {"m_title": ")" + title + R"("}}}})";
}
// clang-format on

// Downloads a bundle and loads one of its assets from a routine, as game code does.
class BundleAwaiter : public Component {
  public:
    std::string url;
    std::string sha256;
    std::string title;
    bool finished = false;

    // The handles are locals of the coroutine and so live across each co_await. The three input
    // fields are read when the body runs, so set them before starting the routine.
    Routine Run() {
        BundleDownload download = BundleCache::Get(GetWorld()).Download(url, 0, sha256, 5.0f);
        co_await download;
        // A failed download gives a null bundle. The routine then skips the asset and still sets
        // `finished`, so a waiting test ends and sees an empty title instead of hanging.
        if (AssetBundle* bundle = download.Bundle()) {
            AssetBundleRequest request = bundle->LoadAssetAsync("Levels/Forest");
            co_await request;
            if (Level* level = request.AssetAs<Level>()) title = level->m_title;
        }
        finished = true;
    }
};

class BundleCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // ASSERT in SetUp skips the test body when the server could not start, instead of letting
        // each download run into its time-out.
        ASSERT_TRUE(server.IsRunning());
        content_test::RegisterContentTestTypes();
    }
    void TearDown() override {
        // Waits for HTTP workers to finish while the server and the world still exist, as members
        // are destroyed only after TearDown. The limit of 2 s keeps a stuck worker from blocking
        // the whole run.
        const auto start = SteadyClock::now();
        while (HttpService::RunningWorkers() > 0 && SteadyClock::now() - start < std::chrono::seconds(2))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    // Steps frames (sleeping a little between them) until `done` holds or `limit` seconds passed.
    bool stepUntil(const std::function<bool()>& done, double limit = 10.0) {
        const auto start = SteadyClock::now();
        // The condition is tested before the first step, so nothing is stepped if it already
        // holds. The limit is wall-clock time, because the server answers in real time, whatever
        // the world's clock says.
        while (!done()) {
            if (std::chrono::duration<double>(SteadyClock::now() - start).count() > limit) return false;
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Serves `text` at `path` and gives its digest.
    std::string serve(const std::string& path, const std::string& text, int status = 200) {
        server.Serve(path, status, text);
        // The digest belongs to the text as served, so a test can pass it on as the expected one
        // or put different text at the path afterwards.
        return Sha256Hex(text);
    }

    BundleDownload download(const std::string& url, const std::string& sha256, float timeout = 5.0f) {
        // Asks for version 0 each time. A handle is never done on return, even when the document
        // is in the cache; the result arrives in a later frame. If it does not arrive within the
        // limit, the test is marked failed and the unfinished handle is returned.
        BundleDownload d = cache.Download(url, 0, sha256, timeout);
        EXPECT_FALSE(d.IsDone());
        EXPECT_TRUE(stepUntil([&] { return d.IsDone(); }));
        return d;
    }

    HttpTestServer server;
    // The three references below are looked up in `world`, so it has to be declared before them.
    TestWorld world;
    BundleCache& cache = BundleCache::Get(world);
    SceneManager& scenes = SceneManager::Get(world);
    Content& content = Content::Get(world);
};

TEST_F(BundleCacheTest, FirstLoadDownloadsAndTheSecondComesFromTheCache) {
    const std::string url = server.Url("/0/Android/leveltwo");
    const std::string sha = serve("/0/Android/leveltwo", levelBundle("leveltwo"));
    EXPECT_FALSE(cache.IsCached(url, 0));

    BundleDownload first = download(url, sha);
    ASSERT_NE(first.Bundle(), nullptr) << first.Error();
    EXPECT_FALSE(first.FromCache());
    EXPECT_EQ(first.StatusCode(), 200);
    EXPECT_TRUE(first.Error().empty());
    EXPECT_EQ(first.Bundle()->Name(), "leveltwo");
    EXPECT_EQ(first.Bundle()->Sha256(), sha);
    // Paths come in the order of the document, Forest before Cave, and are not sorted.
    EXPECT_EQ(first.Bundle()->GetAllScenePaths(), (std::vector<std::string>{kForestScene, kCaveScene}));
    EXPECT_EQ(server.RequestCount("/0/Android/leveltwo"), 1u);

    // Cached under a file named by a digest, inside the cache folder, for this version only.
    EXPECT_TRUE(cache.IsCached(url, 0));
    EXPECT_FALSE(cache.IsCached(url, 1));
    const std::filesystem::path file = BundleCache::CacheFile(url, 0);
    EXPECT_EQ(file.parent_path(), world.DataFolder() / "bundles");
    // The bundle's name, which is also the last part of the URL, must not show up in the file
    // name.
    EXPECT_EQ(file.filename().string().find("leveltwo"), std::string::npos);

    // Unloaded first because a bundle whose name is already loaded is refused. Unloading leaves
    // the cached file in place, which the second download relies on.
    first.Bundle()->Unload(true);
    EXPECT_EQ(first.Bundle(), nullptr);
    BundleDownload second = download(url, sha);
    ASSERT_NE(second.Bundle(), nullptr) << second.Error();
    EXPECT_TRUE(second.FromCache());
    // Status 0 marks an answer that involved no HTTP request; the server's count below stays at 1
    // as well.
    EXPECT_EQ(second.StatusCode(), 0);
    EXPECT_EQ(second.Bundle()->GetAllScenePaths(), (std::vector<std::string>{kForestScene, kCaveScene}));
    EXPECT_EQ(server.RequestCount("/0/Android/leveltwo"), 1u);
}

TEST_F(BundleCacheTest, TamperedBundleIsRefusedNeverCachedAndLoadsNothing) {
    const std::string url = server.Url("/leveltwo");
    // The digest of the good document, while the server hands out one with another title. Both are
    // well-formed bundles, so only the digest tells them apart.
    const std::string sha = Sha256Hex(levelBundle("leveltwo"));
    serve("/leveltwo", levelBundle("leveltwo", "Forest, but changed on the way"));

    BundleDownload d = download(url, sha);
    EXPECT_EQ(d.Bundle(), nullptr);
    // The transfer itself went well, with status 200, so neither error flag is set. Callers have
    // to look at Bundle() or Error() to notice a digest mismatch.
    EXPECT_FALSE(d.IsNetworkError());
    EXPECT_FALSE(d.IsHttpError());
    EXPECT_EQ(d.StatusCode(), 200);
    EXPECT_NE(d.Error().find("does not match the expected " + sha), std::string::npos) << d.Error();
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, url));
    EXPECT_FALSE(cache.IsCached(url, 0));
    EXPECT_TRUE(cache.LoadedBundles().empty());
    // The scenes and files of a refused bundle must not be registered even in part.
    EXPECT_FALSE(scenes.CanLoad(kForestScene));
    EXPECT_FALSE(content.HasFile(kForestAssetFile));

    // The untouched bundle is taken once the server has it.
    serve("/leveltwo", levelBundle("leveltwo"));
    BundleDownload again = download(url, sha);
    // The refusal is not remembered: the same URL and digest work as soon as the right bytes
    // arrive.
    EXPECT_NE(again.Bundle(), nullptr) << again.Error();
}

TEST_F(BundleCacheTest, CachedFileIsCheckedAgainAndReplacedWhenDamagedOrStale) {
    const std::string url = server.Url("/leveltwo");
    const std::string sha = serve("/leveltwo", levelBundle("leveltwo"));
    BundleDownload first = download(url, sha);
    ASSERT_NE(first.Bundle(), nullptr) << first.Error();
    first.Bundle()->Unload(true);

    // Damaged on the disk: downloaded again, and the cache holds the good document again.
    std::string error;
    // Overwrites the cached file with a valid bundle of another title, so parsing would succeed
    // and only the digest shows the damage.
    ASSERT_TRUE(Files::WriteAllText(BundleCache::CacheFile(url, 0), levelBundle("leveltwo", "Bad"), error));
    BundleDownload repaired = download(url, sha);
    ASSERT_NE(repaired.Bundle(), nullptr) << repaired.Error();
    EXPECT_FALSE(repaired.FromCache());
    // One request for the first load and one for the repair.
    EXPECT_EQ(server.RequestCount("/leveltwo"), 2u);
    std::string cached;
    ASSERT_EQ(Files::ReadAllText(BundleCache::CacheFile(url, 0), cached), ReadResult::Ok);
    EXPECT_EQ(cached, levelBundle("leveltwo"));
    repaired.Bundle()->Unload(true);

    // A new digest from the manifest: the cached document is stale and the new one is fetched.
    const std::string newSha = serve("/leveltwo", levelBundle("leveltwo", "Forest v2"));
    // The URL and version are unchanged, so the old file is found in the cache, but its digest no
    // longer fits. This makes the third request.
    BundleDownload updated = download(url, newSha);
    ASSERT_NE(updated.Bundle(), nullptr) << updated.Error();
    EXPECT_FALSE(updated.FromCache());
    EXPECT_EQ(server.RequestCount("/leveltwo"), 3u);
    AssetBundleRequest request = updated.Bundle()->LoadAssetAsync("Levels/Forest");
    ASSERT_TRUE(stepUntil([&] { return request.IsDone(); }));
    ASSERT_NE(request.AssetAs<Level>(), nullptr);
    EXPECT_EQ(request.AssetAs<Level>()->m_title, "Forest v2");
}

TEST_F(BundleCacheTest, FailedAnswersDeliverNoBundleAndCacheNothing) {
    const std::string bundle = levelBundle("leveltwo");
    // This path accepts the request and gives no answer, so the short 0.3 s limit of its case
    // decides when it ends.
    server.Hang("/hang");
    struct Case {
        std::string name;
        std::string url;
        int status;  // served at the path (0: served above)
        std::string body;
        float timeout;
        bool networkError;
        bool httpError;
        int statusCode;
        std::string errorPart;
    };
    // Connection failures and time-outs set the network flag and leave the status at 0. Statuses
    // 404 and 500 set the HTTP flag. A 200 with an unusable body sets neither and is told by its
    // message alone. The "server error" case sends a good bundle, so the status alone must cause
    // the refusal.
    const std::vector<Case> cases = {
        {"not found", server.Url("/404"), 404, "Not here", 5.0f, false, true, 404, "HTTP 404"},
        {"server error", server.Url("/500"), 500, bundle, 5.0f, false, true, 500, "HTTP 500"},
        {"refused", server.RefusedUrl("/x"), 0, "", 5.0f, true, false, 0, ""},
        {"time-out", server.Url("/hang"), 0, "", 0.3f, true, false, 0, "timeout"},
        {"empty body", server.Url("/empty"), 200, "", 5.0f, false, false, 200, "not a bundle"},
        {"not json", server.Url("/html"), 200, "<html></html>", 5.0f, false, false, 200, "not a bundle"},
        {"over the size limit", server.Url("/big"), 200, std::string(BundleCache::kMaxBundleBytes + 1, ' '),
         5.0f, false, false, 200, "over the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cuts the path out of the full URL from its last slash, so ".../404" gives "/404". This
        // works only while the paths in the table have a single part.
        if (c.status != 0) server.Serve(c.url.substr(c.url.rfind('/')), c.status, c.body);
        // The digest is taken from the very body that is served, so none of these refusals can be
        // put down to a digest mismatch.
        BundleDownload d = download(c.url, Sha256Hex(c.body), c.timeout);
        EXPECT_EQ(d.Bundle(), nullptr);
        EXPECT_EQ(d.IsNetworkError(), c.networkError);
        EXPECT_EQ(d.IsHttpError(), c.httpError);
        EXPECT_EQ(d.StatusCode(), c.statusCode);
        EXPECT_FALSE(d.Error().empty());
        EXPECT_NE(d.Error().find(c.errorPart), std::string::npos) << d.Error();
        EXPECT_FALSE(cache.IsCached(c.url, 0));
    }
    EXPECT_TRUE(cache.LoadedBundles().empty());
}

TEST_F(BundleCacheTest, AnyStatusBelow400CountsAsAnAnswer) {
    // 203 stands in for the statuses other than 200 that still count as an answer; it is reported
    // as received.
    const std::string sha = serve("/203", levelBundle("leveltwo"), 203);
    BundleDownload d = download(server.Url("/203"), sha);
    ASSERT_NE(d.Bundle(), nullptr) << d.Error();
    EXPECT_EQ(d.StatusCode(), 203);
    EXPECT_FALSE(d.IsHttpError());
}

TEST_F(BundleCacheTest, ContentNeedsAWellFormedDigestButAManifestLoadsWithoutOne) {
    const std::string url = server.Url("/leveltwo");
    serve("/leveltwo", levelBundle("leveltwo"));
    BundleDownload unchecked = download(url, "");
    EXPECT_EQ(unchecked.Bundle(), nullptr);
    EXPECT_NE(unchecked.Error().find("SHA-256 that its manifest lists"), std::string::npos)
        << unchecked.Error();
    EXPECT_FALSE(cache.IsCached(url, 0));

    // Text that is no digest at all gets its own message, apart from the one for a digest that
    // does not match.
    BundleDownload malformedDigest = download(url, "not-a-digest");
    EXPECT_EQ(malformedDigest.Bundle(), nullptr);
    EXPECT_NE(malformedDigest.Error().find("not a SHA-256 digest"), std::string::npos);

    // The manifest gives the digest, in either case, that lets the bundle load.
    const std::string sha = Sha256Hex(levelBundle("leveltwo"));
    std::string upperSha = sha;
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& ch : upperSha) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    serve("/Android", R"({"name": "Android", "bundles": [{"name": "leveltwo", "sha256": ")" + upperSha +
                          R"("}, {"name": "levelthree", "sha256": ")" + std::string(64, '0') + R"("}]})");
    BundleDownload manifestDownload = download(server.Url("/Android"), "");
    AssetBundle* manifestBundle = manifestDownload.Bundle();
    ASSERT_NE(manifestBundle, nullptr) << manifestDownload.Error();
    EXPECT_TRUE(manifestBundle->IsManifest());
    EXPECT_EQ(manifestBundle->Name(), "Android");
    EXPECT_TRUE(manifestBundle->GetAllScenePaths().empty());
    // A manifest bundle offers a single asset under a fixed name and no scenes; the list of other
    // bundles is read from that asset.
    EXPECT_EQ(manifestBundle->GetAllAssetNames(), std::vector<std::string>{"AssetBundleManifest"});

    AssetBundleRequest request = manifestBundle->LoadAssetAsync("AssetBundleManifest");
    // Asset requests follow the same rule as downloads: not done in the frame that makes them,
    // done after the next step.
    EXPECT_FALSE(request.IsDone());
    world.Step();
    ASSERT_TRUE(request.IsDone());
    auto* manifest = request.AssetAs<AssetBundleManifest>();
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"leveltwo", "levelthree"}));
    // The manifest listed this digest in upper case, yet it comes back in the form Sha256Hex
    // gives, so it can be compared directly.
    EXPECT_EQ(manifest->GetSha256("leveltwo"), sha);
    EXPECT_EQ(manifest->GetSha256("levelfive"), "");

    // The usual order for a caller: load the manifest, ask it for the digest of a bundle, then
    // download that bundle with it.
    BundleDownload checked = download(url, manifest->GetSha256("leveltwo"));
    EXPECT_NE(checked.Bundle(), nullptr) << checked.Error();
}

TEST_F(BundleCacheTest, LoadedBundleScenesLoadByPathAndAssetsLoadAFrameLater) {
    const std::string sha = serve("/leveltwo", levelBundle("leveltwo"));
    BundleDownload d = download(server.Url("/leveltwo"), sha);
    AssetBundle* bundle = d.Bundle();
    ASSERT_NE(bundle, nullptr) << d.Error();

    EXPECT_TRUE(scenes.CanLoad(kForestScene));
    // A scene can be asked for by its full path or by its short name; "Cave" stands for
    // scenes/Levels/Cave.scene.json.
    EXPECT_TRUE(scenes.CanLoad("Cave"));
    scenes.LoadScene(kForestScene);
    // LoadScene only queues the load here; the objects are looked up after this step.
    world.Step();
    SceneObject* root = world.Find("ForestRoot");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->GetComponent<Door>(), nullptr);
    // The scene names this asset by its path "Levels/Forest", which is found among the files the
    // same bundle brought along.
    ASSERT_NE(root->GetComponent<Door>()->m_level.Get(), nullptr);
    EXPECT_EQ(root->GetComponent<Door>()->m_level->m_title, "Forest");

    AssetBundleRequest one = bundle->LoadAssetAsync("Levels/Forest");
    AssetBundleRequest all = bundle->LoadAllAssetsAsync();
    // A name the bundle lacks is not an error at the call: the request finishes with the others
    // and its asset is null.
    AssetBundleRequest missing = bundle->LoadAssetAsync("Levels/Nowhere");
    EXPECT_FALSE(one.IsDone());
    EXPECT_EQ(one.Asset(), nullptr);
    world.Step();
    ASSERT_TRUE(one.IsDone() && all.IsDone() && missing.IsDone());
    EXPECT_EQ(one.AssetAs<Level>(), root->GetComponent<Door>()->m_level.Get());  // shared, loaded once
    // AssetAs gives null when the asset is of another type, so null alone does not tell a failed
    // load from a wrong type.
    EXPECT_EQ(one.AssetAs<Template>(), nullptr);
    EXPECT_EQ(missing.Asset(), nullptr);
    // Data assets come before templates, so index 0 is the level and index 1 the clown. Later
    // checks on the loaded assets rely on the same order.
    const std::vector<Object*> assets = all.AllAssets();
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_NE(dynamic_cast<Level*>(assets[0]), nullptr);
    ASSERT_NE(dynamic_cast<Template*>(assets[1]), nullptr);
    EXPECT_EQ(assets[1]->Name(), "Enemies/Clown");
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"Levels/Forest", "Enemies/Clown"}));
}

TEST_F(BundleCacheTest, RoutinesAwaitTheDownloadAndTheAssetLoad) {
    SceneObject& host = world.CreateObject("Host");
    auto& awaiter = host.AddComponent<BundleAwaiter>();
    // Both fields are filled in before Run() is called, since the routine reads them for its
    // download.
    awaiter.url = server.Url("/leveltwo");
    awaiter.sha256 = serve("/leveltwo", levelBundle("leveltwo"));
    awaiter.StartRoutine(awaiter.Run());
    ASSERT_TRUE(stepUntil([&] { return awaiter.finished; }));
    EXPECT_EQ(awaiter.title, "Forest");
}

TEST_F(BundleCacheTest, UnloadTakesScenesAndFilesAwayAndWithObjectsTheLoadedAssets) {
    const std::string url = server.Url("/leveltwo");
    const std::string sha = serve("/leveltwo", levelBundle("leveltwo"));
    // `false` runs last. There the level outlives its bundle and still answers to its guid, so a
    // pass after it could find the old level instead of the one it has just loaded.
    for (bool unloadAllLoadedObjects : {true, false}) {
        SCOPED_TRACE(unloadAllLoadedObjects);
        BundleDownload d = download(url, sha);
        // A Ref and not a plain pointer: Unload destroys the bundle, and the Ref can still be
        // asked afterwards whether it is alive.
        Ref<AssetBundle> bundle = d.Bundle();
        ASSERT_TRUE(bundle) << d.Error();
        AssetBundleRequest loaded = bundle->LoadAllAssetsAsync();
        world.Step();
        ASSERT_EQ(loaded.AllAssets().size(), 2u);
        EXPECT_EQ(content.FindAssetByGuid("forest-guid"), loaded.AllAssets()[0]);
        const Ref<Object> level = loaded.AllAssets()[0];
        const Ref<Object> clown = loaded.AllAssets()[1];
        // Left pending on purpose: no step happens between this request and the unload.
        AssetBundleRequest cutShort = bundle->LoadAssetAsync("Levels/Forest");

        bundle->Unload(unloadAllLoadedObjects);
        EXPECT_FALSE(bundle);
        EXPECT_EQ(cache.FindLoaded("leveltwo"), nullptr);
        EXPECT_FALSE(scenes.CanLoad(kForestScene));
        EXPECT_FALSE(scenes.CanLoad("Cave"));
        EXPECT_FALSE(content.HasFile(kForestAssetFile));
        EXPECT_FALSE(content.HasFile("templates/Enemies/Clown.template.json"));
        // With `true` the loaded assets die with the bundle; with `false` they live on and the
        // level can still be found by guid. The scenes and files go in both cases.
        EXPECT_EQ(level.IsAlive(), !unloadAllLoadedObjects);
        EXPECT_EQ(clown.IsAlive(), !unloadAllLoadedObjects);
        EXPECT_EQ(content.FindAssetByGuid("forest-guid"), unloadAllLoadedObjects ? nullptr : level.Get());
        EXPECT_FALSE(world.Logs().Contains(LogLevel::Error, ""));
        world.Step();
        // A request overtaken by the unload still completes, with a null asset, so a routine
        // waiting on it is not left hanging.
        EXPECT_TRUE(cutShort.IsDone());
        EXPECT_EQ(cutShort.Asset(), nullptr);
    }
}

TEST_F(BundleCacheTest, BundleThatClashesWithLoadedContentIsRefused) {
    const std::string first = serve("/leveltwo", levelBundle("leveltwo"));
    BundleDownload loaded = download(server.Url("/leveltwo"), first);
    ASSERT_NE(loaded.Bundle(), nullptr) << loaded.Error();

    struct Case {
        std::string name;
        std::string errorPart;
    };
    // The first case repeats the loaded bundle's name. The second has a new name but brings the
    // same scenes, so the check has to go beyond names.
    const std::vector<Case> cases = {
        {"leveltwo", "a bundle named 'leveltwo' is loaded already"},
        {"levelthree", "its scene '" + kForestScene + "' is loadable already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own URL, and the digest fits the document, so the download succeeds
        // and only the clash stands in the way.
        const std::string sha = serve("/" + c.name + "/again", levelBundle(c.name));
        BundleDownload clash = download(server.Url("/" + c.name + "/again"), sha);
        EXPECT_EQ(clash.Bundle(), nullptr);
        EXPECT_NE(clash.Error().find(c.errorPart), std::string::npos) << clash.Error();
    }
    EXPECT_EQ(cache.LoadedBundles().size(), 1u);

    // Nor may a bundle replace a file the content has.
    cache.UnloadAll(true);
    // With all bundles unloaded, the only clash left is this one file, which was added directly
    // and belongs to no bundle.
    content.AddFile(kForestAssetFile, R"({"type": "Tests.Level", "fields": {"m_title": "Installed"}})");
    // The URL and digest are those of the load that worked at the start, so what has changed is
    // the content, not the bundle.
    BundleDownload shadowing = download(server.Url("/leveltwo"), first);
    EXPECT_EQ(shadowing.Bundle(), nullptr);
    EXPECT_NE(shadowing.Error().find("its file '" + kForestAssetFile + "' is in the content already"),
              std::string::npos)
        << shadowing.Error();
    // The refusal covers the bundle as a whole: its scene clashed with nothing and is still not
    // loadable.
    EXPECT_FALSE(scenes.CanLoad(kForestScene));
}

TEST_F(BundleCacheTest, DownloadWhoseHandleWentLoadsNothing) {
    // The inner braces destroy the only handle right after the call, before any frame has run, so
    // the answer arrives with nobody holding it.
    const std::string sha = serve("/leveltwo", levelBundle("leveltwo"));
    { BundleDownload dropped = cache.Download(server.Url("/leveltwo"), 0, sha, 5.0f); }
    // Long enough for a loopback answer and its check to arrive.
    const auto start = SteadyClock::now();
    // With the handle gone there is no IsDone() to wait for, so frames are stepped for a fixed
    // half second instead.
    while (SteadyClock::now() - start < std::chrono::milliseconds(500)) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(cache.LoadedBundles().empty());
    EXPECT_FALSE(scenes.CanLoad(kForestScene));
}

}  // namespace
}  // namespace engine
