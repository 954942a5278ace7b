/*
 * Checks that an object with a finished, non-looping particle system is removed, but not while the
 * system can still be alive.
 */
#include "core/utils/particle_utilities.h"

#include <gtest/gtest.h>

#include "engine/testing/test_world.h"

namespace {

using namespace Zorbel::Utils;

TEST(ParticleUtilities, DestroyParticlesRemovesTheObjectOnceTheSystemIsDead) {
    engine::testing::TestWorld world;
    auto& o = world.CreateObject("burst", nullptr, false);
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.loop = false;
    ps.duration = 0.1f;
    ps.startLifetime = 0.1f;
    o.AddComponent<DestroyParticles>();
    o.SetActive(true);
    engine::Ref<engine::SceneObject> ref(&o);
    // Five frames of 0.02 s make 0.1 s: emission is just ending and late particles still live, so
    // the object must remain.
    world.StepFrames(5, 0.02f);
    EXPECT_TRUE(ref);
    world.StepFrames(10, 0.02f);  // 0.2 s of emission and particle life have passed
    EXPECT_FALSE(ref);
}

}  // namespace
