/*
 * Follows a simulated video-ad plug-in from initialization through request and show, as seen by
 * the scene object that gets its status messages. Init names that object and the method to call;
 * requests and shows then return at once and report by messages as the world is stepped. A filled
 * request loads a slot, which makes the plug-in ready, and showing uses the slot up. Settings
 * choose the outcome and the durations, while the simulation keeps each request's data and a count
 * of shows.
 */
#include "engine/plugins/java/video_ad_plugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/plugins/java/java_bridge.h"
#include "engine/testing/test_world.h"
#include "tests/engine/plugins/message_receiver.h"

namespace {

using engine::JavaClass;
using engine::JavaObject;
using engine::JavaValue;
using engine::VideoAdFill;
using engine::VideoAdPluginSimulation;
using engine::testing::TestWorld;
using engine_plugins_test::MessageReceiver;
using Strings = std::vector<std::string>;

class VideoAdPluginTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Known durations let the tests step to just before and just after an event. They apply to
        // the fixture's own world only.
        simulation.Settings().requestTime = engine::PluginDelay::Seconds(0.5f);
        simulation.Settings().adTime = engine::PluginDelay::Seconds(2.0f);
    }
    // The receiver's name and method given here must match the object created below and a method
    // it has registered. ASSERT leaves only this helper on failure, not the test that called it.
    void Init() {
        JavaObject activity;
        std::string error;
        ASSERT_TRUE(engine::TryGetCurrentActivity(activity, error)) << error;
        ASSERT_TRUE(plugin.CallStatic("init", {activity, "FreeWheel", "OnFreeWheelMessage"}, error)) << error;
    }
    void Call(const char* method) {
        std::string error;
        EXPECT_TRUE(plugin.CallStatic(method, {}, error)) << method << ": " << error;
    }
    bool IsReady() {
        bool ready = false;
        std::string error;
        EXPECT_TRUE(plugin.CallStaticBool("isReadyToPlayAds", {}, ready, error)) << error;
        return ready;
    }

    TestWorld world;
    VideoAdPluginSimulation& simulation = VideoAdPluginSimulation::Get(world);
    JavaClass plugin{engine::kVideoAdPluginClass};
    MessageReceiver& receiver = MessageReceiver::Create(world, "FreeWheel");
};

TEST_F(VideoAdPluginTest, AFilledRequestLoadsASlotAndItsShowRunsToCompletion) {
    Init();
    Call("requestAds");
    // Even the first status waits for a frame; nothing is sent from inside the call.
    EXPECT_TRUE(receiver.received.empty());

    world.Step();
    EXPECT_EQ(receiver.Texts(), Strings{"REQUEST_STARTED"});
    EXPECT_FALSE(IsReady());
    world.StepSeconds(0.5f);
    EXPECT_EQ(receiver.Texts(), (Strings{"REQUEST_STARTED", "REQUEST_ENDED", "SLOT_LOADED"}));
    EXPECT_TRUE(IsReady());

    Call("showAds");
    // Readiness ends with the call itself, before SHOW_STARTED has been delivered.
    EXPECT_FALSE(IsReady()) << "a slot is shown once";
    world.Step();
    EXPECT_EQ(receiver.Texts().back(), "SHOW_STARTED");
    // The ad lasts 2.0 s: after 1.9 s it is still running, and the next 0.2 s carry it past the
    // end, where both closing messages arrive.
    world.StepSeconds(1.9f);
    EXPECT_EQ(receiver.Texts().back(), "SHOW_STARTED") << "the ad plays for its length";
    world.StepSeconds(0.2f);
    EXPECT_EQ(receiver.Texts(), (Strings{"REQUEST_STARTED", "REQUEST_ENDED", "SLOT_LOADED", "SHOW_STARTED",
                                         "SHOW_ENDED", "SHOW_COMPLETED"}));
    for (const auto& m : receiver.received) EXPECT_EQ(m.method, "OnFreeWheelMessage");
    EXPECT_EQ(simulation.ShowCount(), 1);
}

TEST_F(VideoAdPluginTest, EachOutcomeSendsItsStatusSequence) {
    struct Case {
        VideoAdFill fill;
        Strings messages;
        bool ready;
    };
    const Case cases[] = {
        {VideoAdFill::Filled, {"REQUEST_STARTED", "REQUEST_ENDED", "SLOT_LOADED"}, true},
        {VideoAdFill::Unfilled, {"REQUEST_STARTED", "REQUEST_FAILED"}, false},
        {VideoAdFill::Error, {"REQUEST_STARTED", "ERROR"}, false},
        {VideoAdFill::NoAnswer, {"REQUEST_STARTED"}, false},
    };
    for (const Case& c : cases) {
        // While this second world is alive, the fixture's Init, Call and IsReady act on it,
        // because their calls carry no world. The local `plugin` hides the fixture's member here,
        // but those helpers still use the member. SetUp's durations do not reach this world, so
        // the one second stepped below has to cover the default request time.
        TestWorld fresh;  // a plug-in with no slot left from the case before
        VideoAdPluginSimulation& plugin = VideoAdPluginSimulation::Get(fresh);
        plugin.Settings().fill = c.fill;
        MessageReceiver& target = MessageReceiver::Create(fresh, "FreeWheel");
        Init();
        Call("requestAds");
        fresh.StepSeconds(1.0f);
        EXPECT_EQ(target.Texts(), c.messages) << static_cast<int>(c.fill);
        EXPECT_EQ(IsReady(), c.ready) << static_cast<int>(c.fill);
    }
}

TEST_F(VideoAdPluginTest, ShowingWithNoLoadedSlotAnswersError) {
    Init();
    // The outcome may be chosen after Init, as long as it is set before the request runs.
    simulation.Settings().fill = VideoAdFill::Unfilled;
    Call("requestAds");
    world.StepSeconds(1.0f);
    Call("showAds");
    // The error is a message as well, so it needs a frame to arrive. The refused show is not
    // counted.
    world.Step();
    EXPECT_EQ(receiver.Texts(), (Strings{"REQUEST_STARTED", "REQUEST_FAILED", "ERROR"}));
    EXPECT_EQ(simulation.ShowCount(), 0);
}

TEST_F(VideoAdPluginTest, AReceiverThatShowsOnSlotLoadedSeesTheShowStart) {
    Init();
    // This runs while SLOT_LOADED is being delivered, so the slot must already be usable at that
    // moment.
    receiver.onMessage = [&](const std::string&, const std::string& text) {
        if (text == "SLOT_LOADED") Call("showAds");
    };
    Call("requestAds");
    // The request takes 0.5 s, which leaves about 0.1 s for the show to start. The ad itself runs
    // 2 s, so SHOW_STARTED is still the last message.
    world.StepSeconds(0.6f);
    EXPECT_EQ(receiver.Texts().back(), "SHOW_STARTED");
}

TEST_F(VideoAdPluginTest, RequestsCarryTheTargetingPairsAndServerInfoSetBeforeThem) {
    Init();
    std::string error;
    ASSERT_TRUE(plugin.CallStatic("addKVP", {"game", "zorbel"}, error)) << error;
    ASSERT_TRUE(plugin.CallStatic("addKVP", {"age", "kid"}, error)) << error;
    // Setting a key again replaces its value but keeps its place: "game" stays ahead of "age" and
    // now holds "zorbel2".
    ASSERT_TRUE(plugin.CallStatic("addKVP", {"game", "zorbel2"}, error)) << error;
    ASSERT_TRUE(plugin.CallStatic(
        "setServerInfo", {"https://ads.example/ad", 42, "profile", "preroll", "asset", 1080, 1920}, error))
        << error;
    Call("requestAds");
    // Changing the pairs between requests shows that each request keeps its own copy: the first
    // still lists "age" after its removal here.
    ASSERT_TRUE(plugin.CallStatic("removeKVP", {"age"}, error)) << error;
    Call("requestAds");
    Call("clearKVP");
    Call("requestAds");

    const auto& requests = simulation.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].keyValues, (engine::KeyValueList{{"game", "zorbel2"}, {"age", "kid"}}));
    EXPECT_EQ(requests[0].server, (engine::VideoAdServerInfo{"https://ads.example/ad", 42, "profile",
                                                             "preroll", "asset", 1080, 1920}));
    EXPECT_EQ(requests[1].keyValues, (engine::KeyValueList{{"game", "zorbel2"}}));
    EXPECT_TRUE(requests[2].keyValues.empty());

    // Methods are matched by argument kinds, so the text "42" is not converted to the number 42
    // and no method fits.
    EXPECT_FALSE(plugin.CallStatic("setServerInfo", {"url", "42", "p", "s", "a", 1, 1}, error))
        << "the network id is an int";
    EXPECT_NE(error.find("NoSuchMethodError"), std::string::npos) << error;
}

TEST_F(VideoAdPluginTest, CallsBeforeInitFailAndInitNeedsAnActivity) {
    std::string error;
    EXPECT_FALSE(plugin.CallStatic("requestAds", {}, error));
    EXPECT_NE(error.find("IllegalStateException"), std::string::npos) << error;
    // Init checks its activity, and a refused init leaves the plug-in uninitialized.
    EXPECT_FALSE(plugin.CallStatic("init", {JavaValue::Null(), "FreeWheel", "OnFreeWheelMessage"}, error));
    EXPECT_NE(error.find("NullPointerException"), std::string::npos) << error;
    EXPECT_FALSE(simulation.IsInitialized());
    // Stepping on gives any wrongly queued status time to arrive; neither failed call may send
    // one.
    world.StepSeconds(1.0f);
    EXPECT_TRUE(receiver.received.empty());
}

TEST_F(VideoAdPluginTest, SettingsReadFromJsonTakeTheOutcomeAsItsNumber) {
    std::string error;
    // The number 1 selects Unfilled, and the two seconds replace the 0.5 s from SetUp.
    ASSERT_TRUE(engine::TryReadPluginSettings(
        engine::Json::parse(R"({"fill": 1, "requestTime": {"seconds": 2}})"), simulation.Settings(), error))
        << error;
    EXPECT_EQ(simulation.Settings().fill, VideoAdFill::Unfilled);
    EXPECT_FLOAT_EQ(simulation.Settings().requestTime.seconds, 2.0f);
}

}  // namespace
