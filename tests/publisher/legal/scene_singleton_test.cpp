/*
 * Checks how a scene singleton finds, caches and forgets its instance. Instance and TouchInstance
 * look the component up and cache it, which runs the instantiation hook, while FindInstance only
 * looks. The cache must empty when the cached object is destroyed or the world quits, and it must
 * survive the loss of a duplicate. Because the cache is static, the fixture resets it around each
 * test.
 */
#include "publisher/legal/scene_singleton.h"

#include <gtest/gtest.h>

#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"

namespace {

using engine::LogLevel;

// Passing itself as the template argument gives this class its own cache. The counter shows how
// often the hook ran on each particular instance.
class Probe : public SceneSingleton<Probe> {
  public:
    int instantiated = 0;

  protected:
    void OnSingletonInstantiated() override { ++instantiated; }
};

class SceneSingletonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Probe::ResetForTests();
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    }
    void TearDown() override { Probe::ResetForTests(); }
    engine::testing::TestWorld world;
};

TEST_F(SceneSingletonTest, MissingInstanceWarnsAndIsSearchedForAgain) {
    EXPECT_EQ(Probe::Instance(), nullptr);
    EXPECT_EQ(world.Logs().CountContaining(LogLevel::Warning, "No instance of"), 1u);
    // A failed search is not remembered: the second call searches and warns again, taking the
    // count from 1 to 2.
    EXPECT_EQ(Probe::Instance(), nullptr);
    EXPECT_EQ(world.Logs().CountContaining(LogLevel::Warning, "No instance of"), 2u);
    EXPECT_FALSE(Probe::isSingletonAvailable());

    // An inactive one is found too.
    Probe& probe = world.CreateObject("Probe", nullptr, false).AddComponent<Probe>();
    // The lookup also fills the cache, which is why the singleton counts as available on the next
    // line.
    EXPECT_EQ(Probe::Instance(), &probe);
    EXPECT_TRUE(Probe::isSingletonAvailable());
}

TEST_F(SceneSingletonTest, FoundInstanceIsCachedAndInstantiatedOnce) {
    Probe& probe = world.CreateObject("Probe").AddComponent<Probe>();
    EXPECT_EQ(Probe::Instance(), &probe);
    EXPECT_EQ(Probe::Instance(), &probe);
    Probe::TouchInstance();
    // Three lookups run the hook once, since the later two are answered from the cache.
    EXPECT_EQ(probe.instantiated, 1);
    EXPECT_EQ(world.Logs().Count(LogLevel::Error), 0u);
}

TEST_F(SceneSingletonTest, FindInstanceDoesNotCache) {
    Probe& probe = world.CreateObject("Probe").AddComponent<Probe>();
    EXPECT_EQ(Probe::FindInstance(), &probe);
    // Finding the component neither makes it the cached instance nor runs its hook.
    EXPECT_FALSE(Probe::isSingletonAvailable());
    EXPECT_EQ(probe.instantiated, 0);
}

TEST_F(SceneSingletonTest, DestroyingTheInstanceClearsTheCache) {
    Probe& first = world.CreateObject("First").AddComponent<Probe>();
    ASSERT_EQ(Probe::Instance(), &first);
    world.DestroyImmediate(&first.GetSceneObject());
    EXPECT_FALSE(Probe::isSingletonAvailable());
    // With nothing to find, TouchInstance reports an error, whereas Instance gives a warning.
    Probe::TouchInstance();
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "could not be initialised"));

    Probe& second = world.CreateObject("Second").AddComponent<Probe>();
    EXPECT_EQ(Probe::Instance(), &second);
    // The replacement gets its own hook call, so its counter starts from 0 and reaches 1.
    EXPECT_EQ(second.instantiated, 1);
}

TEST_F(SceneSingletonTest, ADuplicateGoingLeavesTheCachedInstance) {
    Probe& first = world.CreateObject("First").AddComponent<Probe>();
    ASSERT_EQ(Probe::Instance(), &first);
    Probe& other = world.CreateObject("Other").AddComponent<Probe>();
    // `other` was never the cached instance, so its destruction must not clear the cache that
    // holds `first`.
    world.DestroyImmediate(&other.GetSceneObject());
    EXPECT_TRUE(Probe::isSingletonAvailable());
    EXPECT_EQ(Probe::Instance(), &first);
    EXPECT_EQ(first.instantiated, 1);
}

TEST_F(SceneSingletonTest, QuitClearsTheCache) {
    world.CreateObject("Probe").AddComponent<Probe>();
    ASSERT_NE(Probe::Instance(), nullptr);
    world.Quit();
    // The probe has not been destroyed by the test, so it is the quit that empties the cache.
    EXPECT_FALSE(Probe::isSingletonAvailable());
}

}  // namespace
