/*
 * Covers small helpers for scenes: a shuffle bag, a frame wait for routines, a lookup of single
 * instances, timed removal, spawning on destruction and the pool events. Timed tests step the
 * world by a fixed frame length, so the elapsed time is the number of frames times that length.
 * Pool tests depend on a despawned copy being handed out again, since its components then have to
 * start over instead of continuing from the last use.
 */
#include "core/utils/scene_utilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "core/register_core_types.h"
#include "core/utils/find_helper.h"
#include "core/utils/shuffle_bag.h"
#include "core/utils/wait_for_frames.h"
#include "engine/content/content.h"
#include "engine/pool/object_pool.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/scene/world.h"
#include "engine/testing/test_world.h"

namespace {

using namespace Zorbel::Utils;
using engine::testing::TestWorld;

TEST(ShuffleBagTest, EachCycleReturnsEveryItemOnce) {
    std::vector<int> items{1, 2, 3};
    auto bag = ShuffleBag<int>::Make(items);
    ASSERT_NE(bag, nullptr);
    for (int cycle = 0; cycle < 4; ++cycle) {
        // A multiset keeps duplicates, so a cycle that drew 1, 1, 3 would fail even though each
        // number is in the list.
        std::multiset<int> drawn;
        for (int i = 0; i < 3; ++i) drawn.insert(bag->GetNext());
        EXPECT_EQ(drawn, (std::multiset<int>{1, 2, 3})) << "cycle " << cycle;
    }
    std::vector<int> one{7};
    auto single = ShuffleBag<int>::Make(one);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(single->GetNext(), 7);
}

TEST(ShuffleBagTest, EmptyListGivesNoBagAndAShrunkListGivesTheDefault) {
    std::vector<int> empty;
    EXPECT_EQ(ShuffleBag<int>::Make(empty), nullptr);
    std::vector<int> items{4, 5};
    auto bag = ShuffleBag<int>::Make(items);
    // The bag works on the caller's list and not on a copy, so clearing the list empties the bag
    // too. The next draw logs an error and returns the default of the item type, 0 for int.
    items.clear();
    engine::LogCapture logs;
    EXPECT_EQ(bag->GetNext(), 0);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "empty"));
}

class UtilitiesTest : public ::testing::Test {
  protected:
    UtilitiesTest() {
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterCoreTypes(engine::TypeRegistry::Global());
    }
    struct Host : engine::Component {};
    struct Singleton : engine::Component {};
    TestWorld world;
};

TEST_F(UtilitiesTest, WaitForFramesLetsNFramesPass) {
    auto& host = world.CreateObject("host").AddComponent<Host>();
    for (int n : {-1, 0, 1, 3}) {
        std::int64_t startFrame = engine::Time::frameCount();
        std::int64_t resumedAt = -1;
        // The routine uses the captures of this lambda after it resumes, so the lambda and the
        // locals it refers to must live until the frames have been stepped.
        auto r = [&](int frames) -> engine::Routine {
            co_await WaitForFrames(frames);
            resumedAt = engine::Time::frameCount();
        };
        host.StartRoutine(r(n));
        world.StepFrames(5);
        // Counts below 1 resume in the frame they started in, and 3 resumes three frames later.
        // Five steps cover the largest count; a routine that never resumed would leave -1 in place
        // and fail.
        EXPECT_EQ(resumedAt - startFrame, std::max(n, 0)) << n;
    }
}

TEST_F(UtilitiesTest, FindInstanceWithTwoInactiveObjectsLogsAndReturnsTheFirst) {
    const engine::RegisteredType& type =
        engine::TypeRegistry::Global().Register<Singleton, engine::Component>("Tests.FindSingleton");
    const std::vector<std::pair<const char*, std::function<engine::Component*()>>> finders = {
        {"by type parameter", [] { return FindHelper::FindInstance<Singleton>(); }},
        {"by registered type", [&] { return FindHelper::FindInstance(type); }},
    };
    // Both lookups go through the same scene states: no instance, two inactive ones, then an
    // active one beside them.
    for (const auto& [name, find] : finders) {
        EXPECT_EQ(find(), nullptr) << name;
        auto& a = world.CreateObject("a", nullptr, false);
        auto& first = a.AddComponent<Singleton>();
        auto& b = world.CreateObject("b", nullptr, false);
        b.AddComponent<Singleton>();
        // An active object without the wanted component, which the search has to pass over.
        auto& other = world.CreateObject("other");
        other.AddComponent<Host>();
        EXPECT_EQ(find(), &first) << name;
        EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "More than one instance")) << name;
        world.Logs().Clear();
        // One active instance takes precedence over the two inactive ones, and finding it is no
        // longer reported as a duplicate. The log was cleared before, so the earlier error does
        // not count.
        auto& c = world.CreateObject("c");
        auto& active = c.AddComponent<Singleton>();
        EXPECT_EQ(find(), &active) << name;
        EXPECT_FALSE(world.Logs().Contains(engine::LogLevel::Error, "")) << name;
        // Removed at once, because the next lookup in the list begins by expecting no instance at
        // all.
        for (engine::SceneObject* o : {&a, &b, &other, &c}) world.DestroyImmediate(o);
    }
}

TEST_F(UtilitiesTest, DestroyAfterZeroSecondsDestroysInTheFirstFrame) {
    auto& o = world.CreateObject("o");
    o.AddComponent<DestroyAfterSeconds>().m_timeInSeconds = 0.0f;
    engine::Ref<engine::SceneObject> ref(&o);
    world.Step();
    EXPECT_FALSE(ref);
}

TEST_F(UtilitiesTest, DespawnAfterSecondsCountsScaledTimeFromEachSpawn) {
    auto& templ = world.CreateObject("shot", nullptr, false);
    templ.AddComponent<DespawnAfterSeconds>().m_timeInSeconds = 0.1f;
    auto& pool = engine::ObjectPool::Get(world);
    engine::SceneObject* shot = pool.Spawn(templ, {}, engine::Identity());
    ASSERT_NE(shot, nullptr);
    // Four frames make 0.08 s, short of the 0.1 s limit; two more make 0.12 s and pass it.
    world.StepFrames(4, 0.02f);
    EXPECT_TRUE(pool.IsSpawned(*shot));
    world.StepFrames(2, 0.02f);
    EXPECT_FALSE(pool.IsSpawned(*shot));
    engine::SceneObject* again = pool.Spawn(templ, {}, engine::Identity());
    EXPECT_EQ(again, shot);
    // Only 0.06 s have passed since the second spawn. A timer that had carried on from the first
    // would be at 0.18 s and would have despawned the copy.
    world.StepFrames(3, 0.02f);
    EXPECT_TRUE(pool.IsSpawned(*again));
}

class SpawnOnDestroyTest : public UtilitiesTest {
  protected:
    // The template is added as a file and then loaded by its bare name, so the file name has to
    // match the name passed to the loader.
    void SetUp() override {
        auto& content = engine::Content::Get(world);
        content.AddFile("templates/Puff.template.json",
                        R"({"objects": [{"id": 1, "name": "Puff", "components": []}]})");
        puff = content.LoadTemplate("Puff");
        ASSERT_NE(puff, nullptr);
    }
    engine::SceneObject& MakeSpawner() {
        auto& o = world.CreateObject("spawner", nullptr, false);
        // The template is assigned before activation, so the spawner is fully set up by the time
        // it can be destroyed.
        o.AddComponent<SpawnTemplateOnDestroy>().m_templateToSpawn = engine::TemplateRef<>(puff);
        o.SetActive(true);
        return o;
    }
    // Compares only the start of the name, so a spawned copy counts even if something is appended
    // to its name.
    std::size_t Puffs() {
        std::size_t n = 0;
        for (auto* o : world.Objects())
            if (o->Name().rfind("Puff", 0) == 0) ++n;
        return n;
    }
    engine::Template* puff = nullptr;
};

TEST_F(SpawnOnDestroyTest, PlainDestroySpawnsTheTemplate) {
    auto& o = MakeSpawner();
    world.Destroy(&o);
    world.Step();
    EXPECT_EQ(Puffs(), 1u);
}

TEST_F(SpawnOnDestroyTest, QuitAndSceneUnloadSpawnNothing) {
    auto& o = MakeSpawner();
    // The reason given for the destruction decides the outcome: the same spawner leaves a puff
    // behind after a plain destroy, but not when its scene goes away.
    world.DestroySceneObjects(o.SceneId(), engine::DestroyReason::SceneUnload);
    EXPECT_EQ(Puffs(), 0u);
    // The first spawner is gone with its scene, so quitting needs a new one to act on.
    MakeSpawner();
    world.Quit();
    EXPECT_EQ(Puffs(), 0u);
}

TEST_F(UtilitiesTest, PoolMomentsRaiseTheDesignerEvents) {
    auto& templ = world.CreateObject("t", nullptr, false);
    templ.AddComponent<OnSpawn>();
    templ.AddComponent<OnDespawn>();
    auto& pool = engine::ObjectPool::Get(world);
    int spawned = 0, despawned = 0;
    // Listeners go on the copy, so make one first, then count a second cycle.
    engine::SceneObject* copy = pool.Spawn(templ, {}, engine::Identity());
    copy->GetComponent<OnSpawn>()->m_onSpawned.AddListener([&] { ++spawned; });
    copy->GetComponent<OnDespawn>()->m_onDespawned.AddListener([&] { ++despawned; });
    pool.Despawn(*copy);
    pool.Despawn(*copy);  // a second despawn is ignored
    // The pool hands out the same copy, which still has its listeners. The first spawn happened
    // before they were added, so each counter ends at 1.
    pool.Spawn(templ, {}, engine::Identity());
    EXPECT_EQ(despawned, 1);
    EXPECT_EQ(spawned, 1);
}

}  // namespace
