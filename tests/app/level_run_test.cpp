// A whole level run on the project's own content: "Level" sets up the waves from its default level,
// the wave's spawner brings one enemy, and the run ends by defeating it or by the hero's defeat.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "app/runner.h"
#include "core/bundles/bundle_manager.h"
#include "core/events/event_dispatcher.h"
#include "core/globals.h"
#include "core/loading/loading_screen.h"
#include "core/save/save_data.h"
#include "engine/content/content.h"
#include "engine/content/scene_manager.h"
#include "engine/core/lifetime.h"
#include "engine/reflect/type_registry.h"
#include "engine/testing/test_world.h"
#include "gameplay/combat/health.h"
#include "gameplay/device/jarn.h"
#include "gameplay/level/game_state.h"
#include "gameplay/level/level_setup.h"
#include "gameplay/waves/wave_collections.h"

namespace {

using namespace Zorbel::Gameplay;
using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;

// Counts the messages of one type on the global bus for as long as it lives. The destructor
// removes the same type and method pair that the constructor added, so the counter has to go
// before the bus is reset.
struct BusCounter : engine::Lifetime {
    explicit BusCounter(GameEvents type) : type(type) {
        Globals::EventDispatcher().AddListener(type, this, &BusCounter::On);
    }
    ~BusCounter() override { Globals::EventDispatcher().RemoveListener(type, this, &BusCounter::On); }
    void On(Message) { ++count; }
    GameEvents type;
    int count = 0;
};

std::filesystem::path ProjectContent() {
    return ZORBEL_CONTENT_DIR;
}

DamageInfo Hit(float amount) {
    DamageInfo d;
    d.DamageAmount = amount;
    return d;
}

class LevelRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        Zorbel::AssetBundles::BundleManager::ResetForTests();
        // The project's content uses every layer's types (the level's goals, the results' reward claim).
        app::RegisterAllTypes(engine::TypeRegistry::Global());
        // Both counters listen before the scene is loaded, so a result sent during loading would
        // be counted too.
        successCounter.emplace(GameEvents::GAME_OVER_SUCCESS);
        failureCounter.emplace(GameEvents::GAME_OVER_FAILURE);
        ASSERT_TRUE(content.Open(ProjectContent()));
        scenes.LoadScene("Level");
    }
    void TearDown() override {
        // The counters go first, since their destructors still call the dispatcher that the reset
        // below replaces.
        successCounter.reset();
        failureCounter.reset();
        Globals::ResetForTests();
        Zorbel::AssetBundles::BundleManager::ResetForTests();
    }

    // Tests the condition before each step and once more at the end. A condition that already
    // holds costs no frame, and with maxFrames 10 one that comes true on the tenth step still
    // counts. The condition can run again after it has held, so it must have no side effects.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames && !done(); ++i) world.Step();
        return done();
    }
    // An enemy that exists but is inactive in the hierarchy counts as absent, so waiting on this
    // means waiting until it is in play.
    engine::SceneObject* Enemy() const {
        engine::SceneObject* enemy = world.FindWithTag("Enemy");
        return enemy && enemy->ActiveInHierarchy() ? enemy : nullptr;
    }
    // Null as long as no object carries the tag, so it is checked before the state is read.
    GameState* State() const {
        engine::SceneObject* o = world.FindWithTag("GameState");
        return o ? o->GetComponent<GameState>() : nullptr;
    }
    // Plays "Level" until the wave's enemy is in play.
    void PlayUntilTheEnemyComes() {
        ASSERT_TRUE(StepUntil([&] { return Enemy() != nullptr; }));
        engine::SceneObject* manager = world.FindWithTag("WaveManager");
        ASSERT_NE(manager, nullptr);
        auto* waves = manager->GetComponent<Zorbel::Waves::FiniteWaveManager>();
        ASSERT_NE(waves, nullptr);
        // The enemy being in play does not show that the wave has its condition yet, so this is
        // waited for separately before a test deals damage.
        ASSERT_TRUE(StepUntil([&] { return waves->Condition() != nullptr; }));
        EXPECT_EQ(scenes.GetActiveScene().Name(), "Main");
        engine::SceneObject* screen = world.FindWithTag("LoadingScreen");
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->GetComponent<Zorbel::Loading::LoadingScreen>()->IsShowing());
        ASSERT_NE(State(), nullptr);
        // A few idle frames show that the level does not end by itself, so a later count comes
        // from what the test does.
        world.StepFrames(3);
        EXPECT_EQ(Successes() + Failures(), 0);
    }
    // The two frames let the loaded scene's components run; the tests read the saved progress only
    // after this.
    void ShowResults() {
        scenes.LoadScene("Results");
        world.StepFrames(2);
    }

    // Declared before content and scenes, which are references obtained from it during
    // construction.
    engine::testing::TestWorld world;
    engine::Content& content = engine::Content::Get(world);
    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    // Made once the bus has been reset for the test.
    std::optional<BusCounter> successCounter;
    std::optional<BusCounter> failureCounter;
    // Valid only between SetUp and TearDown, while the optional holds a counter.
    int Successes() const { return successCounter->count; }
    int Failures() const { return failureCounter->count; }
};

TEST_F(LevelRunTest, DefeatingTheWaveWinsTheLevelAndUnlocksTheNext) {
    PlayUntilTheEnemyComes();
    engine::SceneObject* enemy = Enemy();
    enemy->GetComponent<Health>()->ApplyDamage(Hit(1000.0f));
    // The win may take some frames to follow the hit, so up to ten are allowed.
    ASSERT_TRUE(StepUntil([&] { return Successes() > 0; }, 10));
    EXPECT_EQ(Successes(), 1);
    EXPECT_EQ(State()->State(), GameStates::SUCCESS);

    Zorbel::Save::SaveData& save = Globals::SaveData();
    // Still locked after the win itself, which shows that the unlock comes with the results scene.
    ASSERT_FALSE(save.GetIsLevelUnlocked("1 - 2"));
    ShowResults();
    EXPECT_TRUE(save.GetIsLevelCompleted("1 - 1"));
    EXPECT_TRUE(save.GetIsLevelUnlocked("1 - 2"));
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

TEST_F(LevelRunTest, HerosDefeatLosesTheLevel) {
    PlayUntilTheEnemyComes();
    // The camera look puts the player under a pivot, so it is found by its tag.
    engine::SceneObject* hero = world.FindWithTag("MainCamera");
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(hero->Name(), "Player");
    Jarn* jarn = hero->GetComponentInChildren<Jarn>();
    ASSERT_NE(jarn, nullptr);
    // The hero is beaten through the Health on the Jarn's own object, found below the player, not
    // through one on the player.
    jarn->GetComponent<Health>()->ApplyDamage(Hit(1000.0f));
    world.Step();
    // At least one failure message is enough here, while the win above must be announced exactly
    // once.
    EXPECT_GE(Failures(), 1);
    EXPECT_EQ(Successes(), 0);
    EXPECT_EQ(State()->State(), GameStates::FAILURE);
    EXPECT_TRUE(State()->HasEnded());

    // The results scene is opened after a defeat too, to show that opening it does not by itself
    // complete the level or unlock the next.
    ShowResults();
    EXPECT_FALSE(Globals::SaveData().GetIsLevelCompleted("1 - 1"));
    EXPECT_FALSE(Globals::SaveData().GetIsLevelUnlocked("1 - 2"));
}

}  // namespace
