/*
 * Drives DFPManager through a scripted server and a stepped world, and reads the outcome from
 * DFP::Instance(), the preferences and the world log. The first tests follow the configuration
 * fetch with its retries; others hand a document straight to Initialize, which skips the network.
 * Later groups check the installed-app list, the threshold buckets and the counters saved on quit.
 * Server replies, settings and stored counters have to be in place before the step that uses them.
 * The log and the DFP singleton are shared state, so loops that repeat a message clear the log
 * between cases.
 */
#include "publisher/ads/dfp_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/device/device.h"
#include "engine/plugins/ads/display_ads.h"
#include "engine/plugins/java/android_player.h"
#include "engine/plugins/java/java_simulation.h"
#include "tests/publisher/ads/ads_test_data.h"
#include "tests/publisher/publisher_fixture.h"

namespace {

using engine::LogLevel;
using publisher_test::ConfigDocument;
using publisher_test::GameEntry;
using publisher_test::kConfigPath;
using publisher_test::ThisGame;
using Strings = std::vector<std::string>;

class DFPManagerTest : public publisher_test::PublisherTest {
  protected:
    // The object is created inactive so that GameName is already set when SetActive lets the
    // manager run. That name has to match a GameName in the document exactly, including case:
    // "zorbel" in the document does not serve a manager named "Zorbel".
    DFPManager& MakeManager(const std::string& gameName = "Zorbel", const std::string& objectName = "DFP") {
        engine::SceneObject& o = world.CreateObject(objectName, nullptr, false);
        DFPManager& manager = o.AddComponent<DFPManager>();
        manager.GameName = gameName;
        o.SetActive(true);
        return manager;
    }
    bool Contains(LogLevel level, const char* text) { return world.Logs().Contains(level, text); }

    engine::DisplayAds& ads = engine::DisplayAds::Get(world);
};

TEST_F(DFPManagerTest, ThreeFailedFetchesMakeThreeRequestsAndGiveUp) {
    server.Serve(kConfigPath, 500, "down");
    MakeManager();
    ASSERT_TRUE(StepUntil(
        [&] { return Contains(LogLevel::Info, "Maximum retries hit.  Cannot retrieve config file."); }));
    EXPECT_EQ(server.RequestCount(kConfigPath), 3u);
    // Two messages for three requests: the first attempt is not a retry, and the last failure
    // gives up instead of announcing another.
    EXPECT_EQ(world.Logs().CountContaining(LogLevel::Info, "Retrying... "), 2u);
    // Two seconds is four times the half-second retry wait, so a fourth request would have been
    // counted by now.
    world.StepSeconds(2.0f);
    EXPECT_EQ(server.RequestCount(kConfigPath), 3u);
    EXPECT_FALSE(DFP::Instance().Initialized());
}

TEST_F(DFPManagerTest, RetriesAreHalfASecondOfGameTimeApart) {
    server.Serve(kConfigPath, 404, "missing");
    MakeManager();
    std::vector<float> sent;
    std::size_t seen = 0;
    // The predicate runs as the world is stepped and notes the game time whenever the request
    // count has grown. If two requests arrived between two looks they would leave one entry, which
    // the size check after the loop would catch.
    ASSERT_TRUE(StepUntil([&] {
        if (server.RequestCount(kConfigPath) > seen) {
            seen = server.RequestCount(kConfigPath);
            sent.push_back(engine::Time::time());
        }
        return seen == 3;
    }));
    ASSERT_EQ(sent.size(), 3u);
    // Each retry waits 0.5 s of game time after the failure arrives, so never sooner.
    EXPECT_GE(sent[1] - sent[0], 0.5f);
    EXPECT_GE(sent[2] - sent[1], 0.5f);
}

TEST_F(DFPManagerTest, TimedOutFetchCountsAsAFailedAttempt) {
    // The short limit keeps three hung attempts brief. It is set before the manager exists, so it
    // already applies to the first request.
    PublisherSettings::Current().requestTimeoutSeconds = 0.2f;
    server.Hang(kConfigPath);
    MakeManager();
    ASSERT_TRUE(StepUntil(
        [&] { return Contains(LogLevel::Info, "Maximum retries hit.  Cannot retrieve config file."); }));
    EXPECT_EQ(world.Logs().CountContaining(LogLevel::Error, "Request timeout"), 3u);
    EXPECT_FALSE(DFP::Instance().Initialized());
}

TEST_F(DFPManagerTest, HostThatIsNotHttpsIsNeverFetched) {
    PublisherSettings::Current().webHost = "http://ads.example.com/";
    MakeManager();
    // The refused address goes through the same attempts as a failing server, so the test waits
    // for the same closing message.
    ASSERT_TRUE(StepUntil(
        [&] { return Contains(LogLevel::Info, "Maximum retries hit.  Cannot retrieve config file."); }));
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(Contains(LogLevel::Error, "the web host is not an allowed address"));
}

TEST_F(DFPManagerTest, SuccessOnTheSecondTryInitialisesOnce) {
    server.Serve(kConfigPath, 500, "down");
    MakeManager();
    // The retry message shows that the first attempt has failed while the second is still waiting
    // out its delay. Swapping the reply at this point makes the second request the first one to
    // succeed.
    ASSERT_TRUE(StepUntil([&] { return Contains(LogLevel::Info, "Retrying... "); }));
    server.Serve(kConfigPath, 200, ConfigDocument(ThisGame()));
    ASSERT_TRUE(StepUntil([&] { return DFP::Instance().Initialized(); }));
    // Running on past several retry intervals shows that success ends the cycle: the count stays
    // at two requests and one initialisation.
    world.StepSeconds(2.0f);
    EXPECT_EQ(server.RequestCount(kConfigPath), 2u);
    EXPECT_EQ(world.Logs().CountContaining(LogLevel::Info, "DFP initialized!"), 1u);
    EXPECT_EQ(DFP::Instance().DFPGameConfig()->AdUnitId, "/unit/Zorbel");
    EXPECT_EQ(ads.Banners().size(), 1u);
}

TEST_F(DFPManagerTest, UnusableDocumentsLeaveTheUtilityUninitialised) {
    struct Case {
        const char* what;
        std::string body;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"empty body", "", "Web config for DFP is empty!"},
        {"no data", R"({"config":{}})", "Deserialization of DFPConfiguration failed!: "},
        {"not JSON", "<html>", "Deserialization of DFPConfiguration failed!: "},
        {"name in another case", ConfigDocument(GameEntry("zorbel", "z", "com.zorbel.game")),
         "missing or wrong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs fresh statics and a new manager. The previous object is destroyed at the
        // end of the loop because a second manager would remove itself while the first one lives.
        publisher_test::ResetPublisherStatics();
        DFPManager& manager = MakeManager();
        manager.Initialize(c.body);
        EXPECT_TRUE(Contains(LogLevel::Error, c.error));
        EXPECT_FALSE(DFP::Instance().Initialized());
        EXPECT_TRUE(ads.Banners().empty());
        world.DestroyImmediate(&manager.GetSceneObject());
        // The "no data" and "not JSON" cases expect the same text, so a message left over from one
        // would satisfy the other.
        world.Logs().Clear();
    }
}

TEST_F(DFPManagerTest, AbsentLimitMeansUnlimitedAndAbsentListsReadEmpty) {
    DFPManager& manager = MakeManager();
    manager.Initialize(R"({"data":{"GameConfigs":[{"GameName":"Zorbel","AdUnitId":"u"}]}})");
    ASSERT_TRUE(DFP::Instance().Initialized());
    EXPECT_EQ(manager.Config.MaxInstalledApps, DFPConfiguration::UNLIMITED_APPS);
    const DFPGameConfiguration* entry = DFP::Instance().DFPGameConfig();
    EXPECT_TRUE(entry->TimeSpentThresholds.empty());
    // An absent pair list is kept apart from an empty one, because an interstitial is refused for
    // the first and sent for the second.
    EXPECT_FALSE(entry->hasKeyValuePairs);
    // The counters of an entry without thresholds answer with the stored values.
    EXPECT_EQ(DFP::Instance().keyValues->getTimesPlayed(), "0");
}

TEST_F(DFPManagerTest, DiagonalAboveSixAndAHalfInchesIsATablet) {
    struct Case {
        int width;
        int height;
        float dpi;
        bool phone;
    };
    // 3.84 x 5.12 in is a 6.4 in diagonal; 3.96 x 5.28 in is 6.6 in.
    const std::vector<Case> cases = {
        {384, 512, 100.0f, true}, {396, 528, 100.0f, false}, {1080, 1920, 0.0f, false}};
    // One manager serves all rows, since SetPhoneOrTablet reads the screen again at each call. The
    // last row has a dpi of 0, from which no real size in inches follows, and it is expected to
    // count as a tablet.
    DFPManager& manager = MakeManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        engine::Device& device = engine::Device::Get(world);
        device.screen.width = c.width;
        device.screen.height = c.height;
        device.screen.dpi = c.dpi;
        manager.SetPhoneOrTablet();
        EXPECT_EQ(DFP::Instance().isPhone, c.phone);
        EXPECT_TRUE(Contains(LogLevel::Info, c.phone ? "Phone" : "Tablet"));
        // The last two rows both look for "Tablet"; without clearing, the third would pass on the
        // message of the second.
        world.Logs().Clear();
    }
}

TEST_F(DFPManagerTest, AppModeIsTestInADebugBuild) {
    // The flag is set before the manager starts, because the mode has been chosen by the end of
    // the first step. Without the flag the mode sent with requests is "prod".
    engine::Device::Get(world).application.debugBuild = true;
    MakeManager();
    world.Step();
    EXPECT_EQ(DFP::Instance().debugString, "test");
}

// The manager that came first keeps the role of Instance() and moves to the persistent scene. The
// later one takes its whole object with it, and the step lets that removal finish before Find
// looks for it.
TEST_F(DFPManagerTest, SecondManagerRemovesItsOwnObject) {
    DFPManager& first = MakeManager("Zorbel", "first");
    MakeManager("Zorbel", "second");
    world.Step();
    EXPECT_EQ(DFPManager::Instance(), &first);
    EXPECT_EQ(world.Find("second"), nullptr);
    EXPECT_EQ(first.GetSceneObject().SceneId(), engine::World::kPersistentScene);
}

// Replaces the configuration of a started manager by hand, so the installed-app list is built from
// five known entries without a document. The installed packages are given in another order (d, a,
// b) than the entries, which shows that the result follows the entries.
class InstalledAppsTest : public DFPManagerTest {
  protected:
    void SetUp() override {
        manager = &MakeManager();
        world.Step();  // the manager starts
        // com.b is shared by two entries; com.c is not installed.
        manager->Config.GameConfigs = {Entry("a", "com.a"), Entry("b1", "com.b"), Entry("c", "com.c"),
                                       Entry("b2", "com.b"), Entry("d", "com.d")};
        engine::AndroidPlayerSimulation::Get(world).Settings().installedPackages = {"com.d", "com.a",
                                                                                    "com.b"};
    }
    static DFPGameConfiguration Entry(const std::string& scheme, const std::string& package) {
        DFPGameConfiguration entry;
        entry.SchemeName = scheme;
        entry.PackageName = package;
        return entry;
    }
    DFPManager* manager = nullptr;
};

TEST_F(InstalledAppsTest, SchemesFollowTheConfigurationOrderAndTheLimit) {
    struct Case {
        int max;
        Strings schemes;
    };
    // com.b is probed once per entry that names it, and each time adds both of its schemes.
    const Strings all = {"a", "b1", "b2", "b1", "b2", "d"};
    // Any negative limit means no limit, hence the same result for -1 and -7. A limit of 0 empties
    // the list, and 2 cuts the six schemes down to the first two, "a" and "b1".
    const std::vector<Case> cases = {{-1, all}, {-7, all}, {0, {}}, {2, {"a", "b1"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        manager->Config.MaxInstalledApps = c.max;
        EXPECT_EQ(DFP::Instance().GetInstalledAndroidApps(), c.schemes);
    }
    // The log is not cleared inside the loop, so the messages of the 0 and 2 cases can both be
    // checked here.
    EXPECT_TRUE(Contains(LogLevel::Info, "Max installed apps 0.  Clear installed apps."));
    EXPECT_TRUE(Contains(LogLevel::Info, "Trimming installed app list...  count: 6 max: 2"));
    EXPECT_TRUE(Contains(LogLevel::Info, "Trimmed apps to 2"));
}

TEST_F(InstalledAppsTest, ProbeExceptionCountsAsNotInstalled) {
    engine::JavaBridge::Get(world).SetException(
        std::string(engine::AndroidPlayerSimulation::kPackageManagerClass), "getLaunchIntentForPackage",
        "java.lang.SecurityException: no");
    // Three of the configured packages are installed, yet the list is empty: a probe that throws
    // is logged and skipped, and the exception does not reach the caller.
    EXPECT_TRUE(DFP::Instance().GetInstalledAndroidApps().empty());
    EXPECT_TRUE(Contains(LogLevel::Error, "exceptionjava.lang.SecurityException: no"));
}

TEST(DFPKeyValuesBuckets, ValuesFallIntoTheirThresholdBucket) {
    struct Case {
        std::vector<int> thresholds;
        int value;
        const char* bucket;
    };
    // The bucket is the index of the last threshold that the value has reached. With {5, 10, 20},
    // 19 gives "1" and 20 gives "2". Values below the first threshold, negative ones included,
    // share bucket "0" with 5 to 9. Without thresholds the value itself is returned as text, so 42
    // gives "42".
    const std::vector<int> t = {5, 10, 20};
    const std::vector<Case> cases = {{t, 3, "0"},  {t, 5, "0"},   {t, 7, "0"},  {t, 10, "1"},  {t, 19, "1"},
                                     {t, 20, "2"}, {t, 500, "2"}, {t, -4, "0"}, {{}, 42, "42"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(DFPKeyValues::Bucket(c.thresholds, c.value), c.bucket);
    }
}

class CountersTest : public DFPManagerTest {
  protected:
    // Has no thresholds. LoadValues takes its address, and as a fixture member it outlives the
    // counters that a test creates locally.
    DFPGameConfiguration entry;
};

TEST_F(CountersTest, PlayTimeRoundsHalvesToEvenMinutes) {
    struct Case {
        double seconds;
        int added;
    };
    // 90 s is 1.5 minutes and becomes 2, 150 s is 2.5 and also becomes 2, 210 s is 3.5 and becomes
    // 4, and 30 s is 0.5 and becomes 0.
    const std::vector<Case> cases = {{90.0, 2}, {150.0, 2}, {210.0, 4}, {30.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Saving adds to the loaded total, so each case starts from 10 again; the first one ends
        // at 12.
        engine::Preferences::SetInt("timespent", 10);
        DFPKeyValues counters;
        counters.LoadValues(&entry);
        // Moving the start into the past stands for the play time, so the test does not have to
        // wait.
        counters.startTime = engine::Time::realtimeSinceStartup() - c.seconds;
        counters.saveTimeSpent();
        EXPECT_EQ(engine::Preferences::GetInt("timespent"), 10 + c.added);
    }
}

TEST_F(CountersTest, PlayTimeIsNeverNegativeAndSumsHoldAtTheIntMaximum) {
    engine::Preferences::SetInt("timespent", 7);
    engine::Preferences::SetInt("timesplayed", INT_MAX);
    DFPKeyValues counters;
    counters.LoadValues(&entry);
    // The elapsed time would be minus ten minutes. It counts as 0, so the stored 7 stays, and the
    // run added to INT_MAX stops there instead of overflowing.
    counters.startTime = engine::Time::realtimeSinceStartup() + 600.0;  // a start in the future
    counters.saveTimeSpent();
    counters.saveTimesPlayed();
    EXPECT_EQ(engine::Preferences::GetInt("timespent"), 7);
    EXPECT_EQ(engine::Preferences::GetInt("timesplayed"), INT_MAX);
}

TEST_F(CountersTest, QuitAddsOneRunAndLeavesMoneyAlone) {
    engine::Preferences::SetInt("timesplayed", 4);
    engine::Preferences::SetInt("moneyspent", 9);
    MakeManager().Initialize(ConfigDocument(ThisGame()));
    // One second of play rounds to 0 minutes, so timespent stays 0 while the run itself still
    // counts: 4 is loaded by Initialize and 5 is saved on quit.
    world.StepSeconds(1.0f);
    world.Quit();
    EXPECT_EQ(engine::Preferences::GetInt("timesplayed"), 5);
    EXPECT_EQ(engine::Preferences::GetInt("moneyspent"), 9);
    EXPECT_EQ(engine::Preferences::GetInt("timespent"), 0);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Info, "saved 5 timesplayed"));
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Info, "loaded 4 timesplayed"));
}

TEST_F(CountersTest, QuitWithoutLoadedCountersWritesNothing) {
    server.Serve(kConfigPath, 500, "down");
    MakeManager();
    world.Step();
    world.Quit();
    // HasKey is used because reading a missing counter as a number could not be told from a stored
    // 0. Saving counters that were not loaded would overwrite the totals of earlier runs.
    EXPECT_FALSE(engine::Preferences::HasKey("timesplayed"));
    EXPECT_FALSE(engine::Preferences::HasKey("timespent"));
}

}  // namespace
