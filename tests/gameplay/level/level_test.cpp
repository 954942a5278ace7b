/*
 * Checks a level from its set-up to its results: scene loading, the start of the waves, the run's
 * time and tokens, star ratings, unlocks, the progress text and a trigger relay. LevelTest fills a
 * content store with small scenes, templates and a one-wave collection, and its helpers build
 * levels and the set-up object. Tests then step the world until the set-up has finished, or
 * dispatch game events and read back the GameState and the save data. The objects tagged LevelData
 * and GameState live in the persistent scene, which is how the chosen level and the outcome reach
 * the results components after a scene change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/bundles/bundle_manager.h"
#include "core/events/event_dispatcher.h"
#include "core/globals.h"
#include "core/loading/loading_screen.h"
#include "core/register_core_types.h"
#include "core/save/save_data.h"
#include "engine/anim/animator_controller.h"
#include "engine/content/content.h"
#include "engine/content/scene_manager.h"
#include "engine/core/clock.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "gameplay/enemies/enemy_trackers.h"
#include "gameplay/level/game_state.h"
#include "gameplay/level/level_data_container.h"
#include "gameplay/level/level_relays.h"
#include "gameplay/level/level_results.h"
#include "gameplay/level/level_setup.h"
#include "gameplay/register_gameplay_types.h"
#include "gameplay/triggers/trigger_assets.h"
#include "gameplay/waves/wave_collections.h"

namespace {

using namespace Zorbel::Levels;
using namespace Zorbel::Gameplay;
using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;
using Zorbel::Loading::LoadingScreen;

// clang-format off
const char* kLoadingTemplate = R"({"objects": [{"id": 1, "name": "Loading Screen", "tag": "LoadingScreen",
    "components": [{"id": 2, "type": "engine.Animator", "fields": {"controller": {"asset": "Anim/Loading"}}},
                   {"id": 3, "type": "Zorbel.Loading.LoadingScreen", "fields": {"m_animator": {"ref": 2}}}]}]})";
// The loading screen template refers to this controller as Anim/Loading, and SetUp stores it under
// the matching path assets/Anim/Loading.asset.json.
const char* kLoadingController = R"({"type": "engine.AnimatorController", "fields": {
    "parameters": [{"name": "IsLoading", "type": "bool"}], "states": [{"name": "Idle"}]}})";
// There is no FiniteWaveManager in this template, so a test that finds one knows that the set-up
// added it.
const char* kWaveManagerTemplate = R"({"objects": [{"id": 1, "name": "Wave Manager", "tag": "WaveManager",
    "components": [{"id": 2, "type": "Zorbel.Waves.EnemyTracker"},
                   {"id": 3, "type": "Zorbel.Waves.EnemiesInWaveTracker"}]}]})";
// clang-format on

std::string OneObjectScene(const std::string& name) {
    // "Main" as the scene name gives a root called "MainRoot". The name goes into the JSON
    // unescaped, so it must not contain quotes or backslashes.
    return R"({"objects": [{"id": 1, "name": ")" + name + R"("}]})";
}

// The message carries a type and nothing else. It goes through the global dispatcher, so whatever
// should react must be listening before the call.
void Dispatch(GameEvents type) {
    Globals::EventDispatcher().DispatchEvent(Message(type));
}

class LevelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        Zorbel::AssetBundles::BundleManager::ResetForTests();
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        engine::RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        RegisterGameplayTypes(registry);
        engine::ProjectSettings settings;
        // "Missing" is deliberately not among these scenes; tests use it as a main scene that
        // cannot be resolved.
        for (const char* scene : {"Level", "Main", "Extra", "Wave1", "Results"}) {
            settings.scenes.push_back(std::string("scenes/") + scene + ".scene.json");
            content.AddFile(std::string("scenes/") + scene + ".scene.json",
                            OneObjectScene(std::string(scene) + "Root"));
        }
        content.SetSettings(settings);
        content.AddFile("assets/Anim/Loading.asset.json", kLoadingController);
        content.AddFile("templates/LoadingScreen.template.json", kLoadingTemplate);
        content.AddFile("templates/WaveManager.template.json", kWaveManagerTemplate);
        scenes.LoadScene("Level");
        world.Step();
        // Added after the first scene is up, so "Level" does not appear in loaded and the list
        // starts with what the set-up loads.
        scenes.sceneLoaded.AddListener(std::function<void(engine::Scene, engine::LoadSceneMode)>(
            [this](engine::Scene s, engine::LoadSceneMode) { loaded.push_back(s.Name()); }));

        auto& timed = static_cast<Zorbel::Triggers::TimedAsset&>(
            content.AddAsset("Conditions/Timed", std::make_unique<Zorbel::Triggers::TimedAsset>()));
        // Long enough for the wave to be still running when the set-up tests look at the result. A
        // test that needs a wave to end swaps the condition.
        timed.m_duration = 100.0f;
        waves = &static_cast<Zorbel::Waves::FiniteWaveCollection&>(
            content.AddAsset("Waves/Finite", std::make_unique<Zorbel::Waves::FiniteWaveCollection>()));
        Zorbel::Waves::FiniteWave wave;
        wave.m_condition.Reset(&timed);
        wave.m_scene = "Wave1";
        // The collection gets a copy of the wave, but the copy still refers to the one timed
        // condition, which the content store owns.
        waves->m_waves.push_back(wave);
    }
    void TearDown() override {
        Globals::ResetForTests();
        Zorbel::AssetBundles::BundleManager::ResetForTests();
    }

    // Chapter and type together give the key used in the save data, and the name plays no part in
    // it: TWO with THREE is "2 - 3", ONE with BOSS is "1 - B" and ONE with ENDLESS is "1 - E".
    LevelData& Level(const std::string& name, Chapter chapter, LevelTypes type) {
        auto& level =
            static_cast<LevelData&>(content.AddAsset("Levels/" + name, std::make_unique<LevelData>()));
        level.m_name = name;
        level.m_chapter = chapter;
        level.m_levelType = type;
        return level;
    }
    // The asset name is fixed, so this is meant for one call per test. Further levels come from
    // Level() with names of their own.
    LevelData& PlayableLevel(const std::string& mainScene, std::vector<std::string> additive = {}) {
        LevelData& level = Level("Playable", Chapter::ONE, LevelTypes::ONE);
        level.m_mainScene = mainScene;
        level.m_additiveScenes = std::move(additive);
        level.m_waveCollection.Reset(waves);
        return level;
    }
    // The level scene's set-up object, started in the next frame.
    LevelSetup& MakeSetup(LevelData* defaultLevel) {
        engine::SceneObject& o = world.CreateObject("Level Setup", nullptr, false);
        // Adding LevelSetup brings the two InstantiateOrGet components with it, which is why they
        // are fetched below and not added.
        LevelSetup& setup = o.AddComponent<LevelSetup>();
        setup.m_waveManagerTemplate.Reset(content.LoadTemplate("WaveManager"));
        o.GetComponent<InstantiateOrGetLevelData>()->m_defaultLevelData.Reset(defaultLevel);
        o.GetComponent<Zorbel::Loading::InstantiateOrGetLoadingScreen>()->m_loadingScreenTemplate.Reset(
            content.LoadTemplate("LoadingScreen"));
        // The references have to be set before this call. Activation already creates the loading
        // screen: tests use Screen() straight after MakeSetup, before any frame has run.
        o.SetActive(true);
        return setup;
    }
    LoadingScreen* Screen() const {
        engine::SceneObject* o = world.FindWithTag("LoadingScreen");
        return o ? o->GetComponent<LoadingScreen>() : nullptr;
    }
    // The result is null when no object has the tag and also when the tagged object has no
    // FiniteWaveManager. The tests for unusable collections accept either, since no waves run in
    // both cases.
    Zorbel::Waves::FiniteWaveManager* WaveManager() const {
        engine::SceneObject* o = world.FindWithTag("WaveManager");
        return o ? o->GetComponent<Zorbel::Waves::FiniteWaveManager>() : nullptr;
    }
    // The condition is tested before each frame, so one that already holds costs no step. It is
    // tested once more on return, which lets a condition that comes true in the last permitted
    // frame still count.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 100) {
        for (int i = 0; i < maxFrames && !done(); ++i) world.Step();
        return done();
    }
    static constexpr const char* kPathError =
        "Failed to get path for Missing! Maybe the required asset bundle isn't loaded?";

    // Must stay ahead of content and scenes, whose initialisers use it; members are initialised in
    // the order of their declaration.
    engine::testing::TestWorld world;
    engine::Content& content = engine::Content::Get(world);
    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    // Owned by the content store and shared by the levels of a test, so a change to its waves
    // affects all levels that refer to it.
    Zorbel::Waves::FiniteWaveCollection* waves = nullptr;
    std::vector<std::string> loaded;
};

TEST_F(LevelTest, ScenesLoadOneAfterAnotherThenTheScreenGoesAndTheFirstWaveComes) {
    LevelSetup& setup = MakeSetup(&PlayableLevel("Main", {"Extra"}));
    ASSERT_NE(Screen(), nullptr);
    // Shown by hand first, so that a hidden screen at the end proves that the set-up closed it.
    Screen()->ShowLoadingScreen();
    ASSERT_TRUE(StepUntil([&] { return setup.HasFinished(); }));
    // The order matters: main scene, then additive scenes, then the scene of the first wave. Main
    // remains the active scene although two others load after it.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Main", "Extra", "Wave1"}));
    EXPECT_EQ(scenes.GetActiveScene().Name(), "Main");
    EXPECT_FALSE(Screen()->IsShowing());
    ASSERT_NE(WaveManager(), nullptr);
    EXPECT_TRUE(WaveManager()->Enabled());
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

TEST_F(LevelTest, UnresolvableMainSceneIsLoggedOnceAndTheRestStillComes) {
    const std::string activeBefore = scenes.GetActiveScene().Name();
    LevelSetup& setup = MakeSetup(&PlayableLevel("Missing", {"Extra"}));
    Screen()->ShowLoadingScreen();
    ASSERT_TRUE(StepUntil([&] { return setup.HasFinished(); }));
    // The two counts work together: one path error and one error in total mean that the failed
    // scene causes no follow-up error, for instance when it would have been made active.
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Error, kPathError), 1u);
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(scenes.GetActiveScene().Name(), activeBefore);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Extra", "Wave1"}));
    EXPECT_FALSE(Screen()->IsShowing());
}

TEST_F(LevelTest, EmptyWaveCollectionStartsNoWaves) {
    LevelData& level = PlayableLevel("Main");
    // Takes out the collection that PlayableLevel put in. The set-up must still finish, activate
    // the main scene and hide the loading screen, or the player would be stuck behind it.
    level.m_waveCollection.Reset(nullptr);
    LevelSetup& setup = MakeSetup(&level);
    Screen()->ShowLoadingScreen();
    ASSERT_TRUE(StepUntil([&] { return setup.HasFinished(); }));
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "has no wave collection"));
    EXPECT_FALSE(Screen()->IsShowing());
    EXPECT_EQ(WaveManager(), nullptr);
    EXPECT_EQ(scenes.GetActiveScene().Name(), "Main");
}

TEST_F(LevelTest, WaveCollectionOfAnotherTypeStartsNoWaves) {
    LevelData& level = PlayableLevel("Main");
    // The reference accepts an asset that is not a wave collection, so the mismatch comes to light
    // when the set-up reads it and not at this assignment.
    level.m_waveCollection.Reset(
        &content.AddAsset("Conditions/True", std::make_unique<Zorbel::Triggers::TrueAsset>()));
    LevelSetup& setup = MakeSetup(&level);
    Screen()->ShowLoadingScreen();
    ASSERT_TRUE(StepUntil([&] { return setup.HasFinished(); }));
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "of another type"));
    EXPECT_FALSE(Screen()->IsShowing());
    EXPECT_EQ(WaveManager(), nullptr);
    EXPECT_EQ(loaded, std::vector<std::string>{"Main"});
}

TEST_F(LevelTest, NoChosenLevelUsesTheDefaultInAPersistentContainer) {
    LevelData& level = PlayableLevel("Main");
    LevelSetup& setup = MakeSetup(&level);
    ASSERT_TRUE(StepUntil([&] { return setup.HasFinished(); }));
    engine::SceneObject* object = world.FindWithTag("LevelData");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Name(), "Level Data Container (Singleton)");
    EXPECT_EQ(object->SceneId(), engine::World::kPersistentScene);
    ASSERT_NE(object->GetComponent<LevelDataContainer>(), nullptr);
    EXPECT_EQ(object->GetComponent<LevelDataContainer>()->Data(), &level);

    // Loading another scene must leave the container alone: the same object is found afterwards,
    // and no second one has been made.
    scenes.LoadScene("Results");
    world.Step();
    EXPECT_EQ(world.FindWithTag("LevelData"), object);
    EXPECT_EQ(world.FindGameObjectsWithTag("LevelData").size(), 1u);
}

TEST_F(LevelTest, ChosenLevelWinsOverTheDefault) {
    LevelData& chosen = Level("Chosen", Chapter::TWO, LevelTypes::BOSS);
    chosen.m_mainScene = "Main";
    chosen.m_waveCollection.Reset(waves);
    // The container has to exist before the set-up is activated, because the set-up falls back to
    // its default level when it finds none.
    engine::SceneObject* object = LevelDataContainer::UpdatePersistentObject(&chosen);
    EXPECT_EQ(LevelDataContainer::UpdatePersistentObject(&chosen), object);  // one container only
    // The default points to a scene that cannot be loaded. Had it been used, Main would not become
    // the active scene.
    LevelSetup& setup = MakeSetup(&PlayableLevel("Missing"));
    ASSERT_TRUE(StepUntil([&] { return setup.HasFinished(); }));
    EXPECT_EQ(scenes.GetActiveScene().Name(), "Main");
    EXPECT_EQ(setup.GetComponent<InstantiateOrGetLevelData>()->LevelData()->Data(), &chosen);
}

class GameStateTest : public LevelTest {
  protected:
    // The balance is set before the run is created because earnings are measured from it: a start
    // at 500 and an end at 620 make 120 earned. Called again in the same world, this restarts the
    // existing record.
    GameState& StartRun(int balance) {
        Globals::SaveData().SetNumPrismexTokens(balance);
        world.CreateObject("Create Game State").AddComponent<CreateGameState>();
        world.Step();
        engine::SceneObject* object = world.FindWithTag("GameState");
        // An ASSERT macro returns without a value and so cannot be used in a function that returns
        // a reference.
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<GameState>();
    }
};

TEST_F(GameStateTest, NewRunIsAFailureWithNothingEarned) {
    GameState& state = StartRun(300);
    EXPECT_EQ(state.GetSceneObject().Name(), "Game State (Singleton)");
    EXPECT_EQ(state.GetSceneObject().SceneId(), engine::World::kPersistentScene);
    // Failure is the starting state, so a run counts as a success only after a success event.
    EXPECT_EQ(state.State(), GameStates::FAILURE);
    EXPECT_FLOAT_EQ(state.ElapsedTime(), 0.0f);
    EXPECT_EQ(state.NumPrismexTokens(), 0);
}

TEST_F(GameStateTest, DoublingPaysTheEarnedTokensOntoTheCurrentBalance) {
    struct Case {
        const char* name;
        int paidAfterGameOver;
        int expectedBalance;
    };
    // Both cases start at 500 and end the game at 620, so 120 tokens are earned. Doubling pays
    // those 120 onto whatever the balance is by then: 620 + 120 = 740, or 650 + 120 = 770 when 30
    // more came in after the end. The earned count becomes 240 in both, so the late 30 are not
    // doubled.
    for (const Case& c : {Case{"balance unchanged", 0, 740}, Case{"tokens paid after game over", 30, 770}}) {
        SCOPED_TRACE(c.name);
        GameState& state = StartRun(500);
        Globals::SaveData().SetNumPrismexTokens(620);
        Dispatch(GameEvents::GAME_OVER_SUCCESS);
        EXPECT_EQ(state.NumPrismexTokens(), 120);
        Globals::SaveData().SetNumPrismexTokens(620 + c.paidAfterGameOver);
        state.DoublePrismexTokens();
        EXPECT_EQ(Globals::SaveData().NumPrismexTokens(), c.expectedBalance);
        EXPECT_EQ(state.NumPrismexTokens(), 240);
    }
}

TEST_F(GameStateTest, SegmentsAroundAResetAddUp) {
    GameState& state = StartRun(0);
    world.StepSeconds(40.0f);
    Dispatch(GameEvents::GAME_OVER_FAILURE);
    EXPECT_NEAR(state.ElapsedTime(), 40.0f, 0.05f);
    world.StepSeconds(5.0f);  // the results screen's time does not count
    // A reset opens a new segment but keeps the time collected so far: 40 s before it and 30 s
    // after it make 70 s. The 5 s and 3 s between an end and the next reset are left out.
    Dispatch(GameEvents::GAME_RESET);
    EXPECT_NEAR(state.ElapsedTime(), 40.0f, 0.05f);
    world.StepSeconds(30.0f);
    Dispatch(GameEvents::GAME_OVER_SUCCESS);
    EXPECT_NEAR(state.ElapsedTime(), 70.0f, 0.05f);
    EXPECT_EQ(state.State(), GameStates::SUCCESS);  // a new segment takes a new outcome
    world.StepSeconds(3.0f);
    Dispatch(GameEvents::GAME_RESET);
    EXPECT_NEAR(state.ElapsedTime(), 70.0f, 0.05f);
}

TEST_F(GameStateTest, PausedTimeDoesNotCount) {
    GameState& state = StartRun(0);
    world.StepSeconds(10.0f);
    // Frames still run at scale zero, but game time stands still. Measured in real time, the run
    // would come to 30 s and not 10 s.
    engine::Time::SetTimeScale(0.0f);
    world.StepSeconds(20.0f);
    engine::Time::SetTimeScale(1.0f);
    Dispatch(GameEvents::GAME_OVER_FAILURE);
    EXPECT_NEAR(state.ElapsedTime(), 10.0f, 0.05f);
}

TEST_F(GameStateTest, SecondEndEventDoesNotMoveTheOutcome) {
    GameState& state = StartRun(100);
    world.StepSeconds(10.0f);
    Globals::SaveData().SetNumPrismexTokens(150);
    Dispatch(GameEvents::GAME_OVER_SUCCESS);
    world.StepSeconds(10.0f);
    Globals::SaveData().SetNumPrismexTokens(170);
    // Without a reset in between, the first end event stands. Taking a later one would give 20 s
    // and 70 tokens in place of 10 s and 50.
    Dispatch(GameEvents::GAME_OVER_FAILURE);
    Dispatch(GameEvents::GAME_OVER_SUCCESS);
    EXPECT_EQ(state.State(), GameStates::SUCCESS);
    EXPECT_NEAR(state.ElapsedTime(), 10.0f, 0.05f);
    EXPECT_EQ(state.NumPrismexTokens(), 50);

    // A new level's start makes a new run of the same record.
    world.CreateObject("Create Game State").AddComponent<CreateGameState>();
    world.Step();
    EXPECT_EQ(world.FindGameObjectsWithTag("GameState").size(), 1u);
    EXPECT_EQ(state.State(), GameStates::FAILURE);
    // The state was already FAILURE here, so it is the elapsed time near zero that shows the clock
    // was restarted and the earlier 10 s dropped.
    Dispatch(GameEvents::GAME_OVER_FAILURE);
    EXPECT_EQ(state.State(), GameStates::FAILURE);
    EXPECT_NEAR(state.ElapsedTime(), 0.0f, 0.05f);
}

TEST_F(LevelTest, RatingCountsToThreeAndNeverLowersASavedRating) {
    LevelData& level = Level("Rated", Chapter::TWO, LevelTypes::THREE);
    LevelDataContainer::UpdatePersistentObject(&level);
    Zorbel::Save::SaveData& save = Globals::SaveData();
    auto& rating = world.CreateObject("Rating").AddComponent<IntermediateLevelRating>();
    EXPECT_EQ(rating.Rating(), LevelRating::ZERO_STARS);
    rating.IncrementRating();
    EXPECT_EQ(save.GetLevelRating("2 - 3"), LevelRating::ONE_STAR);
    // With the first increment this makes four, one more than the scale has, and the rating stays
    // at three stars.
    for (int i = 0; i < 3; ++i) rating.IncrementRating();
    EXPECT_EQ(rating.Rating(), LevelRating::THREE_STARS);
    EXPECT_EQ(save.GetLevelRating("2 - 3"), LevelRating::THREE_STARS);

    // A new attempt counts from zero by itself. Its single star is lower than the saved three, so
    // the save entry is left as it was.
    auto& replay = world.CreateObject("Replay").AddComponent<IntermediateLevelRating>();
    replay.IncrementRating();
    EXPECT_EQ(replay.Rating(), LevelRating::ONE_STAR);
    EXPECT_EQ(save.GetLevelRating("2 - 3"), LevelRating::THREE_STARS);
}

TEST_F(LevelTest, RatingWithoutALevelContainerSavesNothing) {
    // With no container there is no level to make a key from. Comparing the number of entries also
    // catches a rating stored under an empty or made-up key.
    const std::size_t entriesBefore = Globals::SaveData().LevelProgress().Size();
    auto& rating = world.CreateObject("Rating").AddComponent<IntermediateLevelRating>();
    rating.IncrementRating();
    EXPECT_EQ(rating.Rating(), LevelRating::ONE_STAR);
    EXPECT_EQ(Globals::SaveData().LevelProgress().Size(), entriesBefore);
}

TEST_F(LevelTest, ResultsFollowOutcomeNextLevelTypeAndChapterStars) {
    struct Case {
        const char* name;
        GameEvents outcome;
        LevelTypes nextType;
        bool chapterAllThreeStars;
        bool completed, nextUnlocked, endlessUnlocked;
    };
    // The three results depend on different things. Completion follows the outcome alone. The next
    // level needs a success and must not be an endless one. The endless level depends on the
    // chapter's stars alone, so it opens even in the second case, where the run failed.
    const Case cases[] = {
        {"success, regular next, all stars", GameEvents::GAME_OVER_SUCCESS, LevelTypes::TWO, true, true, true,
         true},
        {"failure, regular next, all stars", GameEvents::GAME_OVER_FAILURE, LevelTypes::TWO, true, false,
         false, true},
        {"success, endless next, stars missing", GameEvents::GAME_OVER_SUCCESS, LevelTypes::ENDLESS, false,
         true, false, false},
        {"success, regular next, stars missing", GameEvents::GAME_OVER_SUCCESS, LevelTypes::TWO, false, true,
         true, false},
        {"failure, endless next, stars missing", GameEvents::GAME_OVER_FAILURE, LevelTypes::ENDLESS, false,
         false, false, false},
    };
    LevelData& current = Level("One", Chapter::ONE, LevelTypes::ONE);
    LevelData& boss = Level("Boss", Chapter::ONE, LevelTypes::BOSS);
    LevelData& endless = Level("Endless", Chapter::ONE, LevelTypes::ENDLESS);
    LevelData& regularNext = Level("Two", Chapter::ONE, LevelTypes::TWO);
    LevelData& otherChapter = Level("Other", Chapter::TWO, LevelTypes::ENDLESS);
    // This level gets no stars in any case, which keeps chapter two's endless level locked
    // throughout.
    LevelData& otherChapterFirst = Level("OtherFirst", Chapter::TWO, LevelTypes::ONE);
    // Declared outside the loop because the results components of each case refer to it through a
    // plain pointer. The release() passes ownership on, so the collection is deleted once.
    auto all = std::unique_ptr<LevelCollection>(
        LevelCollection::Make({&current, &regularNext, &boss, &endless, &otherChapterFirst, &otherChapter})
            .release());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh save for each case, or an unlock from one case would still be there in the next.
        // The reference below has to be taken after the swap.
        Globals::SetSaveData(std::make_shared<Zorbel::Save::SaveData>());
        Zorbel::Save::SaveData& save = Globals::SaveData();
        current.m_nextLevel.Reset(c.nextType == LevelTypes::ENDLESS ? &endless : &regularNext);
        save.SetLevelRating("1 - 1", LevelRating::THREE_STARS);
        save.SetLevelRating("1 - 2", LevelRating::THREE_STARS);
        // The boss level counts towards the chapter's stars: two stars here are enough to keep the
        // endless level locked. The endless level itself has no rating, and that does not hold it
        // back.
        save.SetLevelRating("1 - B",
                            c.chapterAllThreeStars ? LevelRating::THREE_STARS : LevelRating::TWO_STARS);
        // Read after the ratings are set, to make sure that stars by themselves unlock nothing and
        // that later changes come from the results components.
        const bool endlessBefore = save.GetIsLevelUnlocked("1 - E");
        const bool nextBefore = save.GetIsLevelUnlocked("1 - 2");
        ASSERT_FALSE(endlessBefore);
        ASSERT_FALSE(nextBefore);

        LevelDataContainer::UpdatePersistentObject(&current);
        // Starts the record afresh for this case. Otherwise the outcome of the previous case would
        // stand, since a second end event without a reset is ignored.
        world.CreateObject("Create Game State").AddComponent<CreateGameState>();
        world.Step();
        Dispatch(c.outcome);

        // The outcome is dispatched before this load, so the results components have to read it
        // from the record that survives the scene change.
        scenes.LoadScene("Results");
        world.Step();
        engine::SceneObject& results = world.CreateObject("Results", nullptr, false);
        results.AddComponent<MarkLevelCompleteOnSuccess>();
        results.AddComponent<UnlockNextLevelOnSuccess>();
        results.AddComponent<UnlockEndlessLevelOnGoalsComplete>().m_allLevels.Reset(all.get());
        results.SetActive(true);
        world.Step();

        EXPECT_EQ(save.GetIsLevelCompleted("1 - 1"), c.completed);
        EXPECT_EQ(save.GetIsLevelUnlocked("1 - 2"), c.nextUnlocked);
        EXPECT_EQ(save.GetIsLevelUnlocked("1 - E"), c.endlessUnlocked);
        EXPECT_FALSE(save.GetIsLevelUnlocked("2 - E"));  // its chapter has a level without stars
        scenes.LoadScene("Level");
        world.Step();
    }
}

TEST_F(LevelTest, ResultsWithoutTheRunsObjectsChangeNothing) {
    LevelData& current = Level("One", Chapter::ONE, LevelTypes::ONE);
    // The next level is a regular one that a success would unlock, so the missing GameState is
    // what keeps it locked.
    current.m_nextLevel.Reset(&Level("Two", Chapter::ONE, LevelTypes::TWO));
    LevelDataContainer::UpdatePersistentObject(&current);  // but no GameState
    engine::SceneObject& results = world.CreateObject("Results", nullptr, false);
    results.AddComponent<MarkLevelCompleteOnSuccess>();
    results.AddComponent<UnlockNextLevelOnSuccess>();
    results.SetActive(true);
    world.Step();
    EXPECT_FALSE(Globals::SaveData().GetIsLevelCompleted("1 - 1"));
    EXPECT_FALSE(Globals::SaveData().GetIsLevelUnlocked("1 - 2"));
}

TEST_F(LevelTest, WaveProgressTextFollowsTheFiniteManager) {
    auto& timedOne = static_cast<Zorbel::Triggers::DefeatEnemiesInWaveAsset&>(content.AddAsset(
        "Conditions/InWave", std::make_unique<Zorbel::Triggers::DefeatEnemiesInWaveAsset>()));
    // Replaces the timer with a condition that is met when no enemies of the wave are left, so the
    // test can end a wave by setting the count to zero.
    waves->m_waves[0].m_condition.Reset(&timedOne);
    // The same wave twice makes the total 2, the second number in the text.
    waves->m_waves.push_back(waves->m_waves[0]);
    LevelSetup& setup = MakeSetup(&PlayableLevel("Main"));
    ASSERT_TRUE(StepUntil([&] { return setup.HasFinished(); }));
    engine::SceneObject& hud = world.CreateObject("HUD", nullptr, false);
    auto& text = hud.AddComponent<engine::Text>();
    hud.AddComponent<SetTextFromWaveProgress>().m_text.Reset(&text);
    hud.SetActive(true);
    world.Step();
    EXPECT_EQ(text.text, "0 / 2");
    // Ends the first wave without creating any enemies, and the text moves from "0 / 2" to "1 /
    // 2".
    world.FindWithTag("WaveManager")->GetComponent<Zorbel::Waves::EnemiesInWaveTracker>()->SetEnemyCount(0);
    world.Step();
    EXPECT_EQ(text.text, "1 / 2");
    // The HUD goes before the second wave ends, so a subscription it failed to drop would be
    // called on a destroyed component.
    world.Destroy(&hud);
    world.Step();
    // The second wave must have loaded and have its condition in place first. A count set to zero
    // before that could not complete it.
    ASSERT_TRUE(
        StepUntil([&] { return WaveManager()->Condition() != nullptr && !WaveManager()->IsLoading(); }));
    world.FindWithTag("WaveManager")->GetComponent<Zorbel::Waves::EnemiesInWaveTracker>()->SetEnemyCount(0);
    world.Step();  // no listener left behind
    EXPECT_EQ(WaveManager()->NumWavesCompleted(), 2);
}

}  // namespace

namespace {

TEST_F(LevelTest, TriggerRelayFiresOnItsEventOnlyWhileEnabled) {
    content.AddFile("assets/Anim/Cheer.asset.json", R"({"type": "engine.AnimatorController", "fields": {
        "parameters": [{"name": "Cheer", "type": "trigger"}], "states": [{"name": "Idle"}]}})");
    engine::SceneObject& o = world.CreateObject("Crowd", nullptr, false);
    auto& relay = o.AddComponent<SetTriggerOnMessageReceived>();
    relay.m_trigger = "Cheer";
    relay.m_messageType = GameEvents::GAME_OVER_SUCCESS;
    // The relay brings its Animator along, so it is fetched here and not added. The controller is
    // set before activation and has to declare the Cheer trigger.
    auto* animator = o.GetComponent<engine::Animator>();
    animator->SetController(content.LoadAsset<engine::AnimatorController>("Anim/Cheer"));
    o.SetActive(true);

    Dispatch(GameEvents::GAME_OVER_FAILURE);
    // GetBool also reads triggers. The controller has no transition that would use the trigger up,
    // so it stays set until it is reset.
    EXPECT_FALSE(animator->GetBool("Cheer"));
    Dispatch(GameEvents::GAME_OVER_SUCCESS);
    EXPECT_TRUE(animator->GetBool("Cheer"));

    // Cleared by hand, or the trigger left from the enabled relay would hide whether the disabled
    // one fired.
    animator->ResetTrigger("Cheer");
    relay.SetEnabled(false);
    Dispatch(GameEvents::GAME_OVER_SUCCESS);
    EXPECT_FALSE(animator->GetBool("Cheer"));
}

}  // namespace
