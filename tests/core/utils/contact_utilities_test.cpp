/*
 * Places a kinematic trigger sphere inside a solid one and steps the world, so that the physics
 * step delivers the contact to the component under test. One test expects the pooled object to be
 * returned to its pool, the other expects a designer event to be raised once. The type
 * registrations in the fixture's constructor come before any object is built.
 */
#include "core/utils/contact_utilities.h"

#include <gtest/gtest.h>

#include "core/register_core_types.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/pool/object_pool.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"

namespace {

using namespace Zorbel::Utils;

class ContactUtilitiesTest : public ::testing::Test {
  protected:
    ContactUtilitiesTest() {
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterCoreTypes(engine::TypeRegistry::Global());
    }
    // A trigger sphere at the origin, and a solid sphere with a kinematic body next to it.
    engine::SceneObject& MakeWall() {
        auto& wall = world.CreateObject("wall");
        wall.AddComponent<engine::SphereCollider>().radius = 1.0f;
        return wall;
    }
    engine::testing::TestWorld world;
};

TEST_F(ContactUtilitiesTest, PooledObjectDespawnsOnTriggerEntryOnce) {
    MakeWall();
    auto& templ = world.CreateObject("shot", nullptr, false);
    auto& sphere = templ.AddComponent<engine::SphereCollider>();
    sphere.radius = 0.5f;
    sphere.isTrigger = true;
    templ.AddComponent<engine::Rigidbody>().isKinematic = true;
    templ.AddComponent<DespawnOnCollision>();
    auto& pool = engine::ObjectPool::Get(world);
    // The shot covers x from 0 to 1 and the wall has radius 1, so they overlap from the first
    // frame and no movement is needed.
    engine::SceneObject* shot = pool.Spawn(templ, engine::Vector3(0.5f, 0, 0), engine::Identity());
    ASSERT_NE(shot, nullptr);
    world.StepFrames(3);
    EXPECT_FALSE(pool.IsSpawned(*shot));
    EXPECT_FALSE(world.Logs().Contains(engine::LogLevel::Warning, "never"));
}

TEST_F(ContactUtilitiesTest, EventOnContactRaisesOnEntryOnly) {
    MakeWall();
    auto& probe = world.CreateObject("probe", nullptr, false);
    auto& sphere = probe.AddComponent<engine::SphereCollider>();
    sphere.isTrigger = true;
    probe.AddComponent<engine::Rigidbody>().isKinematic = true;
    auto& relay = probe.AddComponent<EventOnContact>();
    int contacts = 0;
    relay.m_onCollision.AddListener([&] { ++contacts; });
    // The probe's centre lies 0.5 from the wall's centre, within its radius of 1, so they overlap
    // whatever the probe's own radius is.
    probe.GetTransform().SetPosition(engine::Vector3(0.5f, 0, 0));
    probe.SetActive(true);
    world.StepFrames(5);
    // The spheres stay in contact for five frames, so a relay that also reacted to staying would
    // count more than one.
    EXPECT_EQ(contacts, 1);
}

}  // namespace
