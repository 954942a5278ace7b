// A warm frame with nothing new to start, destroy or deliver allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/world.h"
#include "engine/testing/test_world.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime calls these hooks on every allocation and release.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#define ZORBEL_COUNTS_ALLOCATIONS 1
#endif

namespace {

using engine::Component;
using engine::SceneObject;

#if defined(ZORBEL_COUNTS_ALLOCATIONS)
std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_allocations{0};

void OnMalloc(const volatile void*, std::size_t) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
}
void OnFree(const volatile void*) {}

// Counts the allocations made while `run` runs, on any thread.
template <class F>
std::size_t CountAllocations(F&& run) {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    EXPECT_TRUE(installed);
    g_allocations = 0;
    g_counting = true;
    run();
    g_counting = false;
    return g_allocations.load();
}
#endif

class Spinner : public Component {
  public:
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
};
class Settler : public Component {
  public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
    void LateUpdate() override { --steps; }
};
class Idle : public Component {};
class Waiter : public Component {
  public:
    engine::Routine WaitLong() {
        co_await engine::WaitForSeconds(1000.0f);
        for (;;) co_await engine::NextFrame();
    }
};

TEST(FrameAllocations, AWarmFrameAllocatesNothing) {
#if !defined(ZORBEL_COUNTS_ALLOCATIONS)
    GTEST_SKIP() << "allocation counting needs the sanitizer build's allocator hooks";
#else
    engine::testing::TestWorld world;
    // Flat and nested objects with per-frame work, idle components, components that never start
    // because they are disabled, and a routine that waits.
    SceneObject* parent = nullptr;
    for (int i = 0; i < 40; ++i) {
        SceneObject& o = world.CreateObject("o", parent && i % 5 ? &parent->GetTransform() : nullptr);
        o.AddComponent<Spinner>();
        o.AddComponent<Idle>();
        if (i % 3 == 0) o.AddComponent<Settler>();
        if (i % 4 == 0) o.AddComponent<Spinner>().SetEnabled(false);
        parent = &o;
    }
    SceneObject& host = world.CreateObject("host");
    auto& waiter = host.AddComponent<Waiter>();
    waiter.StartRoutine(waiter.WaitLong());
    world.StepFrames(5, 0.02f);  // warm: starts done, lists compacted, buffers grown

    const std::size_t allocations = CountAllocations([&] { world.StepFrames(3, 0.02f); });
    EXPECT_EQ(allocations, 0u);
#endif
}

}  // namespace
