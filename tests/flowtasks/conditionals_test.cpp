/*
 * Evaluates flow conditions in three groups. Some read the level, save record or purchase directly
 * and can be checked at any time. Others collect bus events, save changes or trigger contacts, and
 * these hear them only between Enable and Disable. The last group is the connectivity probe, which
 * talks to a local test server and gets its result some frames after it is enabled.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/globals.h"
#include "core/levels/level_data.h"
#include "engine/testing/http_test_server.h"
#include "flowtasks/conditionals/event_conditions.h"
#include "flowtasks/conditionals/level_conditions.h"
#include "flowtasks/conditionals/service_conditions.h"
#include "progression/rewards/purchases.h"
#include "tests/flowtasks/flow_task_fixture.h"

namespace {

using engine::TriggerCheckType;
using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;
using Zorbel::Levels::LevelData;
using Zorbel::Levels::LevelTypes;
namespace C = Zorbel::GraphTasks::Conditionals;

class ConditionalTest : public flowtasks_test::FlowTaskTest {
  protected:
    // Attaches the task and evaluates it without enabling it, which is enough for conditions that
    // read current state. The same task may be passed again after its parameters change.
    template <class T>
    bool Check(T& task) {
        host.Attach(task);
        return task.Check();
    }
};

TEST_F(ConditionalTest, LevelKindsOverEveryLevelType) {
    struct Case {
        LevelTypes type;
        bool boss, endless, regular;
    };
    const std::vector<Case> cases = {
        {LevelTypes::ONE, false, false, true},   {LevelTypes::TWO, false, false, true},
        {LevelTypes::THREE, false, false, true}, {LevelTypes::FOUR, false, false, true},
        {LevelTypes::FIVE, false, false, true},  {LevelTypes::SIX, false, false, true},
        {LevelTypes::BOSS, true, false, false},  {LevelTypes::ENDLESS, false, true, false},
    };
    C::IsBossLevel boss;
    C::IsEndlessLevel endless;
    C::IsRegularLevel regular;
    // Without a level all three answer false, so a regular level is not merely one that is neither
    // boss nor endless.
    EXPECT_FALSE(Check(boss) || Check(endless) || Check(regular)) << "no level";
    // In each row exactly one of the three conditions holds, so a level type that fell into two
    // groups or none would show up here.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        LevelData level;
        level.m_levelType = c.type;
        boss.levelData.SetValue(&level);
        endless.levelData.SetValue(&level);
        regular.levelData.SetValue(&level);
        EXPECT_EQ(Check(boss), c.boss);
        EXPECT_EQ(Check(endless), c.endless);
        EXPECT_EQ(Check(regular), c.regular);
    }
}

TEST_F(ConditionalTest, SaveRecordQueriesReadTheLevelKeyAndTheTutorialFlag) {
    LevelData level;
    level.m_chapter = Zorbel::Levels::Chapter::THREE;
    level.m_levelType = LevelTypes::BOSS;
    C::IsLevelCompleted completed;
    C::IsLevelUnlocked unlocked;
    C::HasCompletedLevelOverviewTutorial tutorial;
    completed.levelData.SetValue(&level);
    unlocked.levelData.SetValue(&level);
    EXPECT_FALSE(Check(completed) || Check(unlocked) || Check(tutorial));
    // The record is written directly under the key built from the level, so the conditions must
    // derive the same key to find it.
    const std::string key =
        Zorbel::Levels::LevelUtils::ChapterAndLevelToString(level.Chapter(), level.LevelType());
    Globals::SaveData().SetIsLevelCompleted(key, true);
    Globals::SaveData().SetIsLevelUnlocked(key, true);
    Globals::SaveData().SetHasCompletedLevelOverviewTutorial(true);
    EXPECT_TRUE(Check(completed) && Check(unlocked) && Check(tutorial));
}

TEST_F(ConditionalTest, LevelTypeAndGameStateWithoutTheirObjectsAnswerFalse) {
    C::IsLevelType type;
    type.levelType.SetValue(LevelTypes::ONE);
    C::IsGameStateSuccess success;
    EXPECT_FALSE(Check(type));
    EXPECT_FALSE(Check(success));
}

TEST_F(ConditionalTest, CanAffordPurchaseComparesTheBalanceWithTheCost) {
    Zorbel::Rewards::UpgradePurchase item;
    item.m_cost = 50;
    C::CanAffordPurchase afford;
    EXPECT_FALSE(Check(afford)) << "no asset";
    afford.purchaseAsset.SetValue(&item);
    // The values sit on either side of the cost of 50. A balance equal to the cost is enough,
    // while 49 is not.
    for (int balance : {49, 50, 51}) {
        SCOPED_TRACE(balance);
        Globals::SaveData().SetNumPrismexTokens(balance);
        EXPECT_EQ(Check(afford), balance >= 50);
    }
}

// ---- event-fed conditions ---------------------------------------------------------------------

TEST_F(ConditionalTest, HasRecievedEventCountsOnlyArrivalsWhileEnabled) {
    auto& bus = Globals::EventDispatcher();
    C::HasRecievedEvent task;
    task.gameEventParameter.SetValue(GameEvents::REWARDS_CLAIMED);
    host.Attach(task);
    // Sent before the enable, so it must leave no trace in the first check.
    bus.DispatchEvent(Message(GameEvents::REWARDS_CLAIMED));
    task.Enable();
    EXPECT_FALSE(task.Check()) << "dispatched before the enable";
    bus.DispatchEvent(Message(GameEvents::GAME_RESET));
    EXPECT_FALSE(task.Check());
    bus.DispatchEvent(Message(GameEvents::REWARDS_CLAIMED));
    EXPECT_TRUE(task.Check());
    EXPECT_TRUE(task.Check()) << "the flag holds until the next enable";
    task.Disable();
    EXPECT_EQ(bus.ListenerCount(GameEvents::REWARDS_CLAIMED), 0u);
    // Enabling again clears the flag left from the previous period, so an old arrival does not
    // count twice.
    task.Enable();
    EXPECT_FALSE(task.Check());
    task.Disable();
}

TEST_F(ConditionalTest, SaveConditionsHearEachChangeWhileEnabledOnly) {
    C::OnSaveModified raised;
    C::WasSaveModified was;
    host.Attach(raised);
    host.Attach(was);
    raised.Enable();
    was.Enable();
    EXPECT_FALSE(raised.Check());
    EXPECT_FALSE(was.Check());

    Globals::SaveData().SetNumPrismexTokens(5);
    EXPECT_TRUE(raised.Check());
    // The check itself uses up the flag of OnSaveModified, so asking again without another change
    // gives false.
    EXPECT_FALSE(raised.Check()) << "raised once per change";
    EXPECT_TRUE(was.Check());

    raised.Disable();
    was.Disable();
    // Both conditions are off during this change, and enabling them afterwards must not make up
    // for it.
    Globals::SaveData().SetNumPrismexTokens(6);
    raised.Enable();
    was.Enable();
    EXPECT_FALSE(raised.Check()) << "a change while disabled is not heard";
    EXPECT_FALSE(was.Check());
    raised.Disable();
    Globals::SaveData().SetNumPrismexTokens(7);
    EXPECT_FALSE(raised.Check());
    was.Disable();
}

TEST_F(ConditionalTest, CheckTriggerTargetOverKindsAndColliders) {
    engine::SceneObject& target = world.CreateObject("target");
    engine::SceneObject& other = world.CreateObject("other");
    // One contact, then the answer of a check right after it.
    struct Step {
        bool enter;
        bool ofTarget;
        bool answer;
    };
    struct Case {
        const char* what;
        TriggerCheckType kind;
        std::vector<Step> steps;
    };
    // Enter and Exit react only to the target's own contact. Stay is looser: an entry by either
    // object makes it true, and an exit by either clears it. In the last row the target is still
    // inside when the other object leaves, yet the answer is false until the next entry.
    const std::vector<Case> cases = {
        {"enter", TriggerCheckType::Enter, {{true, false, false}, {true, true, true}, {false, true, false}}},
        {"exit", TriggerCheckType::Exit, {{true, true, false}, {false, false, false}, {false, true, true}}},
        {"stay: the target", TriggerCheckType::Stay, {{true, true, true}, {false, true, false}}},
        {"stay: another in, any exit clears",
         TriggerCheckType::Stay,
         {{true, false, true}, {true, true, true}, {false, false, false}, {true, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new task for each case, so that contacts noted in one cannot affect the next.
        C::CheckTriggerTarget task;
        task.target.SetValue(&target);
        task.checkType.SetValue(c.kind);
        host.Attach(task);
        task.Enable();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& s = c.steps[i];
            engine::SceneObject& who = s.ofTarget ? target : other;
            // The contact is reported to the task directly, so no colliders or physics steps are
            // involved.
            if (s.enter)
                task.NotifyTriggerEnter(who);
            else
                task.NotifyTriggerExit(who);
            EXPECT_EQ(task.Check(), s.answer);
        }
        task.Disable();
    }
}

// ---- the connectivity probe -------------------------------------------------------------------

class NetworkProbeTest : public ConditionalTest {
  protected:
    // Steps frames with a short real pause until the probe's request was answered or `frames` ran.
    void Run(int frames) {
        // The server answers in real time, so frames without a pause could run out before the
        // reply arrives. The loop watches the fixture's own task and cannot be used for another
        // probe.
        for (int i = 0; i < frames; ++i) {
            world.Step();
            if (task.IsRaised()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    engine::testing::HttpTestServer server;
    C::IsNetworkAvailable task;
};

TEST_F(NetworkProbeTest, AnOkAnswerRaisesTheResult) {
    server.Serve("/", 200, "home");
    // The probe takes its address from these settings, so they have to be in place before it is
    // enabled.
    PublisherSettings::Current().webSiteRoot = server.Url("/");
    host.Attach(task);
    task.Enable();
    EXPECT_FALSE(task.Check()) << "an evaluation alone answers false";
    // At most 2000 frames with 2 ms of pause each, so at least 4 s before giving up, but the loop
    // ends as soon as the answer is in.
    Run(2000);
    EXPECT_TRUE(task.Check());
    task.Disable();
}

TEST_F(NetworkProbeTest, ErrorsAndLateAnswersRaiseNothing) {
    server.Serve("/", 200, "home");
    server.Serve("/missing", 404, "no");
    struct Case {
        const char* what;
        std::string address;
        bool disableFirst;
    };
    // The first three rows fail in different ways: an error status, a refused connection and no
    // address at all. The last uses the page that answers 200, so only the early disable can
    // explain why nothing is raised.
    const std::vector<Case> cases = {
        {"404", server.Url("/missing"), false},
        {"refused", "http://127.0.0.1:1/", false},
        {"no address", "", false},
        {"disabled before the answer", server.Url("/"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PublisherSettings::Current().webSiteRoot = c.address;
        C::IsNetworkAvailable probe;
        host.Attach(probe);
        probe.Enable();
        if (c.disableFirst) probe.Disable();
        // There is no early exit, since the point is that nothing arrives. Each case waits out 300
        // steps of at least 1 ms, about 0.3 s, to give a late answer time to show.
        for (int i = 0; i < 300; ++i) {
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(probe.IsRaised());
        // The last case has already disabled its probe, so only those still enabled are turned off
        // here.
        if (probe.IsEnabled()) probe.Disable();
    }
}

}  // namespace
