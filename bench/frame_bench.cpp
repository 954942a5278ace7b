// One frame (`World::Step`) of N objects that each carry one component with an `Update`, against a
// plain loop of one virtual call per heap object; and the same objects nested eight levels deep
// against flat. Run by hand: `make bench` (release build).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kDepth = 8;

class Spinner : public engine::Component {
  public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

// N objects with one Spinner each; `depth` > 1 puts them in chains of that many, each object the
// child of the one before.
void BuildObjects(engine::World& world, int n, int depth) {
    engine::Transform* parent = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % depth == 0) parent = nullptr;
        engine::SceneObject& o = world.CreateObject("spinner", parent);
        o.AddComponent<Spinner>();
        parent = &o.GetTransform();
    }
}

void RunFrames(benchmark::State& state, int depth) {
    const int n = static_cast<int>(state.range(0));
    engine::World world;
    BuildObjects(world, n, depth);
    world.Step(kDt);  // Start runs in the first frame; measure warm frames
    for (auto _ : state) {
        world.Step(kDt);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Frame(benchmark::State& state) {
    RunFrames(state, 1);
}
void BM_FrameNested8(benchmark::State& state) {
    RunFrames(state, kDepth);
}

struct Updatable {
    virtual ~Updatable() = default;
    virtual void Update() = 0;
};
struct PlainSpinner final : Updatable {
    int ticks = 0;
    void Update() override { ++ticks; }
};
// A second implementation that the loop could hold. With PlainSpinner the only type the compiler
// sees made, it turns `o->Update()` into `++ticks` with no call at all; the world cannot do that
// with components of types it does not know, so neither may the reference.
struct PlainIdler final : Updatable {
    void Update() override {}
};

void BM_PlainVirtualLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bool idlers = false;
    benchmark::DoNotOptimize(idlers);  // unknown to the compiler, so both types may be made
    std::vector<std::unique_ptr<Updatable>> objects;
    for (int i = 0; i < n; ++i) {
        if (idlers)
            objects.push_back(std::make_unique<PlainIdler>());
        else
            objects.push_back(std::make_unique<PlainSpinner>());
    }
    for (auto _ : state) {
        for (auto& o : objects) o->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameNested8)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_RATIO_MAIN({
    {"frame / plain virtual loop, N=1000 (target <= 2)", "BM_Frame/1000", "BM_PlainVirtualLoop/1000"},
    {"frame / plain virtual loop, N=10000 (target <= 2)", "BM_Frame/10000", "BM_PlainVirtualLoop/10000"},
    {"frame nested 8 deep / flat, N=1000 (target <= 1.1)", "BM_FrameNested8/1000", "BM_Frame/1000"},
    {"frame nested 8 deep / flat, N=10000 (target <= 1.1)", "BM_FrameNested8/10000", "BM_Frame/10000"},
})
