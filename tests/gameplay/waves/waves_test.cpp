/*
 * Plays wave collections and enemy spawners frame by frame in a test world with in-memory scenes
 * and templates. WavesTest prepares the scenes, the trackers on an owner object and small builders
 * for condition assets; each test initialises a collection on that owner, starts its first wave as
 * a routine and steps until a state is reached. Progress is driven through the trackers, and the
 * results are read from the manager, its completion event, the list of loaded scenes and the
 * recorded success events. EndlessTest adds gated sequences of finite collections, and SpawnerTest
 * checks when spawners fire and disable themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/event_dispatcher.h"
#include "core/globals.h"
#include "core/register_core_types.h"
#include "engine/content/content.h"
#include "engine/content/scene_manager.h"
#include "engine/core/clock.h"
#include "engine/core/lifetime.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "gameplay/enemies/enemy_positioning.h"
#include "gameplay/enemies/enemy_trackers.h"
#include "gameplay/register_gameplay_types.h"
#include "gameplay/triggers/trigger_assets.h"
#include "gameplay/waves/enemy_spawners.h"
#include "gameplay/waves/wave_collections.h"

namespace {

using namespace Zorbel::Waves;
using namespace Zorbel::Triggers;
using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;

// Counts the game-over-success events with the frame each came in.
struct SuccessRecorder : engine::Lifetime {
    std::vector<std::int64_t> frames;
    void OnSuccess(Message) { frames.push_back(engine::Time::frameCount()); }
};

// Destroys its object as soon as it is enabled, so a pool spawn of its template gives nothing.
class DestroyItselfOnEnable : public engine::Component {
  public:
    // Has no fields to describe, but the type needs this hook to be registered and so created from
    // a template.
    static void Reflect(engine::TypeBuilder<DestroyItselfOnEnable>&) {}

  protected:
    void OnEnable() override { GetWorld().DestroyImmediate(&GetSceneObject()); }
};

// The name goes into the JSON unescaped, so it must not contain quotes or backslashes.
std::string OneObjectScene(const std::string& name) {
    return R"({"objects": [{"id": 1, "name": ")" + name + R"("}]})";
}

class WavesTest : public ::testing::Test {
  protected:
    // Runs before each test. Types are registered before a scene or template that names them is
    // loaded, and the Level scene is in place before the scene listener is added.
    void SetUp() override {
        Globals::ResetForTests();
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        engine::RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        RegisterGameplayTypes(registry);
        // This string must match the type field in the Vanishing template below.
        registry.Register<DestroyItselfOnEnable, engine::Component>("Tests.DestroyItselfOnEnable");
        engine::ProjectSettings settings;
        settings.scenes = {"scenes/Level.scene.json"};
        // Each wave scene is both listed in the settings and given a file: W1 becomes
        // scenes/W1.scene.json with a single root named W1Root. Waves then refer to it by the
        // short name.
        for (const char* wave : {"W1", "W2", "W3", "W4"}) {
            settings.scenes.push_back(std::string("scenes/") + wave + ".scene.json");
            content.AddFile(std::string("scenes/") + wave + ".scene.json",
                            OneObjectScene(std::string(wave) + "Root"));
        }
        content.SetSettings(settings);
        content.AddFile("scenes/Level.scene.json", OneObjectScene("LevelRoot"));
        content.AddFile("templates/Enemy.template.json",
                        R"({"objects": [{"id": 1, "name": "Enemy", "tag": "Enemy",
                            "components": [{"id": 2, "type": "EnemyPositioning"}]}]})");
        content.AddFile("templates/Vanishing.template.json",
                        R"({"objects": [{"id": 1, "name": "Vanishing",
                            "components": [{"id": 2, "type": "Tests.DestroyItselfOnEnable"}]}]})");
        scenes.LoadScene("Level");
        world.Step();
        // Added after Level has been loaded and stepped, so the list holds wave scenes only and
        // tests can compare it with the expected wave order directly.
        scenes.sceneLoaded.AddListener(std::function<void(engine::Scene, engine::LoadSceneMode)>(
            [this](engine::Scene s, engine::LoadSceneMode) { loaded.push_back(s.Name()); }));

        // Created inactive so that the tag and both trackers are on the object before anything is
        // enabled; it is activated once complete.
        owner = &world.CreateObject("Wave Manager", nullptr, false);
        owner->SetTag(WAVE_MANAGER_TAG);
        enemyTracker = &owner->AddComponent<EnemyTracker>();
        waveTracker = &owner->AddComponent<EnemiesInWaveTracker>();
        owner->SetActive(true);
        Globals::EventDispatcher().AddListener(GameEvents::GAME_OVER_SUCCESS, &success,
                                               &SuccessRecorder::OnSuccess);
    }
    // Runs before the fixture's members are destroyed, so global state is reset while the world
    // and the success recorder still exist.
    void TearDown() override { Globals::ResetForTests(); }

    // Hands ownership to the content store and returns a reference for the test to fill in. The
    // path has to be unique, so the builders below add a running number shared between them: the
    // first test makes Timed1, Defeated2, True3, InWave4 and then Finite5.
    template <class T>
    T& Asset(const std::string& path) {
        return static_cast<T&>(content.AddAsset("Waves/" + path, std::make_unique<T>()));
    }
    BaseTriggerAsset& Timed(float seconds) {
        auto& timed = Asset<TimedAsset>("Timed" + std::to_string(++assetCount));
        timed.m_duration = seconds;
        return timed;
    }
    BaseTriggerAsset& Defeated(int count) {
        auto& defeated = Asset<EnemiesDefeatedAsset>("Defeated" + std::to_string(++assetCount));
        defeated.m_numEnemiesToDefeat = count;
        return defeated;
    }
    BaseTriggerAsset& True() { return Asset<TrueAsset>("True" + std::to_string(++assetCount)); }
    BaseTriggerAsset& WaveDefeated() {
        return Asset<DefeatEnemiesInWaveAsset>("InWave" + std::to_string(++assetCount));
    }
    // Takes the waves in playing order. A null condition is accepted and gives a wave without a
    // condition asset, which one test relies on.
    FiniteWaveCollection& Finite(std::vector<std::pair<BaseTriggerAsset*, std::string>> waves) {
        auto& collection = Asset<FiniteWaveCollection>("Finite" + std::to_string(++assetCount));
        for (auto& [condition, scene] : waves) {
            FiniteWave wave;
            wave.m_condition.Reset(condition);
            wave.m_scene = scene;
            collection.m_waves.push_back(wave);
        }
        return collection;
    }

    // Steps frames until the predicate holds; false when it did not within the limit.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world.Step();
        }
        return done();
    }
    bool Loaded(const char* scene) const { return scenes.GetSceneByName(scene).IsValid(); }
    // The manager has a made condition for a loaded wave.
    static bool WaveInPlace(const FiniteWaveManager& m) { return !m.IsLoading() && m.Condition() != nullptr; }
    // Takes one enemy in and out of play, as a defeat.
    void DefeatOneEnemy() {
        // The object stays in the world afterwards; the defeat comes from the tracker calls alone.
        engine::SceneObject& enemy = world.CreateObject("enemy");
        enemyTracker->Register(&enemy);
        enemyTracker->Remove(&enemy);
    }

    // Must stay ahead of content and scenes, which are looked up from it while the fixture is
    // being constructed.
    engine::testing::TestWorld world;
    engine::Content& content = engine::Content::Get(world);
    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    engine::SceneObject* owner = nullptr;
    EnemyTracker* enemyTracker = nullptr;
    EnemiesInWaveTracker* waveTracker = nullptr;
    SuccessRecorder success;
    std::vector<std::string> loaded;
    int assetCount = 0;
};

// The arguments of one completion event plus its frame, so that it can be matched with the frame
// of the success event.
struct Completion {
    int completed, toComplete;
    std::int64_t frame;
    friend bool operator==(const Completion&, const Completion&) = default;
};

TEST_F(WavesTest, OnlyCountedWavesRaiseProgressAndTheLastEndsTheLevelInTheSameFrame) {
    FiniteWaveCollection& collection =
        Finite({{&Timed(1.0f), "W1"}, {&Defeated(1), "W2"}, {&True(), "W3"}, {&WaveDefeated(), "W4"}});
    auto* manager = dynamic_cast<FiniteWaveManager*>(collection.Initialize(*owner));
    ASSERT_NE(manager, nullptr);
    // Of the four waves, the enemy count and the wave defeat are counted; the timed and the true
    // wave are played but left out of the total.
    EXPECT_EQ(manager->NumWavesToComplete(), 2);
    // Initialising only prepares the manager. It stays disabled until the start routine has run.
    EXPECT_FALSE(manager->Enabled());
    std::vector<Completion> completions;
    manager->OnWaveCompleted().AddListener(std::function<void(int, int)>([&](int c, int t) {
        completions.push_back({c, t, engine::Time::frameCount()});
    }));

    manager->StartRoutine(manager->StartFirstWave());
    ASSERT_TRUE(StepUntil([&] { return Loaded("W1") && WaveInPlace(*manager); }));
    // Nothing is triggered by hand here: the first wave passes when its one second is over.
    ASSERT_TRUE(StepUntil([&] { return manager->CurrentWaveIndex() == 1 && WaveInPlace(*manager); }));
    EXPECT_TRUE(completions.empty());  // a timed wave does not count
    EXPECT_TRUE(Loaded("W2"));

    // The defeat is noted at once, but the manager looks at its condition during a frame, so a
    // step is needed before the event arrives.
    DefeatOneEnemy();
    world.Step();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].completed, 1);
    EXPECT_EQ(completions[0].toComplete, 2);

    // The true wave passes by itself, without raising progress.
    ASSERT_TRUE(StepUntil([&] { return manager->CurrentWaveIndex() == 3 && WaveInPlace(*manager); }));
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_TRUE(success.frames.empty());

    // No enemy was ever registered with the wave tracker here; setting the count to 0 is in itself
    // what marks the wave as defeated, even though it was not higher before.
    waveTracker->SetEnemyCount(0);
    world.Step();
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_EQ(completions[1].completed, 2);
    EXPECT_EQ(completions[1].toComplete, 2);
    ASSERT_EQ(success.frames.size(), 1u);
    // Success must come in the frame of the last completion, not one later, so listeners see both
    // together.
    EXPECT_EQ(success.frames[0], completions[1].frame);
    EXPECT_FALSE(manager->Enabled());

    // Extra frames show that success is not raised a second time, and give the unloading of the
    // last scene time to finish.
    world.StepFrames(5);
    EXPECT_EQ(success.frames.size(), 1u);
    EXPECT_FALSE(Loaded("W4"));  // the last wave's scene is unloaded as well
    EXPECT_EQ(loaded, (std::vector<std::string>{"W1", "W2", "W3", "W4"}));
}

// A condition that already holds must not end its wave in the frame the scene arrives. If the
// scene loads in frame n, the index is still 0 in n and becomes 1 in n + 1.
TEST_F(WavesTest, TrueWaveEndsOneFrameAfterItsSceneLoaded) {
    // The long timed second wave keeps the index at 1 once it is reached.
    FiniteWaveCollection& collection = Finite({{&True(), "W1"}, {&Timed(100.0f), "W2"}});
    auto* manager = dynamic_cast<FiniteWaveManager*>(collection.Initialize(*owner));
    std::int64_t loadFrame = -1;
    scenes.sceneLoaded.AddListener(std::function<void(engine::Scene, engine::LoadSceneMode)>(
        [&](engine::Scene s, engine::LoadSceneMode) {
            if (s.Name() == "W1") loadFrame = engine::Time::frameCount();
        }));
    manager->StartRoutine(manager->StartFirstWave());
    ASSERT_TRUE(StepUntil([&] { return loadFrame >= 0; }));
    EXPECT_EQ(manager->CurrentWaveIndex(), 0);
    world.Step();
    EXPECT_EQ(manager->CurrentWaveIndex(), 1);
    EXPECT_EQ(engine::Time::frameCount(), loadFrame + 1);
}

// Four completions over three waves: the index runs 0, 1, 2, 0 and ends at 1, while the completed
// count is not wrapped and reports 4 of 3. A looping manager also never raises success, even as
// the count passes its total.
TEST_F(WavesTest, LoopingManagerKeepsCountingPastItsTotal) {
    FiniteWaveCollection& collection =
        Finite({{&WaveDefeated(), "W1"}, {&WaveDefeated(), "W2"}, {&WaveDefeated(), "W3"}});
    auto* manager = dynamic_cast<FiniteWaveManager*>(collection.Initialize(*owner));
    manager->SetIsLooping(true);
    std::vector<std::pair<int, int>> completions;
    manager->OnWaveCompleted().AddListener(
        std::function<void(int, int)>([&](int c, int t) { completions.emplace_back(c, t); }));
    manager->StartRoutine(manager->StartFirstWave());
    for (int wave = 0; wave < 4; ++wave) {
        // Waits for the next wave's own condition to be made; a defeat reported while the manager
        // is still loading would not belong to that wave.
        ASSERT_TRUE(StepUntil([&] { return WaveInPlace(*manager); })) << "wave " << wave;
        waveTracker->SetEnemyCount(0);
        world.Step();
    }
    EXPECT_EQ(completions, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}, {4, 3}}));
    EXPECT_EQ(manager->CurrentWaveIndex(), 1);
    EXPECT_TRUE(success.frames.empty());
}

// A missing condition must not block the level. The wave enters the total as 1, completes as 1 of
// 1 and leads to success within 20 frames, with an error in the log to point at the missing asset.
TEST_F(WavesTest, WaveWithoutConditionIsLoggedAndCountsAsSatisfied) {
    FiniteWaveCollection& collection = Finite({{nullptr, "W1"}});
    auto* manager = dynamic_cast<FiniteWaveManager*>(collection.Initialize(*owner));
    EXPECT_EQ(manager->NumWavesToComplete(), 1);
    std::vector<std::pair<int, int>> completions;
    manager->OnWaveCompleted().AddListener(
        std::function<void(int, int)>([&](int c, int t) { completions.emplace_back(c, t); }));
    manager->StartRoutine(manager->StartFirstWave());
    ASSERT_TRUE(StepUntil([&] { return !success.frames.empty(); }, 20));
    EXPECT_EQ(completions, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "has no condition asset"));
}

// With the time scale at 0, two seconds of stepping leave the one-second delay untouched, so
// nothing is enabled or loaded. At normal scale, 1.2 seconds cover the delay and leave 0.2 seconds
// for the scene to load.
TEST_F(WavesTest, DelayBeforeStartKeepsTheFirstWaveBackOnScaledTime) {
    FiniteWaveCollection& collection = Finite({{&Timed(100.0f), "W1"}});
    collection.m_delayBeforeStart = 1.0f;
    auto* manager = dynamic_cast<FiniteWaveManager*>(collection.Initialize(*owner));
    manager->StartRoutine(manager->StartFirstWave());
    engine::Time::SetTimeScale(0.0f);
    world.StepSeconds(2.0f);
    EXPECT_FALSE(manager->Enabled());
    EXPECT_TRUE(loaded.empty());
    engine::Time::SetTimeScale(1.0f);
    world.StepSeconds(1.2f);
    EXPECT_TRUE(manager->Enabled());
    EXPECT_EQ(loaded, std::vector<std::string>{"W1"});
}

class EndlessTest : public WavesTest {
  protected:
    // Pairs each gate condition with the finite collection played behind it. The asset path is
    // fixed, so a test should build just one of these.
    EndlessWaveCollection& Endless(std::vector<std::pair<BaseTriggerAsset*, FiniteWaveCollection*>> waves) {
        auto& collection = Asset<EndlessWaveCollection>("Endless");
        for (auto& [gate, finite] : waves) {
            EndlessWave wave;
            wave.m_condition.Reset(gate);
            wave.m_collection.Reset(finite);
            collection.m_waves.push_back(wave);
        }
        return collection;
    }
};

TEST_F(EndlessTest, GateWaitsForTheFiniteWaveAndNothingIsLoadedTwice) {
    FiniteWaveCollection& first = Finite({{&WaveDefeated(), "W1"}, {&WaveDefeated(), "W2"}});
    FiniteWaveCollection& second = Finite({{&Timed(100.0f), "W3"}});
    EndlessWaveCollection& collection = Endless({{&True(), &first}, {&Asset<FalseAsset>("False"), &second}});
    auto* endless = dynamic_cast<EndlessWaveManager*>(collection.Initialize(*owner));
    ASSERT_NE(endless, nullptr);
    // The test never adds this component; initialising the endless collection puts it on the same
    // owner, set to loop and pointed at the first collection.
    FiniteWaveManager* finite = owner->GetComponent<FiniteWaveManager>();
    ASSERT_EQ(endless->GetFiniteWaveManager(), finite);
    EXPECT_TRUE(finite->IsLooping());
    EXPECT_EQ(finite->Source(), &first);

    endless->StartRoutine(endless->StartFirstWave());
    ASSERT_TRUE(StepUntil([&] { return endless->Condition() != nullptr && WaveInPlace(*finite); }));
    // The gate holds from the start; the finite wave does not yet.
    world.StepFrames(10);
    EXPECT_EQ(endless->CurrentWaveIndex(), 0);
    EXPECT_TRUE(Loaded("W1"));

    // Finishing W1 is the missing half: the gate already held, so the endless manager moves on in
    // this same step and hands the second collection to the finite manager.
    waveTracker->SetEnemyCount(0);
    world.Step();
    EXPECT_EQ(endless->CurrentWaveIndex(), 1);
    EXPECT_EQ(finite->Source(), &second);
    ASSERT_TRUE(StepUntil([&] { return !endless->IsLoading() && WaveInPlace(*finite); }));
    world.StepFrames(5);
    EXPECT_FALSE(Loaded("W1"));
    EXPECT_FALSE(Loaded("W2"));
    EXPECT_TRUE(Loaded("W3"));
    // W2 is next in the first list, yet it must never load, because the switch happens before the
    // finite manager goes on to it.
    EXPECT_EQ(loaded, (std::vector<std::string>{"W1", "W3"}));
    // The completion of W1 is not carried over: the count starts again with the new collection.
    EXPECT_EQ(finite->NumWavesCompleted(), 0);
    EXPECT_TRUE(success.frames.empty());
}

TEST_F(EndlessTest, TimedGateTurningTrueDuringAFiniteLoadDoesNotReinitialise) {
    // Each finite wave is a true wave, so the finite manager is often loading when the timed gate
    // turns true.
    FiniteWaveCollection& first = Finite({{&True(), "W1"}, {&True(), "W2"}});
    FiniteWaveCollection& second = Finite({{&Timed(100.0f), "W3"}});
    EndlessWaveCollection& collection =
        Endless({{&Timed(0.05f), &first}, {&Asset<FalseAsset>("False"), &second}});
    // The gate needs 0.05 seconds, during which W1 and W2 keep following each other without input.
    // The false gate on the second entry then holds the endless manager at index 1.
    auto* endless = dynamic_cast<EndlessWaveManager*>(collection.Initialize(*owner));
    FiniteWaveManager* finite = owner->GetComponent<FiniteWaveManager>();
    endless->StartRoutine(endless->StartFirstWave());
    // The index changes before the new scene is in, so the wait also covers the loading; the five
    // frames after it let any leftover unload finish.
    ASSERT_TRUE(StepUntil([&] { return endless->CurrentWaveIndex() == 1 && !endless->IsLoading(); }));
    world.StepFrames(5);
    EXPECT_TRUE(Loaded("W3"));
    EXPECT_FALSE(Loaded("W1"));
    EXPECT_FALSE(Loaded("W2"));
    // Exactly one scene of the first list was loaded for each scene of it that was played, and
    // none is left over.
    EXPECT_EQ(scenes.SceneCount(), 2);  // "Level" and "W3"
    // A second start of the same collection would show up here as W3 loaded twice.
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "W3"), 1);
    EXPECT_EQ(finite->Source(), &second);
}

class SpawnerTest : public WavesTest {
  protected:
    // Builds the spawner on an inactive object so that the template, position and listener are set
    // before it can run; a test starts it by activating the object. EnemyPositioning is not added
    // here, so it has to come along with the spawner component.
    template <class Spawner>
    Spawner& MakeSpawner(const char* templ) {
        engine::SceneObject& o = world.CreateObject("spawner", nullptr, false);
        o.GetTransform().SetLocalPosition(engine::Vector3(1.0f, 2.0f, 3.0f));
        Spawner& spawner = o.AddComponent<Spawner>();
        spawner.m_template.Reset(content.LoadTemplate(templ));
        o.GetComponent<EnemyPositioning>()->SetPositionFrom(2.0f, 2.0f, 60.0f);
        spawner.OnEnemySpawned().AddListener(
            std::function<void(engine::Transform*)>([this](engine::Transform* t) { spawned.push_back(t); }));
        return spawner;
    }
    // Raw pointers to the enemies' transforms, usable only as long as those enemies exist.
    std::vector<engine::Transform*> spawned;
};

// The delay is left at its default, so the very first step has to spawn.
TEST_F(SpawnerTest, SpawnAfterSecondsWithNoDelaySpawnsOnItsFirstFrame) {
    auto& spawner = MakeSpawner<SpawnAfterSeconds>("Enemy");
    spawner.GetSceneObject().SetActive(true);
    world.Step();
    ASSERT_EQ(spawned.size(), 1u);
    engine::SceneObject& enemy = spawned[0]->GetSceneObject();
    // The Enemy template does not contain this component, so it is attached in the course of
    // spawning, and the wave tracker's count of 1 follows from it.
    EXPECT_NE(enemy.GetComponent<RegisterWithWaveTracker>(), nullptr);
    EXPECT_EQ(waveTracker->EnemyCount(), 1);
    // The angle of 60 was set on the spawner's own positioning and the template gives none, so it
    // must have been copied to the enemy.
    EXPECT_FLOAT_EQ(enemy.GetComponent<EnemyPositioning>()->Theta(), 60.0f);
    EXPECT_FLOAT_EQ(enemy.GetComponent<EnemyPositioning>()->Lane(), 2.0f);
    EXPECT_FALSE(spawner.Enabled());
    // Once disabled, the spawner must stay quiet in later frames too.
    world.StepFrames(3);
    EXPECT_EQ(spawned.size(), 1u);
}

// Stays below the half-second delay at 0.4 seconds, then passes it at 0.6. The margin on both
// sides keeps the test from depending on the exact frame.
TEST_F(SpawnerTest, SpawnAfterSecondsWaitsForItsDelay) {
    auto& spawner = MakeSpawner<SpawnAfterSeconds>("Enemy");
    spawner.m_delayInSeconds = 0.5f;
    spawner.GetSceneObject().SetActive(true);
    world.StepSeconds(0.4f);
    EXPECT_TRUE(spawned.empty());
    world.StepSeconds(0.2f);
    EXPECT_EQ(spawned.size(), 1u);
}

TEST_F(SpawnerTest, SpawnOnStartSpawnsOnceAndRegistersWithTheWave) {
    auto& spawner = MakeSpawner<SpawnOnStart>("Enemy");
    spawner.GetSceneObject().SetActive(true);
    world.StepFrames(3);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(waveTracker->EnemyCount(), 1);
    EXPECT_FALSE(spawner.Enabled());
}

// The Vanishing enemy destroys itself while being enabled, so the spawn yields no object.
// Listeners must not receive a null transform, the wave must not count an enemy that cannot be
// defeated, and both spawners still disable so that they do not try again each frame.
TEST_F(SpawnerTest, SpawnThatGivesNothingRaisesNoEventAndStillDisables) {
    auto& onStart = MakeSpawner<SpawnOnStart>("Vanishing");
    auto& afterSeconds = MakeSpawner<SpawnAfterSeconds>("Vanishing");
    onStart.GetSceneObject().SetActive(true);
    afterSeconds.GetSceneObject().SetActive(true);
    world.StepFrames(2);
    EXPECT_TRUE(spawned.empty());
    EXPECT_EQ(waveTracker->EnemyCount(), 0);
    EXPECT_FALSE(onStart.Enabled());
    EXPECT_FALSE(afterSeconds.Enabled());
}

}  // namespace
