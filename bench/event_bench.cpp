// Event dispatch against a plain loop over a vector of std::function, for 1, 10 and 100 listeners.
// Run by hand: `make bench` (release build).
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "engine/core/event.h"

namespace {

struct Listener : engine::Lifetime {
    int hits = 0;
    void On(int v) { hits += v; }
};

void BM_EventDispatch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Listener> listeners(static_cast<std::size_t>(n));
    engine::Event<int> e;
    for (auto& l : listeners) e.AddListener(&l, &Listener::On);
    for (auto _ : state) {
        e.Invoke(1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_StdFunctionLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Listener> listeners(static_cast<std::size_t>(n));
    std::vector<std::function<void(int)>> fns;
    for (auto& l : listeners) fns.emplace_back([&l](int v) { l.On(v); });
    for (auto _ : state) {
        for (auto& f : fns) f(1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_EventDispatch)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_StdFunctionLoop)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
