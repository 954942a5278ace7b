/*
 * Runs flow task actions one at a time and checks the status they end with and what they leave in
 * a text, the save record, the blackboard, the mixer or the event bus. A test sets the parameters,
 * attaches the task to the host and executes it. Actions that finish at once return their final
 * status from Execute, while the others return Running and are carried on by ticks, world steps or
 * bus events. Preferences and the bundle manager are reached through static calls, so the tests
 * that use them reset them before and after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/audio/audio_mixer_manager.h"
#include "core/bundles/bundle_manager.h"
#include "core/globals.h"
#include "core/levels/level_data.h"
#include "core/settings/zorbel_preferences.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/io/preferences.h"
#include "engine/ui/text.h"
#include "flowtasks/actions/ad_actions.h"
#include "flowtasks/actions/audio_actions.h"
#include "flowtasks/actions/event_actions.h"
#include "flowtasks/actions/loading_actions.h"
#include "flowtasks/actions/results_actions.h"
#include "flowtasks/actions/save_actions.h"
#include "flowtasks/conditionals/service_conditions.h"
#include "gameplay/level/level_data_container.h"
#include "tests/flowtasks/flow_task_fixture.h"

namespace {

using engine::ActionStatus;
using engine::LogLevel;
using engine::Variable;
using Zorbel::Events::GameEvents;
using Zorbel::Levels::LevelData;
using Zorbel::Levels::LevelTypes;
namespace A = Zorbel::GraphTasks::Actions;

class ActionTest : public flowtasks_test::FlowTaskTest {};

// ---- the count-up -----------------------------------------------------------------------------

class CountUpTest : public ActionTest {
  protected:
    // The text starts as "untouched" so that a task which never writes can be told from one which
    // writes a number.
    CountUpTest() {
        text = &agent.AddComponent<engine::Text>();
        text->text = "untouched";
        host.Attach(task);
        task.textMesh.SetValue(text);
    }
    // Can be called again between runs, which lets one attached task be executed with several sets
    // of values.
    void Setup(int from, int to, float seconds) {
        task.startValue.SetValue(from);
        task.endValue.SetValue(to);
        task.duration.SetValue(seconds);
    }

    A::CountUpCurrency task;
    engine::Text* text = nullptr;
};

TEST_F(CountUpTest, CountsOverTheDurationAndEndsOnTheFrameShowingTheEndValue) {
    Setup(0, 100, 2.0f);
    EXPECT_EQ(host.Execute(task), ActionStatus::Running);
    // A tick shows the count as it stood before that tick's time is added. Five ticks of 0.5 s
    // therefore show 0, 0.5, 1, 1.5 and 2 seconds out of 2, which gives 0, 25, 50, 75 and 100.
    const std::vector<std::string> expected = {"0", "25", "50", "75", "100"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // Checked before the last tick too, so the task may end only on the tick that writes 100,
        // neither earlier nor one frame later.
        EXPECT_TRUE(task.IsRunning());
        host.Tick(task, 0.5f);
        EXPECT_EQ(text->text, expected[i]);
    }
    EXPECT_EQ(task.Status(), ActionStatus::Success);
}

TEST_F(CountUpTest, IsFrozenWhileTheGameIsPaused) {
    Setup(0, 100, 2.0f);
    host.Execute(task);
    host.Tick(task, 0.5f);
    host.Tick(task, 0.5f);
    ASSERT_EQ(text->text, "25");
    // These ticks pass zero game time and half a second of unscaled time. The two ticks before
    // them added 1 s, of which only 0.5 s has been shown, so the text moves once from 25 to 50 and
    // then stays. Counting unscaled time would have taken it to 100.
    for (int i = 0; i < 10; ++i) host.Tick(task, 0.0f, 0.5f);
    EXPECT_EQ(text->text, "50") << "the frame after the pause shows where the count stood";
    EXPECT_TRUE(task.IsRunning());
}

TEST_F(CountUpTest, EqualValuesEndAtOnceWithoutTouchingTheText) {
    Setup(7, 7, 2.0f);
    // Success comes straight from Execute, with no tick needed.
    EXPECT_EQ(host.Execute(task), ActionStatus::Success);
    EXPECT_EQ(text->text, "untouched");
}

TEST_F(CountUpTest, ANonPositiveDurationShowsTheEndValueOnTheFirstFrame) {
    // Zero and negative durations share one path: the first tick writes the end value and
    // finishes. The second round also shows that a finished task can be executed again.
    for (float seconds : {0.0f, -1.0f}) {
        SCOPED_TRACE(seconds);
        Setup(0, 100, seconds);
        host.Execute(task);
        host.Tick(task, 0.5f);
        EXPECT_EQ(text->text, "100");
        EXPECT_EQ(task.Status(), ActionStatus::Success);
    }
}

TEST_F(CountUpTest, RestartsTheSoundOnEveryFrameAndCountsDown) {
    engine::AudioClip tick("tick", 0.1f);
    auto& source = agent.AddComponent<engine::AudioSource>();
    source.clip.Reset(&tick);
    task.audioSource.SetValue(&source);
    // Counting down from 10 to 0 over 1 s, the first tick shows 10. The second shows the state at
    // 0.25 s, which is 10 - 2.5 = 7.5, rounded down to 7.
    Setup(10, 0, 1.0f);
    host.Execute(task);
    host.Tick(task, 0.25f);
    host.Tick(task, 0.25f);
    EXPECT_EQ(text->text, "7") << "floor of 7.5";
    // Two ticks must give two Play requests, one for each frame.
    EXPECT_EQ(engine::AudioDevice::Get(world).Count(engine::AudioAction::Play, "tick"), 2u);
}

// ---- time and the bus -------------------------------------------------------------------------

TEST_F(ActionTest, WaitForSecondsUnscaledEndsWhileTheGameIsPaused) {
    A::WaitForSecondsUnscaled task;
    task.waitTimeParameter.SetValue(1.0f);
    host.Attach(task);
    host.Execute(task);
    // Game time stands still here, so only the unscaled step can end the wait. Unlike the
    // count-up, this task counts the first tick: 0.5 s is short of the 1 s wait, and the second
    // tick reaches it exactly.
    host.Tick(task, 0.0f, 0.5f);
    EXPECT_TRUE(task.IsRunning());
    host.Tick(task, 0.0f, 0.5f);
    EXPECT_EQ(task.Status(), ActionStatus::Success);
}

TEST_F(ActionTest, WaitForGameEventEndsOnItsEventOnlyAndLeavesTheBusWhenStopped) {
    A::WaitForGameEvent task;
    task.gameEvent.SetValue(GameEvents::REWARDS_CLAIMED);
    host.Attach(task);
    host.Execute(task);
    auto& bus = Globals::EventDispatcher();
    // Another event must leave the wait running.
    bus.DispatchEvent(Zorbel::Events::Message(GameEvents::GAME_RESET));
    EXPECT_TRUE(task.IsRunning());
    bus.DispatchEvent(Zorbel::Events::Message(GameEvents::REWARDS_CLAIMED));
    EXPECT_EQ(task.Status(), ActionStatus::Success);
    // The task has to take its listener off the bus when it ends, or later events would still
    // reach a finished task.
    EXPECT_EQ(bus.ListenerCount(GameEvents::REWARDS_CLAIMED), 0u);

    // The second run covers the other way out: an interrupt before the event arrives must remove
    // the listener as well.
    host.Execute(task);
    task.Interrupt();
    EXPECT_EQ(bus.ListenerCount(GameEvents::REWARDS_CLAIMED), 0u);
}

TEST_F(ActionTest, DispatchGameEventReachesTheBusListeners) {
    A::WaitForGameEvent waiter;
    waiter.gameEvent.SetValue(GameEvents::AD_COMPLETE);
    host.Attach(waiter);
    // The waiter has to be listening before the dispatch runs. Delivery happens inside the
    // dispatching Execute, so the waiter has already succeeded when that call returns, without a
    // tick.
    host.Execute(waiter);
    A::DispatchGameEvent dispatch;
    dispatch.gameEvent.SetValue(GameEvents::AD_COMPLETE);
    host.Attach(dispatch);
    EXPECT_EQ(host.Execute(dispatch), ActionStatus::Success);
    EXPECT_EQ(waiter.Status(), ActionStatus::Success);
}

// ---- save and levels --------------------------------------------------------------------------

TEST_F(ActionTest, LoadSaveWithoutABackEndFailsWithAnError) {
    A::LoadSave task;
    host.Attach(task);
    // With saveInterfaceParameter left unset, the task ends as a failure and writes an error to
    // the log.
    EXPECT_EQ(host.Execute(task), ActionStatus::Failure);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "no save interface"));
}

// A save back end whose answers the test chooses. Load hands over a new record even when it
// returns false, so the record and the found flag can be checked separately.
class FixedBackEnd : public engine::Component, public Zorbel::Save::ISaveInterface {
  public:
    bool found = false;
    int tokens = 0;
    bool Load(std::shared_ptr<Zorbel::Save::SaveData>& data) override {
        data = std::make_shared<Zorbel::Save::SaveData>();
        data->SetNumPrismexTokens(tokens);
        return found;
    }
    bool Save(Zorbel::Save::SaveData&) override { return true; }
};

TEST_F(ActionTest, LoadSaveReplacesTheHubRecordAndReportsWhetherStoredDataWasFound) {
    struct Case {
        bool found;
        ActionStatus status;
    };
    // The flag returned by Load decides the status: true gives Success and false gives Failure.
    // The token count is then read from the hub's record, not from the back end.
    for (const Case c : {Case{true, ActionStatus::Success}, Case{false, ActionStatus::Failure}}) {
        SCOPED_TRACE(c.found);
        auto& backEnd = agent.AddComponent<FixedBackEnd>();
        backEnd.found = c.found;
        backEnd.tokens = 321;
        A::LoadSave task;
        task.saveInterfaceParameter.SetValue(&backEnd);
        host.Attach(task);
        EXPECT_EQ(host.Execute(task), c.status);
        EXPECT_EQ(Globals::SaveData().NumPrismexTokens(), 321);
        // Each round adds its own back end to the agent, so the old one is removed before the next
        // round.
        world.DestroyImmediate(&backEnd);
    }
}

TEST_F(ActionTest, LevelActionsWriteTheLevelKeyAndNullLevelsChangeNothing) {
    LevelData level;
    level.m_chapter = Zorbel::Levels::Chapter::TWO;
    level.m_levelType = LevelTypes::THREE;
    // The same helper builds the key here, so the check holds only if the actions file progress
    // under the level's own chapter and type.
    const std::string key =
        Zorbel::Levels::LevelUtils::ChapterAndLevelToString(level.Chapter(), level.LevelType());

    A::MarkLevelCompleted complete;
    A::UnlockLevel unlock;
    host.Attach(complete);
    host.Attach(unlock);
    // No level has been set yet. Both actions still report Success and write no progress entry, so
    // a missing level does not stop a flow.
    EXPECT_EQ(host.Execute(complete), ActionStatus::Success);
    EXPECT_EQ(host.Execute(unlock), ActionStatus::Success);
    EXPECT_TRUE(Globals::SaveData().LevelProgress().Size() == 0u);

    complete.levelData.SetValue(&level);
    unlock.levelData.SetValue(&level);
    host.Execute(complete);
    host.Execute(unlock);
    EXPECT_TRUE(Globals::SaveData().GetIsLevelCompleted(key));
    EXPECT_TRUE(Globals::SaveData().GetIsLevelUnlocked(key));

    A::MarkTutorialCompleted tutorial;
    host.Attach(tutorial);
    host.Execute(tutorial);
    EXPECT_TRUE(Globals::SaveData().GetHasCompletedLevelOverviewTutorial());
}

TEST_F(ActionTest, LevelGettersFallBackToTheDefault) {
    LevelData first, last, fallback;
    // A chain of two: first leads to last, and last has no successor, so asking for the level
    // after it has to give the fallback.
    first.m_nextLevel.Reset(&last);
    // The getters deliver their result through a blackboard variable. It must exist before Bind,
    // and both getters below write to the same one.
    host.GetBlackboard().Add("out", Variable::ObjectRef(nullptr));

    A::GetNextLevelData next;
    host.Attach(next);
    ASSERT_TRUE(host.Bind(next.saveAs, "out"));
    next.defaultLevelData.SetValue(&fallback);
    next.levelData.SetValue(&first);
    host.Execute(next);
    EXPECT_EQ(next.saveAs.Value(), &last);
    next.levelData.SetValue(&last);
    host.Execute(next);
    EXPECT_EQ(next.saveAs.Value(), &fallback) << "the last level of the game";

    A::GetLevelData current;
    host.Attach(current);
    ASSERT_TRUE(host.Bind(current.saveAs, "out"));
    current.defaultLevelData.SetValue(&fallback);
    host.Execute(current);
    EXPECT_EQ(current.saveAs.Value(), &fallback) << "no level container";
    // From here on the container holds a level, which must win over the default that was returned
    // just before.
    Zorbel::Levels::LevelDataContainer::UpdatePersistentObject(&first);
    host.Execute(current);
    EXPECT_EQ(current.saveAs.Value(), &first);
}

// ---- audio ------------------------------------------------------------------------------------

class AudioActionTest : public ActionTest {
  protected:
    AudioActionTest() {
        // Drops stored sound switches before the manager becomes active, so that settings from an
        // earlier test cannot affect this one.
        engine::Preferences::ResetForTests();
        mixer.exposedParameters = {{"MUSIC_VOLUME", 0.0f}, {"SFX_VOLUME", 0.0f}, {"OTHER", 0.0f}};
        auto& o = world.CreateObject("mixer", nullptr, false);
        // The mixer is assigned while the object is still inactive, so the manager already has it
        // on activation.
        o.AddComponent<Zorbel::Audio::AudioMixerManager>().m_mainMixer.Reset(&mixer);
        o.SetActive(true);
    }
    ~AudioActionTest() override { engine::Preferences::ResetForTests(); }
    float Get(const char* name) const {
        // The starting value differs from the ones the tests expect (0, -80 and -12.5), so it
        // cannot pass for a real reading.
        float v = 1.0f;
        mixer.GetFloat(name, v);
        return v;
    }
    template <class T>
    void Run() {
        // Suits only actions that need no parameters and finish within Execute.
        T task;
        host.Attach(task);
        EXPECT_EQ(host.Execute(task), ActionStatus::Success);
    }

    engine::AudioMixer mixer;
};

TEST_F(AudioActionTest, UnduckRestoresOnlyWhatThePreferencesAllow) {
    using Zorbel::Utils::ZorbelPreferences;
    ZorbelPreferences::SetSFXEnabled(true);
    ZorbelPreferences::SetMusicEnabled(false);
    // Ducking has to leave both channels at -80. Unducking then consults the preferences, so
    // effects return to 0 while music, which is disabled, stays down.
    Run<A::DuckAudio>();
    EXPECT_EQ(Get("SFX_VOLUME"), -80.0f);
    EXPECT_EQ(Get("MUSIC_VOLUME"), -80.0f);
    Run<A::UnduckAudio>();
    EXPECT_EQ(Get("SFX_VOLUME"), 0.0f);
    EXPECT_EQ(Get("MUSIC_VOLUME"), -80.0f) << "music is switched off";

    A::SetAudioMixerParameter set;
    set.ParameterName.SetValue("OTHER");
    set.ParameterValue.SetValue(-12.5f);
    host.Attach(set);
    host.Execute(set);
    EXPECT_EQ(Get("OTHER"), -12.5f);
}

// ---- ads --------------------------------------------------------------------------------------

TEST_F(ActionTest, PlayAdEndsWithSuccessWhenTheAdFailsAndSavesTheAnswer) {
    A::PlayAd task;
    // Starts as true, so finding false afterwards proves that the task wrote its answer.
    host.GetBlackboard().Add("played", Variable::Bool(true));
    host.Attach(task);
    ASSERT_TRUE(host.Bind(task.saveAs, "played"));
    task.adType.SetValue(AdType::RESULTS);
    // Success says only that the step is over. Whether an ad was played is told by the saved
    // variable, which a flow has to read to tell the two apart.
    EXPECT_EQ(host.Execute(task), ActionStatus::Success) << "no manager: the answer is false at once";
    EXPECT_FALSE(host.GetBlackboard().Find("played")->GetBool());
}

// ---- bundles ----------------------------------------------------------------------------------

TEST_F(ActionTest, BundleWaitsEndWithSuccessOnceTheirRequestCompletesDeliveredOrNot) {
    Zorbel::AssetBundles::BundleManager::ResetForTests();  // no content server: every download fails
    A::InitializeAssetBundleManifest manifest;
    A::LoadAssetBundle bundle;
    bundle.assetBundleName.SetValue("leveltwo");
    host.Attach(manifest);
    host.Attach(bundle);
    host.Execute(manifest);
    host.Execute(bundle);
    // The requests finish while the world is stepped. The limit of 200 steps keeps one that never
    // completes from hanging the test, and the status checks below then fail instead.
    for (int i = 0; i < 200 && (manifest.IsRunning() || bundle.IsRunning()); ++i) world.Step();
    EXPECT_EQ(manifest.Status(), ActionStatus::Success);
    EXPECT_EQ(bundle.Status(), ActionStatus::Success);

    Zorbel::GraphTasks::Conditionals::IsAssetBundleLoaded loaded;
    loaded.assetBundleName.SetValue("leveltwo");
    Zorbel::GraphTasks::Conditionals::IsAssetBundleManifestInitialized initialized;
    host.Attach(loaded);
    host.Attach(initialized);
    // The waits succeeded although nothing was delivered, so a flow has to ask these conditions
    // whether the content is really there.
    EXPECT_FALSE(loaded.Check());
    EXPECT_FALSE(initialized.Check());
    Zorbel::AssetBundles::BundleManager::ResetForTests();
}

}  // namespace
