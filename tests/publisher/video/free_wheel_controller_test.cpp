/*
 * Drives the video-ad controller against a simulated Java plug-in and a test web server. A
 * controller fetches its configuration, starts the plug-in for each entry matching its game name
 * and adds key-value pairs; after that it can request ads. Plug-in answers come back as text
 * messages addressed to the controller's object by name, and are passed on to a static event that
 * the fixture listens to. The tests compare the recorded Java calls, the web requests and the
 * messages heard.
 */
#include "publisher/video/free_wheel_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/scene_manager.h"
#include "engine/device/device.h"
#include "engine/plugins/java/java_simulation.h"
#include "engine/plugins/java/video_ad_plugin.h"
#include "engine/plugins/plugin_messages.h"
#include "tests/publisher/publisher_fixture.h"

namespace {

using engine::LogLevel;
using engine::VideoAdFill;
using engine::VideoAdPluginSimulation;
using Server = FreeWheelController::FreeWheelServer;
using Strings = std::vector<std::string>;

const char* kConfigPath = "/freewheel/config.json";

// Takes entries already joined by commas and puts them in the array that the controller reads.
std::string VideoConfig(const std::string& entries) {
    return R"({"FreewheelConfig":{"GameConfigs":[)" + entries + "]}}";
}

// Builds one entry with a single pair whose value is 1. The texts go in without escaping, so they
// must not contain quotes or backslashes.
std::string VideoEntry(const std::string& name, const std::string& key) {
    return R"({"GameName":")" + name + R"(","KeyValuePairs":[{"key":")" + key + R"(","value":"1"}]})";
}

class FreeWheelTest : public publisher_test::PublisherTest {
  protected:
    FreeWheelTest() {
        PublisherSettings& s = PublisherSettings::Current();
        // Production and demo values all differ, so a request that mixes the two servers shows up
        // in the comparison. Production site sections are absent here because they come from the
        // controller's own fields.
        s.FW_PROD_URL = "https://prod.video.example/ad";
        s.FW_PROD_NETWORK_ID = 1111;
        s.FW_PROD_PROFILE = "prod_profile";
        s.FW_PROD_ASSET_ID = "prod_asset";
        s.FW_DEMO_URL = "https://demo.video.example/ad";
        s.FW_DEMO_NETWORK_ID = 42;
        s.FW_DEMO_PROFILE = "demo_profile";
        s.FW_DEMO_SITE_SECTION_PREROLL = "demo_preroll";
        s.FW_DEMO_SITE_SECTION_LOADING = "demo_loading";
        s.FW_DEMO_ASSET_ID = "demo_asset";
        plugin.Settings().requestTime = engine::PluginDelay::Seconds(0.2f);
        FreeWheelController::onAdEvent.AddListener(
            std::function<void(const std::string&)>([this](const std::string& m) {
                heard.push_back(m);
                // Notes how many shows had been made when each message arrived, at the same index
                // as in heard. This reveals whether a show came before or after the listeners were
                // told.
                showsWhenHeard.push_back(Count("showAds"));
            }));
        server.Serve("/", 200, "home");
    }

    // The object name is also the address for plug-in messages, so a test that posts one has to
    // use the same name. The game name selects the configuration entries.
    FreeWheelController& MakeController(const std::string& objectName = "FWController",
                                        const std::string& gameName = "Zorbel") {
        engine::SceneObject& o = world.CreateObject(objectName, nullptr, false);
        auto& controller = o.AddComponent<FreeWheelController>();
        controller.gameName = gameName;
        controller.KeyValuePairs = {{"scene1", "a"}, {"scene2", "b"}};
        controller.androidProductionPrerollID = "prod_preroll";
        controller.androidProductionLoadingID = "prod_loading";
        o.SetActive(true);
        return controller;
    }
    FreeWheelController& Configured(Server server = Server::DEMO) {
        // The parameter hides the web server member of the same name, hence the explicit this.
        this->server.Serve(kConfigPath, 200, VideoConfig(VideoEntry("Zorbel", "entry")));
        FreeWheelController& controller = MakeController();
        // Can be set after activation, since the choice of server matters when an ad is requested.
        controller.server = server;
        // A fatal assertion is not possible in a function that returns a value, so a failed wait
        // is recorded and the test goes on.
        EXPECT_TRUE(StepUntil([&] { return controller.initializedWithConfig; }));
        return controller;
    }
    // Counts by method name alone, while PluginCalls keeps the calls on the video-ad class, in
    // their order.
    std::size_t Count(const char* method) const { return bridge.Calls().Count(method); }
    Strings PluginCalls() const {
        Strings calls;
        for (const engine::PluginCall& call : bridge.Calls().Calls())
            if (call.target == engine::kVideoAdPluginClass) calls.push_back(call.method);
        return calls;
    }

    engine::JavaBridge& bridge = engine::JavaBridge::Get(world);
    VideoAdPluginSimulation& plugin = VideoAdPluginSimulation::Get(world);
    Strings heard;
    std::vector<std::size_t> showsWhenHeard;
};

// Three addKVP calls follow init: two for the controller's scene pairs, then one for the pair of
// the matching entry. The site root is awaited separately, as its request need not have arrived
// when the configuration is applied.
TEST_F(FreeWheelTest, InitFetchesTheSiteRootThenAddsScenePairsThenEntryPairs) {
    Configured();
    EXPECT_EQ(PluginCalls(), (Strings{"init", "addKVP", "addKVP", "addKVP"}));
    EXPECT_EQ(plugin.ReceiverObject(), "FWController");
    EXPECT_EQ(plugin.ReceiverMethod(), "OnFreeWheelMessage");
    EXPECT_EQ(plugin.KeyValues(), (engine::KeyValueList{{"scene1", "a"}, {"scene2", "b"}, {"entry", "1"}}));
    EXPECT_TRUE(StepUntil([&] { return server.RequestCount("/") == 1; }));
}

// The entry for Other is passed over and each of the two matches calls init. The four pairs are
// the two scene pairs once, then first and second, so the later init has not dropped what came
// before.
TEST_F(FreeWheelTest, TwoMatchingEntriesInitialiseTwiceWithBothPairSets) {
    server.Serve(kConfigPath, 200,
                 VideoConfig(VideoEntry("Zorbel", "first") + "," + VideoEntry("Other", "no") + "," +
                             VideoEntry("Zorbel", "second")));
    FreeWheelController& controller = MakeController();
    ASSERT_TRUE(StepUntil([&] { return controller.initializedWithConfig; }));
    EXPECT_EQ(Count("init"), 2u);
    const engine::KeyValueList& pairs = plugin.KeyValues();
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[2].first, "first");
    EXPECT_EQ(pairs[3].first, "second");
}

TEST_F(FreeWheelTest, UnusableConfigurationsLeaveTheControllerUnconfigured) {
    struct Case {
        const char* what;
        std::string gameName;
        std::string body;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"no game name", "", VideoConfig(VideoEntry("Zorbel", "k")),
         "Freewheel Controller game name is NULL."},
        {"bad body", "Zorbel", "not json", "FW: exception"},
        {"no property", "Zorbel", R"({"Other":{}})", "FW: exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        publisher_test::ResetPublisherStatics();
        // Set after the reset, so that this case's controller fetches from the test server.
        PublisherSettings::Current().webHost = server.Url("/");
        server.Serve(kConfigPath, 200, c.body);
        FreeWheelController& controller = MakeController(c.what, c.gameName);
        ASSERT_TRUE(StepUntil([&] { return world.Logs().Contains(LogLevel::Error, c.error); }));
        EXPECT_FALSE(controller.initializedWithConfig);
        EXPECT_EQ(Count("init"), 0u);
        // Removed at once so that the next case's controller is alone in the scene; a second one
        // would remove itself.
        world.DestroyImmediate(&controller.GetSceneObject());
    }
}

// The configuration is valid but init throws, so no pairs are added and the controller stays
// unconfigured. A later ad request then fetches the configuration again, fails in the same way and
// tells the listeners. That makes two fetches: one at start and one for the request.
TEST_F(FreeWheelTest, FailedPluginStartLeavesTheControllerUnconfigured) {
    bridge.SetException(std::string(engine::kVideoAdPluginClass), "init",
                        "java.lang.IllegalStateException: no");
    server.Serve(kConfigPath, 200, VideoConfig(VideoEntry("Zorbel", "entry")));
    FreeWheelController& controller = MakeController();
    ASSERT_TRUE(StepUntil([&] {
        return world.Logs().Contains(LogLevel::Error, "FW: exception applying the video-ad configuration");
    }));
    EXPECT_FALSE(controller.initializedWithConfig);
    EXPECT_EQ(Count("addKVP"), 0u);
    controller.RequestPrerollAd();
    ASSERT_TRUE(StepUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, Strings{"REQUEST_FAILED"});
    EXPECT_EQ(server.RequestCount(kConfigPath), 2u);
}

// Matching is by exact case, so slot_loaded counts as unknown, and unknown messages are logged yet
// still reach the listeners. Only the fourth message triggers a show, and it does so before the
// listeners hear it: the count at index 3 is already 1.
TEST_F(FreeWheelTest, EveryMessageReachesTheListenersAndOnlySlotLoadedShowsFirst) {
    MakeController();
    const Strings messages = {
        "REQUEST_STARTED", "REQUEST_ENDED",  "REQUEST_FAILED", "SLOT_LOADED", "SHOW_STARTED",
        "SHOW_ENDED",      "SHOW_COMPLETED", "ERROR",          "slot_loaded", "foo"};
    for (const std::string& m : messages)
        engine::PluginMessages::Get(world).Post("FWController", "OnFreeWheelMessage", m);
    world.Step();
    EXPECT_EQ(heard, messages);
    EXPECT_EQ(Count("showAds"), 1u);
    // SLOT_LOADED (the fourth) heard after its show; nothing before it had shown.
    EXPECT_EQ(showsWhenHeard, (std::vector<std::size_t>{0, 0, 0, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "Unknown FreeWheel callback: slot_loaded"));
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "Unknown FreeWheel callback: foo"));
    EXPECT_EQ(world.Logs().CountContaining(LogLevel::Info, "FW: callback: "), messages.size());
}

TEST_F(FreeWheelTest, UnconfiguredRequestFetchesOnceMoreThenFails) {
    server.Serve(kConfigPath, 404, "missing");
    FreeWheelController& controller = MakeController();
    // The first fetch has to be over before the ad request, or the second fetch could not be told
    // apart from it.
    ASSERT_TRUE(StepUntil(
        [&] { return server.RequestCount(kConfigPath) == 1 && world.Logs().Count(LogLevel::Error) > 0; }));
    world.StepFrames(3);
    controller.RequestPrerollAd();
    ASSERT_TRUE(StepUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, Strings{"REQUEST_FAILED"});
    EXPECT_EQ(server.RequestCount(kConfigPath), 2u);
    EXPECT_EQ(Count("requestAds"), 0u);
}

// Calling init again with a receiver name that no object has sends the loaded message nowhere, so
// the slot stays ready and unshown. The controller then finds it ready and shows it.
TEST_F(FreeWheelTest, ReadyAdIsShownWithoutANewRequest) {
    FreeWheelController& controller = Configured();
    // A slot loaded for another receiver, so that nothing shows it yet.
    std::string error;
    engine::JavaObject activity;
    ASSERT_TRUE(engine::TryGetCurrentActivity(activity, error)) << error;
    engine::JavaClass fw(engine::kVideoAdPluginClass);
    ASSERT_TRUE(fw.CallStatic("init", {activity, "Nobody", "OnFreeWheelMessage"}, error));
    ASSERT_TRUE(fw.CallStatic("requestAds", {}, error));
    ASSERT_TRUE(StepUntil([&] { return plugin.IsReadyToPlay(); }));
    // Drops the calls made by the set-up, leaving just those of the ad request to compare. A
    // requestAds among them would mean a needless new request.
    bridge.Calls().Clear();
    controller.RequestPrerollAd();
    EXPECT_EQ(PluginCalls(), (Strings{"isReadyToPlayAds", "showAds"}));
}

TEST_F(FreeWheelTest, RequestsUseTheServerAndSiteSectionOfTheirKind) {
    struct Case {
        Server server;
        bool preroll;
        std::string url;
        int network;
        std::string section;
    };
    const std::vector<Case> cases = {
        {Server::DEMO, true, "https://demo.video.example/ad", 42, "demo_preroll"},
        {Server::DEMO, false, "https://demo.video.example/ad", 42, "demo_loading"},
        {Server::PRODUCTION, true, "https://prod.video.example/ad", 1111, "prod_preroll"},
        {Server::PRODUCTION, false, "https://prod.video.example/ad", 1111, "prod_loading"},
    };
    engine::Device::Get(world).screen.width = 720;
    engine::Device::Get(world).screen.height = 1280;
    // With no fill no slot becomes ready; a ready one would turn the next request into a show and
    // leave the request list unchanged.
    plugin.Settings().fill = VideoAdFill::Unfilled;
    FreeWheelController& controller = Configured();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        // One controller serves all four cases, so the server has to be read anew for each
        // request.
        controller.server = c.server;
        const std::size_t before = plugin.Requests().size();
        if (c.preroll)
            controller.RequestPrerollAd();
        else
            controller.RequestLoadingAd();
        ASSERT_EQ(plugin.Requests().size(), before + 1);
        const engine::VideoAdServerInfo& info = plugin.Requests().back().server;
        EXPECT_EQ(info.url, c.url);
        EXPECT_EQ(info.networkId, c.network);
        EXPECT_EQ(info.siteSection, c.section);
        EXPECT_EQ(info.width, 720);
        EXPECT_EQ(info.height, 1280);
        // Lets the 0.2 s request finish before the next case starts its own.
        world.StepSeconds(0.5f);
    }
}

TEST_F(FreeWheelTest, FilledRequestShowsOnLoadAndTheListenersHearItAll) {
    plugin.Settings().adTime = engine::PluginDelay::Seconds(1.0f);
    FreeWheelController& controller = Configured();
    controller.RequestPrerollAd();
    ASSERT_TRUE(StepUntil([&] { return !heard.empty() && heard.back() == "SHOW_COMPLETED"; }));
    EXPECT_EQ(heard, (Strings{"REQUEST_STARTED", "REQUEST_ENDED", "SLOT_LOADED", "SHOW_STARTED", "SHOW_ENDED",
                              "SHOW_COMPLETED"}));
    EXPECT_EQ(plugin.ShowCount(), 1);
}

TEST_F(FreeWheelTest, HungRequestIsAnsweredAsFailedAndALateSlotShowsNothing) {
    plugin.Settings().fill = VideoAdFill::NoAnswer;
    PublisherSettings::Current().videoAdAnswerSeconds = 2.0f;
    FreeWheelController& controller = Configured();
    controller.RequestPrerollAd();
    world.StepSeconds(1.5f);
    EXPECT_EQ(heard, Strings{"REQUEST_STARTED"});
    world.StepSeconds(1.0f);
    EXPECT_EQ(heard, (Strings{"REQUEST_STARTED", "REQUEST_FAILED"}));
    engine::PluginMessages::Get(world).Post("FWController", "OnFreeWheelMessage", "SLOT_LOADED");
    world.Step();
    EXPECT_EQ(heard.back(), "SLOT_LOADED");
    EXPECT_EQ(Count("showAds"), 0u);
}

// The refusal comes after about 0.2 s. Waiting 4 s passes the 2 s limit, so a limit still running
// after the answer would add a second failure.
TEST_F(FreeWheelTest, AnsweredRequestIsNotFailedLater) {
    plugin.Settings().fill = VideoAdFill::Unfilled;
    PublisherSettings::Current().videoAdAnswerSeconds = 2.0f;
    FreeWheelController& controller = Configured();
    controller.RequestPrerollAd();
    world.StepSeconds(4.0f);
    EXPECT_EQ(heard, (Strings{"REQUEST_STARTED", "REQUEST_FAILED"}));
}

// The first controller keeps its place as the shared instance, and the newcomer's object is gone
// after one step.
TEST_F(FreeWheelTest, SecondControllerInASceneRemovesItself) {
    FreeWheelController& first = MakeController("first");
    MakeController("second");
    world.Step();
    EXPECT_EQ(FreeWheelController::instance.Get(), &first);
    EXPECT_EQ(world.Find("second"), nullptr);
}

// The first controller dies with scene A, which clears the shared instance; the second takes it on
// activation, before any step. The listener was added once, to the static event, so it hears the
// new controller without subscribing again.
TEST_F(FreeWheelTest, ListenerIsAnsweredByTheControllerOfALaterScene) {
    engine::ProjectSettings settings;
    settings.scenes = {"scenes/A.scene.json", "scenes/B.scene.json"};
    engine::Content& content = engine::Content::Get(world);
    content.SetSettings(settings);
    content.AddFile("scenes/A.scene.json", R"({"objects": [{"id": 1, "name": "A"}]})");
    content.AddFile("scenes/B.scene.json", R"({"objects": [{"id": 1, "name": "B"}]})");
    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    scenes.LoadScene("A");
    // A load is applied in the following step, so the controller is created after it to belong to
    // scene A.
    world.Step();
    MakeController("first");
    scenes.LoadScene("B");
    world.Step();
    EXPECT_FALSE(FreeWheelController::instance);
    FreeWheelController& second = MakeController("second");
    EXPECT_EQ(FreeWheelController::instance.Get(), &second);
    engine::PluginMessages::Get(world).Post("second", "OnFreeWheelMessage", "SHOW_COMPLETED");
    world.Step();
    EXPECT_EQ(heard, Strings{"SHOW_COMPLETED"});
}

// The example is given no reference to a controller and has to find it through the shared
// instance. The request reaches the plug-in within the button call, so no step is needed before
// the check.
TEST_F(FreeWheelTest, ExampleButtonsRequestThroughTheCurrentController) {
    plugin.Settings().fill = VideoAdFill::Unfilled;
    Configured(Server::DEMO);
    auto& example = world.CreateObject("Example").AddComponent<FreeWheelExample>();
    example.PlayLoadingAd();
    ASSERT_EQ(plugin.Requests().size(), 1u);
    EXPECT_EQ(plugin.Requests().back().server.siteSection, "demo_loading");
}

}  // namespace
