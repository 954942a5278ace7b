/*
 * Checks when the ad manager allows an ad, how a request's outcome reaches its callback, and when
 * the level counter restarts. A typical test builds a manager, then a controller, requests an ad
 * and steps the world until the simulated plugin's messages have travelled through the static
 * onAdEvent to the callback. The manager is reached through a static instance, so the fixture
 * resets it before and after each test. Tests that need exact message order invoke onAdEvent
 * directly instead of stepping.
 */
#include "progression/ads/ad_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/scene_manager.h"
#include "engine/plugins/java/video_ad_plugin.h"
#include "progression/register_progression_types.h"
#include "tests/publisher/publisher_fixture.h"

namespace {

using engine::VideoAdFill;
using Answers = std::vector<bool>;
using Strings = std::vector<std::string>;

class AdManagerTest : public publisher_test::PublisherTest {
  protected:
    // The manager is reset before anything else so that an instance from an earlier test cannot
    // answer for this one. Settings and server replies have to be in place before MakeController
    // runs, because it waits for the configuration to arrive.
    AdManagerTest() {
        AdManager::ResetForTests();
        RegisterProgressionTypes(engine::TypeRegistry::Global());
        PublisherSettings& s = PublisherSettings::Current();
        s.FW_DEMO_URL = "https://demo.video.example/ad";
        s.FW_DEMO_NETWORK_ID = 42;
        // Far longer than any test steps, so a request left without an answer stays pending and is
        // not ended by this limit.
        s.videoAdAnswerSeconds = 100000.0f;
        // Non-zero delays mean that an ad's outcome arrives only after some steps, never inside
        // the call that requested it. Tests therefore wait with StepUntil.
        plugin.Settings().requestTime = engine::PluginDelay::Seconds(0.2f);
        plugin.Settings().adTime = engine::PluginDelay::Seconds(0.2f);
        server.Serve("/", 200, "home");
        server.Serve("/freewheel/config.json", 200,
                     R"({"FreewheelConfig":{"GameConfigs":[{"GameName":"Zorbel","KeyValuePairs":[]}]}})");
    }
    ~AdManagerTest() override { AdManager::ResetForTests(); }

    // The default intervals of 0 allow level and fail ads at any count, so tests about answers
    // need not play levels first.
    AdManager& MakeManager(int levelsBetween = 0, int failsBetween = 0) {
        engine::SceneObject& o = world.CreateObject("AdManager");
        // Keeps the manager alive when a scene load removes the other objects, which the scene
        // change test depends on.
        world.DontDestroyOnLoad(&o);
        AdManager& manager = o.AddComponent<AdManager>();
        manager.m_levelsBetweenAds = levelsBetween;
        manager.m_failsBetweenAds = failsBetween;
        return manager;
    }
    // The object is created inactive so that gameName is already set when the controller becomes
    // active. The name has to match the GameName in the served configuration.
    FreeWheelController& MakeController(const std::string& name = "FWController") {
        engine::SceneObject& o = world.CreateObject(name, nullptr, false);
        auto& controller = o.AddComponent<FreeWheelController>();
        controller.gameName = "Zorbel";
        o.SetActive(true);
        // An EXPECT is used because the ASSERT macros return without a value and cannot appear in
        // a function that returns a reference. A failed wait is reported, yet the test goes on.
        EXPECT_TRUE(StepUntil([&] { return controller.initializedWithConfig; }));
        // The listener that records messages comes after the manager's handler.
        if (!m_listening) {
            // Added once per test: the scene change test makes two controllers, and a second
            // listener would record each message twice.
            FreeWheelController::onAdEvent.AddListener(std::function<void(const std::string&)>(
                [this](const std::string& m) { heard.push_back(m); }));
            m_listening = true;
        }
        return controller;
    }
    // The returned callback holds a reference, so the answers vector must outlive the request it
    // is passed to.
    AdCallback Recorder(Answers& into) {
        return [&into](bool success) { into.push_back(success); };
    }
    // Compares whole messages over all that was recorded since the last clear, so a run that waits
    // on a message should start with an empty list.
    bool Heard(const std::string& message) const {
        for (const std::string& m : heard)
            if (m == message) return true;
        return false;
    }
    static void LevelsPlayed(int count) {
        for (int i = 0; i < count; ++i) AdManager::IncrementNumLevelsPlayed();
    }

    engine::VideoAdPluginSimulation& plugin = engine::VideoAdPluginSimulation::Get(world);
    Strings heard;
    bool m_listening = false;
};

// Each count is tested before it is raised, so n = 0 covers the state before a level was played.
// With an interval of 3, counts 3 and 6 pass but 0 does not, although 0 is a multiple of 3. An
// interval of 0 passes every count listed, and an AdType outside the enum is refused.
TEST_F(AdManagerTest, RulesOverLevelsPlayedFromZeroToSix) {
    struct Case {
        const char* what;
        int levelsBetween, failsBetween;
        AdType type;
        std::vector<bool> allowed;  // for n = 0 to 6
    };
    const std::vector<Case> cases = {
        {"level every 3", 3, 0, AdType::LEVEL, {false, false, false, true, false, false, true}},
        {"level every 0", 0, 0, AdType::LEVEL, {true, true, true, true, true, true, true}},
        {"fail every 2 counts levels", 0, 2, AdType::FAIL, {false, false, true, false, true, false, true}},
        {"fail every 0", 3, 0, AdType::FAIL, {true, true, true, true, true, true, true}},
        {"shop on the timer alone", 3, 2, AdType::SHOP, {true, true, true, true, true, true, true}},
        {"results on the timer alone", 3, 2, AdType::RESULTS, {true, true, true, true, true, true, true}},
        {"an unknown occasion",
         0,
         0,
         static_cast<AdType>(9),
         {false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdManager::ResetForTests();
        AdManager& manager = MakeManager(c.levelsBetween, c.failsBetween);
        for (int n = 0; n <= 6; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(manager.NumLevelsPlayed(), n);
            EXPECT_EQ(AdManager::CanPlayAd(c.type), c.allowed[n]);
            AdManager::IncrementNumLevelsPlayed();
        }
        // The manager was marked to survive scene loads, so it has to be destroyed here before the
        // next case makes its own.
        world.DestroyImmediate(&manager.GetSceneObject());
    }
}

// The calls without an expectation only need to return without a manager. The callback must be run
// inside PlayAdWithCallback itself, since the world is never stepped here.
TEST_F(AdManagerTest, WithoutAManagerEverythingIsRefusedAndTheCallbackHearsFalseAtOnce) {
    for (AdType type : {AdType::LEVEL, AdType::FAIL, AdType::SHOP, AdType::RESULTS}) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_FALSE(AdManager::CanPlayAd(type));
        AdManager::IncrementNumLevelsPlayed();
        AdManager::Reset(type);
        AdManager::PlayAd(type);
        Answers answers;
        AdManager::PlayAdWithCallback(type, Recorder(answers));
        EXPECT_EQ(answers, Answers{false});
    }
    EXPECT_FALSE(AdManager::CanPlayLevelAd());
    EXPECT_FALSE(AdManager::CanPlayFailAd());
    EXPECT_FALSE(AdManager::CanPlayShopAd());
    EXPECT_FALSE(AdManager::CanPlayResultsAd());
}

// A filled ad is already answered by SHOW_ENDED when SHOW_COMPLETED arrives. Waiting for the last
// message and then five more steps would reveal a second answer. The counter starts each run at 2
// and must end at 0, even when the ad failed.
TEST_F(AdManagerTest, TheSimulatedPluginsOutcomesGiveOneAnswerEach) {
    struct Case {
        const char* what;
        VideoAdFill fill;
        const char* last;  // the last message of the run
        Answers answers;
    };
    const std::vector<Case> cases = {
        {"filled", VideoAdFill::Filled, "SHOW_COMPLETED", {true}},
        {"unfilled", VideoAdFill::Unfilled, "REQUEST_FAILED", {false}},
        {"error", VideoAdFill::Error, "ERROR", {false}},
    };
    MakeManager(0, 0);
    MakeController();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        plugin.Settings().fill = c.fill;
        LevelsPlayed(2);
        Answers answers;
        AdManager::PlayAdWithCallback(AdType::LEVEL, Recorder(answers));
        ASSERT_TRUE(StepUntil([&] { return Heard(c.last); }));
        for (int i = 0; i < 5; ++i) world.Step();
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(AdManager::s_instance->NumLevelsPlayed(), 0);
    }
}

// Messages are invoked by hand and the world is not stepped after the request, so the plugin's own
// messages cannot mix in. Matching is case-sensitive: show_ended is ignored. Once SHOW_ENDED has
// answered, later endings find no pending callback.
TEST_F(AdManagerTest, OnlyShowEndedIsSuccessAndShowCompletedAloneAnswersNothing) {
    MakeManager();
    MakeController();
    Answers answers;
    AdManager::PlayAdWithCallback(AdType::SHOP, Recorder(answers));
    for (const char* ignored : {"SHOW_COMPLETED", "show_ended", "SLOT_LOADED", "REQUEST_STARTED",
                                "REQUEST_ENDED", "SHOW_STARTED", "foo"})
        FreeWheelController::onAdEvent.Invoke(ignored);
    EXPECT_TRUE(answers.empty());
    FreeWheelController::onAdEvent.Invoke("SHOW_ENDED");
    EXPECT_EQ(answers, Answers{true});
    FreeWheelController::onAdEvent.Invoke("SHOW_ENDED");
    FreeWheelController::onAdEvent.Invoke("ERROR");
    EXPECT_EQ(answers, Answers{true});
}

// The counter restarts only for the occasion that uses it. After the shop ad it is still 3 and the
// interval of 3 allows a level ad; after the level ad it is 0, which that interval refuses.
TEST_F(AdManagerTest, AShopAdLeavesTheLevelCounterAndALevelAdRestartsIt) {
    AdManager& manager = MakeManager(3, 0);
    MakeController();
    LevelsPlayed(3);
    Answers shop;
    AdManager::PlayAdWithCallback(AdType::SHOP, Recorder(shop));
    ASSERT_TRUE(StepUntil([&] { return !shop.empty(); }));
    EXPECT_EQ(shop, Answers{true});
    EXPECT_EQ(manager.NumLevelsPlayed(), 3);
    EXPECT_TRUE(AdManager::CanPlayLevelAd());

    Answers level;
    AdManager::PlayAdWithCallback(AdType::LEVEL, Recorder(level));
    ASSERT_TRUE(StepUntil([&] { return !level.empty(); }));
    EXPECT_EQ(level, Answers{true});
    EXPECT_EQ(manager.NumLevelsPlayed(), 0);
    EXPECT_FALSE(AdManager::CanPlayLevelAd());
}

TEST_F(AdManagerTest, AnUnansweredRequestStaysPendingUntilASecondRequestAnswersItFalse) {
    MakeManager();
    MakeController();
    plugin.Settings().fill = VideoAdFill::NoAnswer;
    Answers first;
    AdManager::PlayAdWithCallback(AdType::RESULTS, Recorder(first));
    // Hearing this first proves that the request reached the plugin, so the silence during the 60
    // steps is not just a request that never began.
    ASSERT_TRUE(StepUntil([&] { return Heard("REQUEST_STARTED"); }));
    for (int i = 0; i < 60; ++i) world.Step();
    EXPECT_TRUE(first.empty());

    plugin.Settings().fill = VideoAdFill::Filled;
    Answers second;
    AdManager::PlayAdWithCallback(AdType::RESULTS, Recorder(second));
    // Checked without a step in between: the new request itself ends the old one. The final check
    // on the first list shows that the later success went to the second callback alone.
    EXPECT_EQ(first, Answers{false});
    ASSERT_TRUE(StepUntil([&] { return !second.empty(); }));
    EXPECT_EQ(second, Answers{true});
    EXPECT_EQ(first, Answers{false});
}

// The second request is made while the first one's end is still being handled. The pending
// callback must be cleared before it is called; clearing it afterwards would drop the new request
// and the second wait would run out.
TEST_F(AdManagerTest, ACallbackMayRequestTheNextAdInsideItsAnswer) {
    MakeManager();
    MakeController();
    Answers first, second;
    AdManager::PlayAdWithCallback(AdType::SHOP, [&](bool success) {
        first.push_back(success);
        if (first.size() == 1) AdManager::PlayAdWithCallback(AdType::SHOP, Recorder(second));
    });
    ASSERT_TRUE(StepUntil([&] { return !first.empty(); }));
    ASSERT_TRUE(StepUntil([&] { return !second.empty(); }));
    EXPECT_EQ(first, Answers{true});
    EXPECT_EQ(second, Answers{true});
}

// The refusal comes inside the call, and it still counts as the end of a level ad, so the count of
// 2 goes back to 0.
TEST_F(AdManagerTest, WithNoLiveControllerARequestFailsAtOnceAndResets) {
    AdManager& manager = MakeManager(2, 0);
    LevelsPlayed(2);
    Answers answers;
    AdManager::PlayAdWithCallback(AdType::LEVEL, Recorder(answers));
    EXPECT_EQ(answers, Answers{false});
    EXPECT_EQ(manager.NumLevelsPlayed(), 0);
}

TEST_F(AdManagerTest, AnAdAfterASceneChangeIsAnsweredThroughTheNewController) {
    engine::ProjectSettings settings;
    settings.scenes = {"scenes/A.scene.json", "scenes/B.scene.json"};
    engine::Content& content = engine::Content::Get(world);
    content.SetSettings(settings);
    content.AddFile("scenes/A.scene.json", R"({"objects": [{"id": 1, "name": "A"}]})");
    content.AddFile("scenes/B.scene.json", R"({"objects": [{"id": 1, "name": "B"}]})");
    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    scenes.LoadScene("A");
    world.Step();
    MakeManager();
    MakeController("first");
    scenes.LoadScene("B");
    world.Step();
    ASSERT_TRUE(AdManager::s_instance);
    // Makes sure the old controller went away with scene A, so that the answer below can only come
    // through the second one.
    ASSERT_FALSE(FreeWheelController::instance);
    MakeController("second");
    Answers answers;
    AdManager::PlayAdWithCallback(AdType::SHOP, Recorder(answers));
    ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, Answers{true});
}

// The duplicate takes its whole object with it, not just the component. SHOW_ENDED restarts the
// count from 4 to 0 here although no ad was requested. After the first manager is destroyed, the
// same message must not reach it.
TEST_F(AdManagerTest, ASecondManagerRemovesItselfWithoutListeningAndTheInstanceEmptiesOnDestroy) {
    AdManager& first = MakeManager(5, 0);
    engine::SceneObject& other = world.CreateObject("Other");
    other.AddComponent<AdManager>();
    world.Step();
    EXPECT_EQ(AdManager::s_instance.Get(), &first);
    EXPECT_EQ(world.Find("Other"), nullptr);

    // A duplicate's handler would reset the level counter on every ad end.
    LevelsPlayed(4);
    FreeWheelController::onAdEvent.Invoke("SHOW_ENDED");
    EXPECT_EQ(first.NumLevelsPlayed(), 0);
    LevelsPlayed(1);
    world.DestroyImmediate(&first.GetSceneObject());
    EXPECT_FALSE(AdManager::s_instance);
    FreeWheelController::onAdEvent.Invoke("SHOW_ENDED");
    EXPECT_FALSE(AdManager::CanPlayShopAd());
}

TEST_F(AdManagerTest, HelpersCountLevelsOnStartAndFollowTheRuleOnTheirButton) {
    AdManager& manager = MakeManager(2, 0);
    engine::SceneObject& o = world.CreateObject("Play");
    auto& helper = o.AddComponent<SetInteractableIfAdPlayable>();
    helper.m_adType = AdType::LEVEL;
    auto* button = o.GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    world.Step();
    EXPECT_FALSE(button->interactable);

    world.CreateObject("Counter").AddComponent<IncrementNumLevelsPlayedOnStart>();
    world.CreateObject("Counter").AddComponent<IncrementNumLevelsPlayedOnStart>();
    world.Step();
    EXPECT_EQ(manager.NumLevelsPlayed(), 2);
    // The helper gets another turn after both counters have run, so its button reflects a count of
    // 2 against the interval of 2.
    world.Step();
    EXPECT_TRUE(button->interactable);
}

}  // namespace
