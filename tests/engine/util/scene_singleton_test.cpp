/*
 * Checks that SceneSingleton finds a component by its type, keeps returning the one it found, and
 * lets go of it when its object is destroyed or another world takes over.
 */
#include "engine/util/scene_singleton.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "engine/testing/test_world.h"

namespace {

class Roster : public engine::SceneSingleton<Roster> {};
class Binder : public engine::SceneSingleton<Binder> {};

TEST(SceneSingletonTest, FoundByTypeAndCachedUntilDestroyed) {
    engine::testing::TestWorld world;
    EXPECT_EQ(Roster::Instance(), nullptr);

    Roster& first = world.CreateObject("First").AddComponent<Roster>();
    EXPECT_EQ(Roster::Instance(), &first);
    EXPECT_EQ(Binder::Instance(), nullptr);  // another type has its own entry

    // A second one does not replace the cached first.
    world.CreateObject("Second").AddComponent<Roster>();
    EXPECT_EQ(Roster::Instance(), &first);

    // The lookup runs before the next step, so an object handed to Destroy must already be passed
    // over by then. The step afterwards must not change the answer.
    world.Destroy(&first.GetSceneObject());
    Roster* next = Roster::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, &first);
    world.Step();
    EXPECT_EQ(Roster::Instance(), next);
    EXPECT_EQ(next->GetSceneObject().Name(), "Second");

    world.DestroyImmediate(&next->GetSceneObject());
    EXPECT_EQ(Roster::Instance(), nullptr);
}

TEST(SceneSingletonTest, EachWorldHasItsOwn) {
    engine::testing::TestWorld outer;
    Roster& outerRoster = outer.CreateObject("Outer").AddComponent<Roster>();
    EXPECT_EQ(Roster::Instance(), &outerRoster);
    {
        // While the inner world lives, lookups see only its content. The braces matter: they
        // destroy it before the last check, which expects the outer world's component again.
        engine::testing::TestWorld inner;
        EXPECT_EQ(Roster::Instance(), nullptr);
    }
    EXPECT_EQ(Roster::Instance(), &outerRoster);
}

}  // namespace
