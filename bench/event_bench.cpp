// Event dispatch against a plain loop over a vector of std::function, for 1, 10 and 100 listeners.
// Listeners registered as (owner, member function pointer), and, where the event offers it, with
// the member function as a template argument (one indirect call per listener).
// Run by hand: `make bench` (release build).
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/core/event.h"

namespace {

// On is the whole workload in each variant: one addition to hits, so the differences measured come
// from the way the call is made.
struct Listener : engine::Lifetime {
    int hits = 0;
    void On(int v) { hits += v; }
};

// The call inside requires is checked for validity and never run. It is true when E has an
// AddListener that takes the member pointer as a template argument.
template <class E>
constexpr bool kHasBoundListeners = requires(E& e, Listener* l) {
    e.template AddListener<&Listener::On>(l);
};

template <class E>
void AddBound(E& e, Listener* l) {
    // The call is discarded at compile time for an event without that overload, so the file still
    // builds. AddBound then registers nobody, which is why the bound benchmark is registered only
    // behind the same test.
    if constexpr (kHasBoundListeners<E>) e.template AddListener<&Listener::On>(l);
}

void Dispatch(benchmark::State& state, bool bound) {
    const int n = static_cast<int>(state.range(0));
    // Sized once and never grown, because listeners are registered by address and a reallocation
    // would move them. It is declared before the event, so the event is destroyed first.
    std::vector<Listener> listeners(static_cast<std::size_t>(n));
    engine::Event<int> e;
    for (auto& l : listeners) {
        if (bound)
            AddBound(e, &l);
        else
            e.AddListener(&l, &Listener::On);
    }
    for (auto _ : state) {
        e.Invoke(1);
        // Forces the writes to hits to be treated as visible, so the compiler can't merge or drop
        // them across iterations.
        benchmark::ClobberMemory();
    }
    // Counts listener calls and not Invoke calls: 10 listeners over 1000 iterations give 10000
    // items, which makes the rates comparable between sizes.
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_EventDispatch(benchmark::State& state) {
    Dispatch(state, false);
}
void BM_EventDispatchBound(benchmark::State& state) {
    Dispatch(state, true);
}

void BM_StdFunctionLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Listener> listeners(static_cast<std::size_t>(n));
    std::vector<std::function<void(int)>> fns;
    // Each lambda holds a reference to its element, so listeners must keep its size and outlive
    // the loop.
    for (auto& l : listeners) fns.emplace_back([&l](int v) { l.On(v); });
    for (auto _ : state) {
        for (auto& f : fns) f(1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Initialising this constant runs the lambda before main, so the benchmarks exist by the time they
// are looked up. Arg(n) is appended to the name, giving for example BM_EventDispatch/10, the form
// the ratio table uses.
const bool registered = [] {
    for (int n : {1, 10, 100}) {
        benchmark::RegisterBenchmark("BM_EventDispatch", BM_EventDispatch)->Arg(n);
        if (kHasBoundListeners<engine::Event<int>>)
            benchmark::RegisterBenchmark("BM_EventDispatchBound", BM_EventDispatchBound)->Arg(n);
        benchmark::RegisterBenchmark("BM_StdFunctionLoop", BM_StdFunctionLoop)->Arg(n);
    }
    return true;
}();

}  // namespace

BENCH_RATIO_MAIN({
    {"Event, member pointer, 1 listener / std::function loop", "BM_EventDispatch/1", "BM_StdFunctionLoop/1"},
    {"Event, member pointer, 10 listeners / std::function loop", "BM_EventDispatch/10",
     "BM_StdFunctionLoop/10"},
    {"Event, member pointer, 100 listeners / std::function loop", "BM_EventDispatch/100",
     "BM_StdFunctionLoop/100"},
    {"Event, bound member, 1 listener / std::function loop (<= 1.3)", "BM_EventDispatchBound/1",
     "BM_StdFunctionLoop/1"},
    {"Event, bound member, 10 listeners / std::function loop", "BM_EventDispatchBound/10",
     "BM_StdFunctionLoop/10"},
    {"Event, bound member, 100 listeners / std::function loop (<= 1.1)", "BM_EventDispatchBound/100",
     "BM_StdFunctionLoop/100"},
})
