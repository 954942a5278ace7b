/*
 * Spawns copies of a template through the ObjectPool, despawns them, and checks the order of
 * lifecycle calls and pool messages, where copies are placed, and which ones are reused. PoolProbe
 * components in the template write each call into a shared log, which tests compare as a whole or
 * clear midway to look at one stage. Later tests cover the edges: a repeated despawn, an object
 * the pool never made, copies lost or kept in a scene unload, and a factory that returns null.
 */
#include "engine/pool/object_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/instantiate.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"

namespace {

using engine::ObjectPool;
using engine::SceneObject;
using engine::Vector3;
using engine::testing::TestWorld;

// Shared by the probes of all objects, so the order of entries is the order of calls across the
// hierarchy.
std::vector<std::string> g_log;

// Notes its lifecycle and pool messages as "<object>.<call>", with where its object stood.
class PoolProbe : public engine::Component {
  public:
    void OnSpawned() { Note("OnSpawned"); }
    void OnDespawned() { Note("OnDespawned"); }

    // Makes both handlers reachable by name, which is how messages find their receivers.
    static void Reflect(engine::TypeBuilder<PoolProbe>& t) {
        t.Method("OnSpawned", &PoolProbe::OnSpawned).Method("OnDespawned", &PoolProbe::OnDespawned);
    }

    Vector3 positionAtEnable{0.0f, 0.0f, 0.0f};
    bool activeAtDespawn = false;
    std::string parentAtDespawn;

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override {
        // Taken inside OnEnable, so it tells whether the pool had already placed the copy when it
        // activated it.
        positionAtEnable = GetTransform().Position();
        Note("OnEnable");
    }
    void OnDisable() override { Note("OnDisable"); }

  private:
    void Note(const char* call) {
        // State is captured only for the despawn message, before the pool deactivates and moves
        // the copy. The std::string makes this a comparison of text rather than of pointers.
        if (std::string(call) == "OnDespawned") {
            activeAtDespawn = GetSceneObject().ActiveInHierarchy();
            const engine::Transform* parent = GetTransform().Parent();
            // An object without a parent is noted as an empty name.
            parentAtDespawn = parent ? parent->GetSceneObject().Name() : "";
        }
        g_log.push_back(GetSceneObject().Name() + "." + call);
    }
};

class ObjectPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_log.clear();
        // The registry is global while this runs before each test, so the same types are
        // registered again and again in one process.
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        engine::TypeRegistry::Global().Register<PoolProbe, engine::Component>("tests.PoolProbe");
    }

    // An inactive template "Enemy" with a probe, an active child "Arm" with a probe, and an
    // inactive child "Shield" with a probe.
    SceneObject& MakeTemplate() {
        // Created inactive, so the probes inside do not wake while the template is built, not even
        // the one on the active Arm. The first spawn test relies on this: it compares the whole
        // log without clearing it after this call.
        SceneObject& root = world.CreateObject("Enemy", nullptr, false);
        root.AddComponent<PoolProbe>();
        SceneObject& arm = world.CreateObject("Arm", &root.GetTransform());
        arm.AddComponent<PoolProbe>();
        SceneObject& shield = world.CreateObject("Shield", &root.GetTransform(), false);
        shield.AddComponent<PoolProbe>();
        return root;
    }

    // Must be declared before pool, which is obtained from it.
    TestWorld world;
    ObjectPool& pool = ObjectPool::Get(world);
};

TEST_F(ObjectPoolTest, SpawnPlacesActivatesThenMessagesActiveHierarchyBeforeReturning) {
    SceneObject& templ = MakeTemplate();
    SceneObject* copy = pool.Spawn(templ, Vector3(1, 2, 3), engine::Identity());
    ASSERT_NE(copy, nullptr);

    // Each object wakes and is enabled before its child, and messages start only when the whole
    // copy is active. Shield is inactive, so it appears nowhere, neither with lifecycle calls nor
    // with a message.
    const std::vector<std::string> expected = {
        "Enemy(Clone).Awake", "Enemy(Clone).OnEnable",  "Arm.Awake",
        "Arm.OnEnable",       "Enemy(Clone).OnSpawned", "Arm.OnSpawned"};
    EXPECT_EQ(g_log, expected);
    EXPECT_TRUE(pool.IsSpawned(*copy));
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr) << "no parent given: outside the pool's group";
    EXPECT_EQ(copy->SceneId(), world.ActiveSceneId());
    EXPECT_EQ(copy->GetComponent<PoolProbe>()->positionAtEnable, Vector3(1, 2, 3))
        << "placed before OnEnable";
    EXPECT_FALSE(templ.ActiveSelf()) << "the template itself stays untouched";
}

TEST_F(ObjectPoolTest, DespawnMessagesWhileInPlaceThenDeactivatesAndParksUnderThePool) {
    SceneObject& templ = MakeTemplate();
    SceneObject* copy = pool.Spawn(templ, Vector3(0, 0, 0), engine::Identity());
    ASSERT_NE(copy, nullptr);
    // Drops the entries from spawning, so the list below holds the despawn alone.
    g_log.clear();

    pool.Despawn(*copy);

    // Both messages come before the first OnDisable, so a handler can still work with a fully
    // active copy at its old place in the hierarchy.
    const std::vector<std::string> expected = {"Enemy(Clone).OnDespawned", "Arm.OnDespawned",
                                               "Enemy(Clone).OnDisable", "Arm.OnDisable"};
    EXPECT_EQ(g_log, expected);
    auto* probe = copy->GetComponent<PoolProbe>();
    EXPECT_TRUE(probe->activeAtDespawn);
    EXPECT_EQ(probe->parentAtDespawn, "");
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform().Parent(), &pool.Group().GetTransform());
    EXPECT_FALSE(pool.IsSpawned(*copy));
    EXPECT_EQ(pool.FreeCount(templ), 1u);
}

TEST_F(ObjectPoolTest, SpawnReusesADespawnedCopyUnderTheGivenParent) {
    SceneObject& templ = MakeTemplate();
    SceneObject& holder = world.CreateObject("Holder");
    // Set away from the origin so that world and local positions differ: a copy spawned at world x
    // = 12 under a holder at x = 10 must end up at local x = 2.
    holder.GetTransform().SetPosition(Vector3(10, 0, 0));
    int made = 0;
    // Counts how often the pool really needs a new copy. The count must stay at 1 over both
    // spawns, because the second is served by the despawned copy.
    auto make = [&](engine::Transform& group) {
        ++made;
        return engine::Instantiate(templ, &group);
    };
    SceneObject* first = pool.Spawn(templ, make, Vector3(0, 0, 0), engine::Identity());
    ASSERT_NE(first, nullptr);
    pool.Despawn(*first);
    g_log.clear();

    SceneObject* second =
        pool.Spawn(templ, make, Vector3(12, 0, 0), engine::Identity(), &holder.GetTransform());

    EXPECT_EQ(second, first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(second->GetTransform().Parent(), &holder.GetTransform());
    EXPECT_EQ(second->GetTransform().LocalPosition(), Vector3(2, 0, 0)) << "the position is a world position";
    // Compared with a first spawn, the Awake entries are missing, while OnEnable and OnSpawned
    // come again. State that must be fresh for each use therefore belongs in those two, not in
    // Awake.
    const std::vector<std::string> expected = {"Enemy(Clone).OnEnable", "Arm.OnEnable",
                                               "Enemy(Clone).OnSpawned", "Arm.OnSpawned"};
    EXPECT_EQ(g_log, expected) << "a reused copy does not wake again";
    EXPECT_EQ(pool.FreeCount(templ), 0u);
}

TEST_F(ObjectPoolTest, SecondDespawnIsIgnored) {
    SceneObject& templ = MakeTemplate();
    SceneObject* copy = pool.Spawn(templ, Vector3(0, 0, 0), engine::Identity());
    ASSERT_NE(copy, nullptr);
    pool.Despawn(*copy);
    g_log.clear();

    pool.Despawn(*copy);

    EXPECT_TRUE(g_log.empty());
    // Were the copy parked twice, two later spawns could hand out the same object.
    EXPECT_EQ(pool.FreeCount(templ), 1u) << "parked once";
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 0u);
}

TEST_F(ObjectPoolTest, DespawningAStrangerWarnsAndDestroysIt) {
    SceneObject& stranger = world.CreateObject("Stranger");
    stranger.AddComponent<PoolProbe>();
    // A Ref turns false once its object is destroyed, so it can be tested after the step, when the
    // plain reference can no longer be used.
    engine::Ref<SceneObject> ref(&stranger);
    // Removes what the probe logged when it was added to an active object.
    g_log.clear();

    pool.Despawn(stranger);
    world.Step();

    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "'Stranger' was not spawned from the pool"));
    EXPECT_FALSE(ref) << "destroyed";
    EXPECT_EQ(g_log, std::vector<std::string>({"Stranger.OnDisable"})) << "no despawn message";
}

TEST_F(ObjectPoolTest, ACopyDestroyedWhileSpawnedIsForgotten) {
    SceneObject& templ = MakeTemplate();
    // Keeps the template out of the scene unload below, since the second Spawn still needs it.
    world.DontDestroyOnLoad(&templ);
    SceneObject* copy = pool.Spawn(templ, Vector3(0, 0, 0), engine::Identity());
    ASSERT_NE(copy, nullptr);
    // Saved now because copy is destroyed by the unload. Comparing ids is also more reliable than
    // comparing addresses, as a new object may be given the memory of the old one.
    const int id = copy->GetInstanceID();
    world.DestroySceneObjects(world.ActiveSceneId(), engine::DestroyReason::SceneUnload);

    SceneObject* next = pool.Spawn(templ, Vector3(0, 0, 0), engine::Identity());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->GetInstanceID(), id);
    EXPECT_TRUE(pool.IsSpawned(*next));
}

TEST_F(ObjectPoolTest, DespawnedCopiesSurviveASceneUnload) {
    SceneObject& templ = MakeTemplate();
    world.DontDestroyOnLoad(&templ);
    SceneObject* copy = pool.Spawn(templ, Vector3(0, 0, 0), engine::Identity());
    ASSERT_NE(copy, nullptr);
    engine::Ref<SceneObject> ref(copy);
    pool.Despawn(*copy);

    // The parked copy is under the pool's group by now, and that is what this unload must leave
    // alone. A copy still spawned would be destroyed, as the previous test shows.
    world.DestroySceneObjects(world.ActiveSceneId(), engine::DestroyReason::SceneUnload);

    EXPECT_TRUE(ref);
    // Getting the same pointer back shows that the survivor is still on the free list, not merely
    // alive.
    EXPECT_EQ(pool.Spawn(templ, Vector3(0, 0, 0), engine::Identity()), copy);
}

TEST_F(ObjectPoolTest, AFactoryThatMakesNothingGivesNullWithAnError) {
    SceneObject& templ = MakeTemplate();
    SceneObject* copy = pool.Spawn(
        templ, [](engine::Transform&) -> SceneObject* { return nullptr; }, Vector3(0, 0, 0),
        engine::Identity());
    EXPECT_EQ(copy, nullptr);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "no copy of 'Enemy' could be made"));
}

}  // namespace
