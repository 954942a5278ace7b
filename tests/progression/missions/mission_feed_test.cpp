// The daily and weekly mission feed against a loopback server, with the wall clock pinned: which
// entry is chosen, when a stored mission survives, what the documents' validation says, how the
// cache and the built-in documents stand in, and that the scene always changes at the end.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/events/event_dispatcher.h"
#include "core/loading/loading_screen.h"
#include "core/loading/scene_changer.h"
#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/limits.h"
#include "engine/io/xml_element.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/http_test_server.h"
#include "progression/missions/daily_mission.h"
#include "progression/missions/mission_feed.h"
#include "tests/progression/missions/missions_test_support.h"

namespace {

using namespace Zorbel::Missions;
using namespace std::chrono;
using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;

// clang-format off
const char* kLoadingTemplate = R"({"objects": [{"id": 1, "name": "Loading Screen", "tag": "LoadingScreen",
    "components": [{"id": 2, "type": "engine.Animator", "fields": {"controller": {"asset": "Anim/Loading"}}},
                   {"id": 3, "type": "Zorbel.Loading.LoadingScreen", "fields": {"m_animator": {"ref": 2}}}]}]})";
// One state and no transitions, so nothing here signals that the loading animation has come in.
// Refresh() raises that event itself. The template's Animator finds this controller as
// "Anim/Loading", the path SetUp registers it under.
const char* kLoadingController = R"({"type": "engine.AnimatorController", "fields": {
    "parameters": [{"name": "IsLoading", "type": "bool"}], "states": [{"name": "Idle"}]}})";
// clang-format on

const std::string kCombo = "<MISSION_TYPE>REACH_NUM_COMBO</MISSION_TYPE>";
// Like kCombo, this holds just the goal's type. A case adds the count element beside it, or leaves
// it out to provoke the fault.
const std::string kTokensGoal = "<MISSION_TYPE>COLLECT_PRISMEX_TOKENS</MISSION_TYPE>";
// A complete reward, type and count, so an entry that uses it has no reward fault and an expected
// message must come from its goal.
const std::string kTokens =
    "<REWARD_TYPE>NUM_PRISMEX_TOKENS</REWARD_TYPE><NUM_PRISMEX_TOKENS>10</NUM_PRISMEX_TOKENS>";

// Entry i (from 0) defeats i + 1 enemies, so the chosen entry can be told by its count.
std::string Entry(int i, const std::string& reward = kTokens) {
    // The + 1 keeps the count above 0 for entry 0, and EntryOf takes it off again: Entry(3) asks
    // for 4 enemies and is read back as 3.
    return "<MISSION><GOAL><MISSION_TYPE>DEFEAT_NUM_ENEMIES</MISSION_TYPE><NUM_ENEMIES_TO_DEFEAT>" +
           std::to_string(i + 1) + "</NUM_ENEMIES_TO_DEFEAT></GOAL><REWARD>" + reward + "</REWARD></MISSION>";
}

// Joins the entries as they stand, so a faulty one reaches the validation unchanged. The xsi
// namespace is declared on the root because the nil entry uses the xsi:nil attribute. The header
// says utf-16 although the text is a narrow string, and the cases expected to validate rely on the
// reader accepting that.
std::string Document(year_month_day start, const std::vector<std::string>& entries) {
    std::string xml = R"(<?xml version="1.0" encoding="utf-16"?>)"
                      R"(<MISSION_COLLECTION xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
                      "<START_DATE>" +
                      engine::FormatXsdDate(start) + "</START_DATE><MISSIONS>";
    for (const std::string& e : entries) xml += e;
    return xml + "</MISSIONS></MISSION_COLLECTION>";
}

// Fills the document with Entry(0) to Entry(count - 1). A count of 0 leaves MISSIONS empty, which
// tests use as a document that parses but does not validate.
std::string Document(year_month_day start, int count) {
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i) entries.push_back(Entry(i));
    return Document(start, entries);
}

// The index of the entry a mission was made from; -1 without one.
int EntryOf(const std::shared_ptr<XmlMission>& record) {
    // A record whose goal is absent or carries no enemy count also gives -1, so a mission of
    // another type cannot pass for entry 0.
    if (!record) return -1;
    // The view is a temporary that ends with this statement, so the goal it hands out has to
    // belong to the record, which the caller keeps alive.
    const Zorbel::XML::Goal* goal = XmlMissionView(record).Goal();
    return goal && goal->NumEnemiesToDefeat ? *goal->NumEnemiesToDefeat - 1 : -1;
}

// Tests go through Serve() or Offline(), which both run the real component by way of Refresh(),
// and then look at Save() and at the cache files. Content, built-in documents and date are set up
// afresh for each test.
class MissionFeedTest : public missions_test::MissionsTest {
  protected:
    // The order matters: the base fixture provides the world, the date is pinned before DaysAgo()
    // is used, and the content files are added before the first scene is loaded.
    void SetUp() override {
        MissionsTest::SetUp();
        ASSERT_TRUE(server.IsRunning());
        engine::ProjectSettings settings;
        settings.scenes = {"scenes/Refresh.scene.json", "scenes/Menu.scene.json"};
        content.SetSettings(settings);
        content.AddFile("scenes/Refresh.scene.json", R"({"objects": []})");
        content.AddFile("scenes/Menu.scene.json", R"({"objects": [{"id": 1, "name": "MenuRoot"}]})");
        content.AddFile("assets/Anim/Loading.asset.json", kLoadingController);
        content.AddFile("templates/LoadingScreen.template.json", kLoadingTemplate);
        // Collects the names in load order. Refresh() needs the list both to notice that a scene
        // change came and to check that it was the right one.
        scenes.sceneLoaded.AddListener(std::function<void(engine::Scene, engine::LoadSceneMode)>(
            [this](engine::Scene s, engine::LoadSceneMode) { loaded.push_back(s.Name()); }));
        resources = world.DataFolder() / "resources";
        std::filesystem::create_directories(resources / "missions");
        engine::Files::SetResourcesPath(resources);
        // Must come before the built-in documents are made, since DaysAgo() counts back from the
        // pinned clock.
        SetToday(year{2026} / March / day{10});
        // The two documents have different entry counts, so their texts differ and a daily
        // document cached or chosen in place of the weekly one would show.
        builtInDaily = Document(DaysAgo(100), 4);
        builtInWeekly = Document(DaysAgo(100), 3);
        WriteBuiltIn("missions/Daily", builtInDaily);
        WriteBuiltIn("missions/Weekly", builtInWeekly);
        scenes.LoadScene("Refresh");
        world.Step();
        loaded.clear();
    }
    // The resources path is static state of engine::Files. Left set, it would point later tests in
    // the same process at this test's folder.
    void TearDown() override {
        engine::Files::SetResourcesPath({});
        MissionsTest::TearDown();
    }

    // The clock stands at 15:00 and not at midnight, so code that compares dates has to cope with
    // a part of a day.
    void SetToday(year_month_day date) { world.SetUtcNow(sys_days(date) + hours{15}); }
    // Rounds the pinned time down to whole days, which drops the 15 hours that SetToday adds.
    year_month_day Today() const { return year_month_day(floor<days>(engine::WallClock::UtcNow())); }
    // Subtracting in sys_days crosses months and years correctly: 23 days before 2026-03-10 is
    // 2026-02-15, and 100 days before is 2025-11-30.
    year_month_day DaysAgo(int n) const { return year_month_day(sys_days(Today()) - days{n}); }
    // `name` comes without its extension, which is added here. A failed ASSERT leaves just this
    // helper and marks the test as failed; the caller goes on.
    void WriteBuiltIn(const std::string& name, const std::string& text) {
        std::string error;
        ASSERT_TRUE(engine::Files::WriteAllText(resources / (name + ".txt"), text, error)) << error;
    }
    static std::filesystem::path CachePath(const char* file) {
        return engine::Files::PersistentDataPath() / file;
    }
    // The result of the read is ignored, so this cannot tell an absent file from an empty one.
    // Tests that care about absence ask Files::Exists.
    static std::string Cached(const char* file) {
        std::string text;
        engine::Files::ReadAllText(CachePath(file), text);
        return text;
    }

    // Runs the refresh scene's component once, with the downloads at `dailyUrl` and `weeklyUrl`,
    // until it has changed to the next scene. False when the change did not come.
    bool Refresh(const std::string& dailyUrl, const std::string& weeklyUrl) {
        // Tests call this several times, and the scene change of an earlier run must not end the
        // loop below at once.
        loaded.clear();
        // Created inactive so that the template, URLs and next scene are all in place before
        // SetActive(true) lets the components start.
        engine::SceneObject& o = world.CreateObject("refresh", nullptr, false);
        o.AddComponent<Zorbel::Loading::InstantiateOrGetLoadingScreen>().m_loadingScreenTemplate.Reset(
            content.LoadTemplate("LoadingScreen"));
        auto& feed = o.AddComponent<UpdateDailyAndWeeklyMissions>();
        feed.m_dailyMissionUrl = dailyUrl;
        feed.m_weeklyMissionUrl = weeklyUrl;
        feed.m_nextScene = "Menu";
        feed.m_downloadTimeout = 5;
        o.SetActive(true);
        // The download runs over a real socket in real time while a step takes next to none, hence
        // the sleep. 3000 frames of at least 1 ms give the run 3 seconds or more before it counts
        // as stuck.
        for (int frame = 0; frame < 3000; ++frame) {
            // Stands in for the end of the loading screen's entry animation, which the one-state
            // controller cannot report. It is sent every frame because the moment at which the
            // component waits for it depends on the downloads.
            Globals::EventDispatcher().DispatchEvent(Message(GameEvents::LOADING_ANIMATION_IN_EXIT));
            world.Step();
            // The first frame with a load decides. Comparing the whole list makes a wrong scene,
            // or two loads within that frame, count as a failure.
            if (!loaded.empty()) return loaded == std::vector<std::string>{"Menu"};
            std::this_thread::sleep_for(milliseconds(1));
        }
        return false;
    }
    // Replaces what the server answers at both paths, then runs the feed once. Calling it again
    // with the same texts plays a second visit with unchanged documents.
    bool Serve(const std::string& daily, const std::string& weekly) {
        server.Serve("/Daily.xml", 200, daily);
        server.Serve("/Weekly.xml", 200, weekly);
        return Refresh(server.Url("/Daily.xml"), server.Url("/Weekly.xml"));
    }
    // Uses refused addresses, so whatever the server was told to serve earlier has no part in the
    // run.
    bool Offline() { return Refresh(server.RefusedUrl("/Daily.xml"), server.RefusedUrl("/Weekly.xml")); }

    engine::testing::HttpTestServer server;
    // The initializer uses `world`, which the base class has already constructed by the time this
    // class's members are initialized.
    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    std::vector<std::string> loaded;
    std::filesystem::path resources;
    std::string builtInDaily, builtInWeekly;
};

// The daily index is the days since the start modulo the entry count. The weekly one first divides
// the days by 7, rounding down. Both are checked through a full run, and the daily one also
// through the static functions.
TEST_F(MissionFeedTest, EntryIsChosenByTheDaysSinceTheStartDate) {
    struct Case {
        const char* name;
        int count, daysAgo;
        int daily, weekly;
    };
    // Worked out: 23 % 10 = 3 and 23 / 7 = 3; 23 % 9 = 5; 65 % 4 = 1 and (65 / 7) % 4 = 9 % 4 = 1.
    // A start date still to come gives entry 0, not a negative index.
    const Case cases[] = {
        {"ten missions, 23 days", 10, 23, 3, 3},
        {"nine missions, 23 days", 9, 23, 5, 3},
        {"start today", 10, 0, 0, 0},
        {"start in the future", 10, -40, 0, 0},
        {"wrapped around", 4, 65, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A negative daysAgo moves the start forward: -40 gives 2026-04-19.
        const year_month_day start(sys_days(Today()) - days{c.daysAgo});
        EXPECT_EQ(UpdateDailyAndWeeklyMissions::DailyIndex(
                      UpdateDailyAndWeeklyMissions::DaysSince(start, sys_days(Today())), c.count),
                  c.daily);
        // Each case starts from fresh globals, so that nothing an earlier case left in them can
        // influence which mission is stored.
        Globals::ResetForTests();
        const std::string document = Document(start, c.count);
        ASSERT_TRUE(Serve(document, document));
        EXPECT_EQ(EntryOf(Save().DailyMission()), c.daily);
        EXPECT_EQ(EntryOf(Save().WeeklyMission()), c.weekly);
        EXPECT_EQ(Cached(UpdateDailyAndWeeklyMissions::DAILY_MISSIONS_XML), document);
    }
    // 2026-03-10 is day 69 of the year, in calendar week 9.
    EXPECT_EQ(Save().LastDayPlayed(), 69);
    // The expected week equals the day of the year divided by 7, rounded down: 69 / 7 = 9. The New
    // Year test's numbers agree, with 365 / 7 = 52 and 1 / 7 = 0.
    EXPECT_EQ(Save().LastWeekPlayed(), 9);
}

TEST_F(MissionFeedTest, EqualDownloadKeepsTheMissionInProgressAndANewOneReplacesIt) {
    const std::string a = Document(DaysAgo(23), 10);
    ASSERT_TRUE(Serve(a, a));
    std::shared_ptr<XmlMission> daily = Save().DailyMission();
    std::shared_ptr<XmlMission> weekly = Save().WeeklyMission();
    ASSERT_NE(daily, nullptr);
    ASSERT_NE(weekly, nullptr);
    // Marks the mission so that a replacement made from the same entry could be told from the
    // original, as a new one starts unclaimed.
    daily->SetRewardClaimed(true);

    // The comparisons below are between shared pointers: the very same record has to stay, since
    // an equal copy would have lost its progress.
    ASSERT_TRUE(Serve(a, a));
    EXPECT_EQ(Save().DailyMission(), daily) << "same day, same document: the mission stays";
    EXPECT_EQ(Save().WeeklyMission(), weekly);
    EXPECT_TRUE(daily->RewardClaimed());

    // The same start date with nine entries moves the daily choice from 23 % 10 = 3 to 23 % 9 = 5.
    // The weekly document stays as it was, which shows that the two are judged separately.
    const std::string b = Document(DaysAgo(23), 9);
    ASSERT_TRUE(Serve(b, a));
    ASSERT_NE(Save().DailyMission(), daily) << "a changed document replaces the mission";
    EXPECT_FALSE(Save().DailyMission()->RewardClaimed());
    EXPECT_EQ(EntryOf(Save().DailyMission()), 5);
    EXPECT_EQ(Save().WeeklyMission(), weekly);
    EXPECT_EQ(Cached(UpdateDailyAndWeeklyMissions::DAILY_MISSIONS_XML), b);
    EXPECT_EQ(Cached(UpdateDailyAndWeeklyMissions::WEEKLY_MISSIONS_XML), a);
}

TEST_F(MissionFeedTest, StoredMissionWithoutConditionIsReplacedOnTheSameDay) {
    const std::string a = Document(DaysAgo(23), 10);
    ASSERT_TRUE(Serve(a, a));
    // A default-made mission has no goal, hence no condition. Document and day are unchanged, so
    // without that check the feed would keep it, as the test above shows for a complete mission.
    Save().SetDailyMission(std::make_shared<XmlMission>());
    ASSERT_TRUE(Serve(a, a));
    EXPECT_EQ(EntryOf(Save().DailyMission()), 3);
}

TEST_F(MissionFeedTest, DownloadsThatFailOrDoNotValidateKeepTheCurrentText) {
    // This first run fills the save and the cache, giving the failing downloads below something to
    // spoil.
    const std::string good = Document(DaysAgo(23), 10);
    ASSERT_TRUE(Serve(good, good));
    std::shared_ptr<XmlMission> daily = Save().DailyMission();
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    // The 404 and 500 answers carry a document that would validate, so a feed that ignored the
    // status would take it and change both mission and cache. The last two come with status 200
    // and have to be stopped by validation.
    const Case cases[] = {
        {"not found", 404, Document(Today(), 2)},
        {"no content", 204, ""},
        {"server error", 500, Document(Today(), 2)},
        {"invalid document", 200, Document(Today(), 0)},
        {"not a document", 200, "<html>maintenance</html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/Daily.xml", c.status, c.body);
        server.Serve("/Weekly.xml", c.status, c.body);
        ASSERT_TRUE(Refresh(server.Url("/Daily.xml"), server.Url("/Weekly.xml")));
        EXPECT_EQ(Save().DailyMission(), daily);
        EXPECT_EQ(Cached(UpdateDailyAndWeeklyMissions::DAILY_MISSIONS_XML), good);
    }
    // The same outcome is expected when there is no answer at all, with the cache still holding
    // the good text.
    ASSERT_TRUE(Offline());
    EXPECT_EQ(Save().DailyMission(), daily);
}

// A document that parses gives one message, for its first fault. One that cannot be deserialized
// gives two error lines, the general message and then the detail.
TEST_F(MissionFeedTest, DocumentsAreRejectedWithTheFirstFaultsMessage) {
    const year_month_day start = Today();
    // The xsi prefix is declared by Document(), so this fragment makes sense only inside one.
    const std::string nilEntry = R"(<MISSION xsi:nil="true" />)";
    struct Case {
        const char* name;
        std::string xml;
        std::vector<std::string> errors;  // in order; empty: the document validates
    };
    // The valid case also fixes what is not checked: a reward nested inside a goal may lack its
    // count, and a STAR_RATING reward needs none. Positions such as MISSION[2] count from 1, so
    // they name the entry after Entry(0).
    const Case cases[] = {
        {"valid",
         Document(start, {Entry(0), "<MISSION><GOAL>" + kCombo +
                                        "<COMBO_MULTIPLIER_TO_REACH>4</COMBO_MULTIPLIER_TO_REACH>"
                                        "<REWARD><REWARD_TYPE>NUM_PRISMEX_TOKENS</REWARD_TYPE></REWARD>"
                                        "</GOAL><REWARD><REWARD_TYPE>STAR_RATING</REWARD_TYPE></REWARD>"
                                        "</MISSION>"}),
         {}},
        {"not XML", "Daily missions", {"Failed to deserialize XmlMissionCollection!", ""}},
        {"another root", "<MISSIONS />", {"Failed to deserialize XmlMissionCollection!", ""}},
        {"no missions", Document(start, 0), {"No missions!"}},
        {"combo without its count",
         Document(start, {Entry(0),
                          "<MISSION><GOAL>" + kCombo + "</GOAL><REWARD>" + kTokens + "</REWARD></MISSION>"}),
         {"No combo to reach!"}},
        {"tokens to collect below 0",
         Document(start, {Entry(0), "<MISSION><GOAL>" + kTokensGoal +
                                        "<NUM_PRISMEX_TOKENS_TO_COLLECT>-1</NUM_PRISMEX_TOKENS_TO_COLLECT>"
                                        "</GOAL><REWARD>" +
                                        kTokens + "</REWARD></MISSION>"}),
         {"No Prismex tokens to collect!"}},
        {"enemies without a count",
         Document(start, {Entry(0),
                          "<MISSION><GOAL><MISSION_TYPE>DEFEAT_NUM_MELEE_BEES</MISSION_TYPE></GOAL>"
                          "<REWARD>" +
                              kTokens + "</REWARD></MISSION>"}),
         {"No enemies to defeat!"}},
        {"token reward without a count",
         Document(start, {Entry(0), Entry(1, "<REWARD_TYPE>NUM_PRISMEX_TOKENS</REWARD_TYPE>")}),
         {"No Prismex tokens to reward!"}},
        {"token reward below 0",
         Document(start, {Entry(0,
                                "<REWARD_TYPE>NUM_PRISMEX_TOKENS</REWARD_TYPE>"
                                "<NUM_PRISMEX_TOKENS>-1000000000</NUM_PRISMEX_TOKENS>")}),
         {"No Prismex tokens to reward!"}},
        {"booster reward without a type",
         Document(start, {Entry(0),
                          Entry(1, "<REWARD_TYPE>NUM_BOOSTERS</REWARD_TYPE><NUM_BOOSTERS>2</NUM_BOOSTERS>")}),
         {"No boosters to reward!"}},
        {"booster reward without a count",
         Document(start,
                  {Entry(0, "<REWARD_TYPE>NUM_BOOSTERS</REWARD_TYPE><BOOSTER_TYPE>SPEED</BOOSTER_TYPE>")}),
         {"No boosters to reward!"}},
        {"goal fault comes before the reward's",
         Document(start, {"<MISSION><GOAL>" + kCombo +
                          "</GOAL><REWARD><REWARD_TYPE>NUM_BOOSTERS</REWARD_TYPE></REWARD></MISSION>"}),
         {"No combo to reach!"}},
        {"nil entry",
         Document(start, {Entry(0), nilEntry}),
         {"Failed to deserialize XmlMissionCollection!", "MISSION[2]"}},
        {"entry without a goal",
         Document(start, {Entry(0), "<MISSION><REWARD>" + kTokens + "</REWARD></MISSION>"}),
         {"Failed to deserialize XmlMissionCollection!", "MISSION[2]: no GOAL"}},
        {"entry without a reward",
         Document(start,
                  {"<MISSION><GOAL><MISSION_TYPE>DEFEAT_NUM_ENEMIES</MISSION_TYPE><NUM_ENEMIES_TO_DEFEAT>1"
                   "</NUM_ENEMIES_TO_DEFEAT></GOAL></MISSION>"}),
         {"Failed to deserialize XmlMissionCollection!", "MISSION[1]: no REWARD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error lines are counted per case, so those of the case before have to go first.
        world.Logs().Clear();
        Zorbel::XML::MissionCollection collection;
        const bool ok = UpdateDailyAndWeeklyMissions::TryDeserializeMissionCollection(c.xml, collection);
        EXPECT_EQ(ok, c.errors.empty());
        EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Info, c.xml)) << "the whole text is logged";
        std::vector<std::string> errors;
        for (const engine::LogEntry& e : world.Logs().Entries())
            if (e.level == engine::LogLevel::Error) errors.push_back(e.text);
        // Has to be fatal, because the loop below indexes c.errors by the number of errors logged.
        // It ends the whole test, not just this case.
        ASSERT_EQ(errors.size(), c.errors.size());
        // Looks for the expected text within the line, which leaves the wording around it free.
        for (std::size_t i = 0; i < errors.size(); ++i)
            EXPECT_NE(errors[i].find(c.errors[i]), std::string::npos) << errors[i];
    }
}

TEST_F(MissionFeedTest, OversizedDocumentIsRejectedWithoutBeingLoggedWhole) {
    // The document itself is valid and white space after the root is legal XML, so size is the one
    // reason to reject it. The padding alone is as long as the limit, which puts the total above
    // it.
    const std::string huge = Document(Today(), 1) + std::string(engine::kMaxXmlBytes, ' ');
    Zorbel::XML::MissionCollection collection;
    EXPECT_FALSE(UpdateDailyAndWeeklyMissions::TryDeserializeMissionCollection(huge, collection));
    EXPECT_TRUE(
        world.Logs().Contains(engine::LogLevel::Error, "Failed to deserialize XmlMissionCollection!"));
    // Smaller documents are logged whole at Info level. Here no entry of any level may reach 1000
    // characters.
    for (const engine::LogEntry& e : world.Logs().Entries()) EXPECT_LT(e.text.size(), 1000u);
}

TEST_F(MissionFeedTest, OfflineWithoutCacheUsesTheBuiltInDocumentsAndCachesThem) {
    // Makes sure the result below comes from the built-in documents and not from a cache left
    // behind.
    ASSERT_FALSE(engine::Files::Exists(CachePath(UpdateDailyAndWeeklyMissions::DAILY_MISSIONS_XML)));
    ASSERT_TRUE(Offline());
    EXPECT_EQ(Cached(UpdateDailyAndWeeklyMissions::DAILY_MISSIONS_XML), builtInDaily);
    EXPECT_EQ(Cached(UpdateDailyAndWeeklyMissions::WEEKLY_MISSIONS_XML), builtInWeekly);
    // 100 days: daily entry 100 % 4, weekly entry (100 / 7) % 3.
    EXPECT_EQ(EntryOf(Save().DailyMission()), 0);
    EXPECT_EQ(EntryOf(Save().WeeklyMission()), 2);
}

TEST_F(MissionFeedTest, CacheThatDoesNotReadOrValidateGivesWayToTheBuiltInDocument) {
    std::string error;
    // The root element is never closed, so the file reads well but does not parse.
    ASSERT_TRUE(engine::Files::WriteAllText(CachePath(UpdateDailyAndWeeklyMissions::DAILY_MISSIONS_XML),
                                            "<MISSION_COLLECTION>broken", error));
    // A folder where the weekly cache belongs can be neither read nor written.
    std::filesystem::create_directories(CachePath(UpdateDailyAndWeeklyMissions::WEEKLY_MISSIONS_XML));
    ASSERT_TRUE(Offline());
    EXPECT_EQ(Cached(UpdateDailyAndWeeklyMissions::DAILY_MISSIONS_XML), builtInDaily);
    EXPECT_EQ(EntryOf(Save().DailyMission()), 0);
    // The weekly mission is still chosen although its cache could not be written: a failed write
    // costs the cached copy, not the mission.
    EXPECT_EQ(EntryOf(Save().WeeklyMission()), 2);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "Failed to read file!"));
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "Failed to write file!"));
}

TEST_F(MissionFeedTest, CachedDocumentIsUsedWhileOffline) {
    // Gives entry 3 where the built-in document would give 0, so the entry shows which of them was
    // used. The weekly feed has no cache here and is not looked at.
    const std::string cached = Document(DaysAgo(23), 10);
    std::string error;
    ASSERT_TRUE(engine::Files::WriteAllText(CachePath(UpdateDailyAndWeeklyMissions::DAILY_MISSIONS_XML),
                                            cached, error));
    ASSERT_TRUE(Offline());
    EXPECT_EQ(EntryOf(Save().DailyMission()), 3);
    EXPECT_EQ(Cached(UpdateDailyAndWeeklyMissions::DAILY_MISSIONS_XML), cached);
}

TEST_F(MissionFeedTest, NothingValidKeepsTheStoredMissionEvenOnANewDay) {
    // The built-in documents fail in two different ways: one is not XML, the other parses but has
    // no missions.
    WriteBuiltIn("missions/Daily", "not a document");
    WriteBuiltIn("missions/Weekly", Document(Today(), 0));
    // This mission has no condition and the stored day is 1 instead of 69. Either would normally
    // have it replaced, but with no valid document there is nothing to replace it with.
    std::shared_ptr<XmlMission> stored = std::make_shared<XmlMission>();
    Save().SetDailyMission(stored);
    Save().SetLastDayPlayed(1);
    ASSERT_TRUE(Offline());
    EXPECT_EQ(Save().DailyMission(), stored);
    EXPECT_EQ(Save().WeeklyMission(), nullptr);
    // A built-in document that does not validate must not reach the cache.
    EXPECT_FALSE(engine::Files::Exists(CachePath(UpdateDailyAndWeeklyMissions::DAILY_MISSIONS_XML)));
    EXPECT_EQ(Save().LastDayPlayed(), 69) << "the day is stamped whatever happens";
}

TEST_F(MissionFeedTest, NewYearsDayReplacesTheMissions) {
    SetToday(year{2026} / December / day{31});
    // Counted from 1 December, the 31st is day 30: daily 30 % 10 = 0, weekly 30 / 7 = 4. On 1
    // January it is day 31: daily 31 % 10 = 1, weekly still 4.
    const std::string document = Document(year{2026} / December / day{1}, 10);
    ASSERT_TRUE(Serve(document, document));
    EXPECT_EQ(Save().LastDayPlayed(), 365);
    EXPECT_EQ(Save().LastWeekPlayed(), 52);
    std::shared_ptr<XmlMission> daily = Save().DailyMission();
    std::shared_ptr<XmlMission> weekly = Save().WeeklyMission();
    EXPECT_EQ(EntryOf(daily), 0);  // 30 days
    EXPECT_EQ(EntryOf(weekly), 4);

    SetToday(year{2027} / January / day{1});
    // The documents are the same as before, so only the date can cause the replacement. Day and
    // week both fall, from 365 to 1 and from 52 to 0, so the feed has to look for a different
    // number and not for a larger one.
    ASSERT_TRUE(Serve(document, document));
    EXPECT_EQ(Save().LastDayPlayed(), 1);
    EXPECT_EQ(Save().LastWeekPlayed(), 0);
    EXPECT_NE(Save().DailyMission(), daily);
    EXPECT_EQ(EntryOf(Save().DailyMission()), 1);
    EXPECT_NE(Save().WeeklyMission(), weekly) << "a new calendar week, though the entry is the same";
    EXPECT_EQ(EntryOf(Save().WeeklyMission()), 4);
}

TEST_F(MissionFeedTest, DownloadsRunOneAfterTheOtherDailyFirst) {
    const std::string document = Document(Today(), 2);
    ASSERT_TRUE(Serve(document, document));
    const std::vector<std::string> requests = server.Requests();
    // Exactly two requests also means that neither download is repeated. Fatal, because the lines
    // below index the list.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], "/Daily.xml");
    EXPECT_EQ(requests[1], "/Weekly.xml");
}

}  // namespace
