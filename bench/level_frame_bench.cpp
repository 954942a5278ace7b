// One frame of the shipped first level in play (the hero, the wave manager and the wave's enemy, all
// from the project's content) against one frame of the menu scene. Each level frame is measured
// within the first second after the wave starts, so nobody has won or lost yet: the level is loaded
// afresh, untimed, every kFramesPerLoad frames. Run by hand: `make bench` (release build).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/runner.h"
#include "bench/bench_ratio.h"
#include "core/bundles/bundle_manager.h"
#include "core/globals.h"
#include "engine/content/scene_manager.h"
#include "engine/net/file_server.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/test_world.h"
#include "gameplay/waves/wave_collections.h"
#include "progression/missions/mission_slots.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFramesPerLoad = 60;
constexpr int kMaxLoadFrames = 600;

// A world with every type and the project's content, served as the app serves it.
struct GameWorld {
    engine::testing::TestWorld world;
    std::unique_ptr<engine::FileServer> server;
    bool ok = false;

    GameWorld() {
        Globals::ResetForTests();
        Zorbel::AssetBundles::BundleManager::ResetForTests();
        app::RegisterAllTypes(engine::TypeRegistry::Global());
        ok = app::OpenContent(world, ZORBEL_CONTENT_DIR) &&
             app::ConnectContentServer(world, ZORBEL_CONTENT_DIR, "", server);
    }
    ~GameWorld() {
        Zorbel::AssetBundles::BundleManager::ResetForTests();
        Globals::ResetForTests();
    }

    // Loads `scene` and steps until `ready` holds; false when it never does.
    template <class Ready>
    bool Load(const std::string& scene, Ready ready) {
        engine::SceneManager::Get(world).LoadSceneAsync(scene);
        for (int frame = 0; frame < kMaxLoadFrames; ++frame) {
            world.Step(kDt);
            if (ready()) return true;
        }
        return false;
    }
};

// The wave in play with its enemies spawned.
bool WaveInPlay(engine::World& world) {
    engine::SceneObject* object = world.FindWithTag("WaveManager");
    auto* waves = object ? object->GetComponent<Zorbel::Waves::FiniteWaveManager>() : nullptr;
    return waves && waves->Condition() && !world.FindGameObjectsWithTag("Enemy").empty();
}

void BM_LevelFrame(benchmark::State& state) {
    GameWorld game;
    auto inPlay = [&game] { return WaveInPlay(game.world); };
    if (!game.ok || !game.Load("Level", inPlay)) {
        state.SkipWithError("the level did not reach its wave");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        if (frames == kFramesPerLoad) {
            state.PauseTiming();
            frames = 0;
            // The level's goals are kept across scene changes; the results would end them.
            for (engine::SceneObject* goal :
                 game.world.FindGameObjectsWithTag(Zorbel::Missions::MISSION_TRACKER_TAG))
                Zorbel::Missions::MoveIntoActiveScene(*goal);
            if (!game.Load("Level", inPlay)) {
                state.SkipWithError("the level did not reach its wave");
                break;
            }
            state.ResumeTiming();
        }
        game.world.Step(kDt);
        ++frames;
        benchmark::ClobberMemory();
    }
    state.counters["enemies"] = static_cast<double>(game.world.FindGameObjectsWithTag("Enemy").size());
}

void BM_MenuFrame(benchmark::State& state) {
    GameWorld game;
    if (!game.ok || !game.Load("Menu", [&game] {
            return engine::SceneManager::Get(game.world).GetActiveScene().Name() == "Menu";
        })) {
        state.SkipWithError("the menu did not load");
        return;
    }
    for (auto _ : state) {
        game.world.Step(kDt);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_RATIO_MAIN({
    {"level frame / menu frame", "BM_LevelFrame", "BM_MenuFrame"},
})
