/*
 * Checks the scene queries (ray casts, sphere casts and sphere overlaps) along with the layer
 * settings and collider bounds they depend on. Most tests place a few shapes on the z axis, cast
 * from the origin toward +z and compare the hit object and distance with values worked out from
 * position, size and scale. No test steps the world, so queries have to pick up new and changed
 * objects by themselves.
 */
#include <array>

#include "engine/content/content.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

// These are layer numbers, not masks: a query selects this one with 1u << 8.
constexpr int kEnemyLayer = 8;
constexpr int kSceneryLayer = 9;

class PhysicsQueryTest : public PhysicsTest {
  protected:
    // An enemy as the game builds them: a kinematic body on the root, the collider on a child.
    engine::SceneObject& Enemy(const std::string& name, const Vector3& position) {
        engine::SceneObject& root = Make(name, position);
        root.SetLayer(kEnemyLayer);
        Body(root, true);
        engine::SceneObject& hitbox = Make(name + "/hitbox", Vector3(0.0f), &root);
        // A mask is tested against the layer of the object that holds the collider, so setting the
        // root's layer alone would not be enough.
        hitbox.SetLayer(kEnemyLayer);
        Sphere(hitbox, 0.5f);
        return root;
    }
};

TEST_F(PhysicsQueryTest, SphereCastHitsTheNearestEnemyAndNamesTheBodyOfItsChildCollider) {
    // The far enemy is created first, so a cast that returned the first registered collider would
    // fail.
    engine::SceneObject& far = Enemy("far", Vector3(0, 0, 20));
    engine::SceneObject& near = Enemy("near", Vector3(0, 0, 10));

    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(0.0f), 1.0f, Vector3(0, 0, 1), hit, 1000.0f, 1u << kEnemyLayer));
    EXPECT_EQ(hit.GetSceneObject(), &near);
    EXPECT_EQ(hit.GetTransform(), &near.GetTransform());
    // The hit reports the root as its object because the body is there; the child is reached
    // through the collider.
    EXPECT_EQ(&hit.GetCollider()->GetSceneObject(), &near.GetTransform().GetChild(0)->GetSceneObject());
    EXPECT_EQ(hit.GetRigidbody(), near.GetComponent<engine::Rigidbody>());
    // The sphere's centre stops one radius (1) before the collider's surface (10 - 0.5).
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    // The contact point lies on the hitbox's surface and the normal faces back toward the start of
    // the cast.
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // With the near one gone from the path, the far one is next.
    near.GetTransform().SetPosition(Vector3(50, 0, 10));
    // At x = 50 the near enemy is well beyond the 1.5 units (cast radius 1 plus hitbox radius 0.5)
    // within which it could be touched.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0.0f), 1.0f, Vector3(0, 0, 1), hit, 1000.0f, 1u << kEnemyLayer));
    EXPECT_EQ(hit.GetSceneObject(), &far);
}

TEST_F(PhysicsQueryTest, SphereCastNonAllocFillsNearestFirstAndStopsAtTheBufferSize) {
    // Created from e5 down to e1, at z = 20 down to 4, so creation order is the reverse of the
    // expected nearest-first order.
    for (int i = 5; i >= 1; --i) Enemy("e" + std::to_string(i), Vector3(0, 0, 4.0f * i));

    std::array<RaycastHit, 3> small;
    const int written = Physics::SphereCastNonAlloc(Vector3(0.0f), 0.5f, Vector3(0, 0, 1), small, 1000.0f);
    // Five enemies are in the path; the result counts the entries written, and the two farthest
    // are the ones left out.
    ASSERT_EQ(written, 3);
    EXPECT_EQ(small[0].GetSceneObject()->Name(), "e1");
    EXPECT_EQ(small[1].GetSceneObject()->Name(), "e2");
    EXPECT_EQ(small[2].GetSceneObject()->Name(), "e3");

    std::array<RaycastHit, 8> large;
    EXPECT_EQ(Physics::SphereCastNonAlloc(Vector3(0.0f), 0.5f, Vector3(0, 0, 1), large, 1000.0f), 5);
    // The distance limits the cast as well: 10 units reach e1 (at 4) and e2 (at 8) only.
    EXPECT_EQ(Physics::SphereCastNonAlloc(Vector3(0.0f), 0.5f, Vector3(0, 0, 1), large, 10.0f), 2);
    // An empty buffer is allowed and simply yields zero.
    EXPECT_EQ(
        Physics::SphereCastNonAlloc(Vector3(0.0f), 0.5f, Vector3(0, 0, 1), std::span<RaycastHit>(), 1000.0f),
        0);
}

TEST_F(PhysicsQueryTest, LayerMaskLeavesOutTheLayersItDoesNotName) {
    engine::SceneObject& wall = Make("wall", Vector3(0, 0, 5));
    wall.SetLayer(kSceneryLayer);
    Box(wall, Vector3(4, 4, 1));
    engine::SceneObject& enemy = Enemy("enemy", Vector3(0, 0, 10));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.GetSceneObject(), &wall);
    // Inverting the mask keeps all layers but the scenery, so the ray passes through the wall to
    // the enemy behind it.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit, 100.0f, ~(1u << kSceneryLayer)));
    EXPECT_EQ(hit.GetSceneObject(), &enemy);
    EXPECT_FALSE(Physics::SphereCast(Vector3(0.0f), 0.5f, Vector3(0, 0, 1), hit, 100.0f, 1u << 3));

    // The sphere covers z from 4.5 to 10.5, which takes in both the wall (4.5 to 5.5) and the
    // hitbox (9.5 to 10.5).
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 7.5f), 3.0f).size(), 2u);
    const auto enemiesOnly = Physics::OverlapSphere(Vector3(0, 0, 7.5f), 3.0f, 1u << kEnemyLayer);
    ASSERT_EQ(enemiesOnly.size(), 1u);
    // An overlap returns colliders, here the one on the child, so the enemy is recognised by the
    // body the collider is attached to.
    EXPECT_EQ(enemiesOnly[0]->AttachedRigidbody(), enemy.GetComponent<engine::Rigidbody>());

    // A layer changed by game code counts from the next query on.
    enemy.GetTransform().GetChild(0)->GetSceneObject().SetLayer(kSceneryLayer);
    // The root is still on the enemy layer; moving just the child is enough to hide the collider
    // from this mask.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 0, 7.5f), 3.0f, 1u << kEnemyLayer).empty());
}

TEST_F(PhysicsQueryTest, QueriesSeeWhereGameCodeMovedObjectsWithoutAStep) {
    engine::SceneObject& crate = Make("crate", Vector3(0, 0, 5));
    Box(crate, Vector3(1, 1, 1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit));
    // Centre 5 minus half the depth of 1. The distances below follow the same rule: centre minus
    // half of size times scale.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    crate.GetTransform().SetPosition(Vector3(0, 0, 8));
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

    // Scale and size changes reshape the collider.
    crate.GetTransform().SetLocalScale(Vector3(1, 1, 3));
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit));
    // The scale of 3 makes the crate 3 deep, so its front face is at 8 - 1.5.
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    crate.GetComponent<engine::BoxCollider>()->size = Vector3(1, 1, 2);
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit));
    // Size and scale multiply: 2 times 3 is 6 deep, so the front face is at 8 - 3.
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);

    // A moved parent carries its child's collider along.
    engine::SceneObject& holder = Make("holder", Vector3(0.0f));
    crate.GetTransform().SetParent(&holder.GetTransform(), true);
    holder.GetTransform().SetPosition(Vector3(0, 0, 10));
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit));
    // The crate's centre is now at 10 + 8 = 18, and half its depth of 6 comes off.
    EXPECT_NEAR(hit.distance, 15.0f, 1e-3f);

    // This also clears the path for the enemy below, since the crate's front face at 15 would
    // otherwise be all the ray could meet after it.
    crate.SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1)));

    // A collider below a body moves inside the body's shape.
    engine::SceneObject& enemy = Enemy("enemy", Vector3(0, 0, 10));
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    enemy.GetTransform().GetChild(0)->SetLocalPosition(Vector3(0, 0, -3));
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit));
    // The hitbox moves to z = 7 and its surface to 6.5, while the root and its body stay at 10.
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    EXPECT_EQ(hit.GetSceneObject(), &enemy);
}

TEST_F(PhysicsQueryTest, CastsIgnoreTheCollidersTheyStartInside) {
    engine::SceneObject& room = Make("room", Vector3(0.0f));
    Box(room, Vector3(4, 4, 4));
    engine::SceneObject& ball = Make("ball", Vector3(0, 0, 6));
    Sphere(ball, 0.5f);

    RaycastHit hit;
    // The origin is inside the room, whose far wall at z = 2 lies before the ball at 5.5. The ray
    // must pass that wall without a hit.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.GetSceneObject(), &ball);
    ASSERT_TRUE(Physics::SphereCast(Vector3(0.0f), 0.25f, Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.GetSceneObject(), &ball);
    // From outside, the room is in the way.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, -10), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.GetSceneObject(), &room);
}

TEST_F(PhysicsQueryTest, TriggersAreHitAsTheSettingOrTheQuerySays) {
    engine::SceneObject& zone = Make("zone", Vector3(0, 0, 3));
    Box(zone, Vector3(2, 2, 1), true);
    engine::SceneObject& wall = Make("wall", Vector3(0, 0, 6));
    Box(wall, Vector3(2, 2, 1));

    RaycastHit hit;
    // With no argument given, the query follows the global setting, which starts out as hitting
    // triggers; the zone at 3 is in front of the wall at 6.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.GetSceneObject(), &zone);
    // The argument overrides the setting for this one query. After the setting is turned off
    // below, Hit overrides it the other way.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit, 100.0f, engine::kDefaultRaycastLayers,
                                 engine::QueryTriggers::Ignore));
    EXPECT_EQ(hit.GetSceneObject(), &wall);

    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.GetSceneObject(), &wall);
    // The sphere sits in the middle of the zone, so the empty result shows that overlaps obey the
    // setting too.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 3), 0.5f).size(), 0u);
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit, 100.0f, engine::kDefaultRaycastLayers,
                                 engine::QueryTriggers::Hit));
    EXPECT_EQ(hit.GetSceneObject(), &zone);
}

TEST_F(PhysicsQueryTest, OverlapSphereListsTouchingCollidersInRegistrationOrder) {
    // b is registered before a, so the expected order b, a can't come from sorting by name or by
    // x. Both surfaces are 0.5 from the origin, within the radius of 0.6.
    engine::SceneObject& b = Make("b", Vector3(1.0f, 0, 0));
    Sphere(b, 0.5f);
    engine::SceneObject& a = Make("a", Vector3(-1.0f, 0, 0));
    Box(a, Vector3(1, 1, 1));
    engine::SceneObject& away = Make("away", Vector3(3.0f, 0, 0));
    Sphere(away, 0.5f);

    const auto found = Physics::OverlapSphere(Vector3(0.0f), 0.6f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(&found[0]->GetSceneObject(), &b);
    EXPECT_EQ(&found[1]->GetSceneObject(), &a);

    std::array<engine::Collider*, 1> one{};
    // Two colliders touch, but the result is the number written; the first registered one gets the
    // only slot.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0.0f), 0.6f, one), 1);
    EXPECT_EQ(&one[0]->GetSceneObject(), &b);
    // Touching at a distance: 3 - 0.5 = 2.5 from the centre.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.0f), 2.4f).size(), 2u);
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.0f), 2.6f).size(), 3u);
}

TEST_F(PhysicsQueryTest, ProjectSettingsGiveLayerNamesTheMatrixGravityAndTheTriggerSetting) {
    engine::ProjectSettings project;
    project.layers[kEnemyLayer] = "Enemy";
    project.layers[kSceneryLayer] = "Grid";
    project.SetLayersCollide(kEnemyLayer, kSceneryLayer, false);
    project.physics.gravity = Vector3(0, -3, 0);
    project.physics.queriesHitTriggers = false;
    // The settings go in through the content of this test's world, and the checks follow at once,
    // so they have to reach the physics and the layer names without a step.
    engine::Content::Get(world).SetSettings(project);

    EXPECT_FALSE(Physics().LayersCollide(kSceneryLayer, kEnemyLayer));
    EXPECT_TRUE(Physics().LayersCollide(kEnemyLayer, kEnemyLayer));
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -3, 0));
    EXPECT_FALSE(Physics::QueriesHitTriggers());
    EXPECT_EQ(engine::Layers::NameToLayer("Grid"), kSceneryLayer);
    // An unknown name gives -1, which must not be used as a shift count when building a mask.
    EXPECT_EQ(engine::Layers::NameToLayer("Nowhere"), -1);
    // The unknown name is left out and the others still count: 512 for layer 9 plus 256 for layer
    // 8 makes 768.
    EXPECT_EQ(engine::Layers::GetMask({"Grid", "Nowhere", "Enemy"}),
              (1u << kSceneryLayer) | (1u << kEnemyLayer));
}

TEST_F(PhysicsQueryTest, ColliderBoundsFollowTheTransform) {
    engine::SceneObject& o = Make("o", Vector3(1, 2, 3));
    o.GetTransform().SetLocalScale(Vector3(2, 2, 2));
    o.GetTransform().SetLocalEulerAngles(Vector3(0, 90, 0));
    auto& box = Box(o, Vector3(1, 2, 4));
    // Set after the component was added and the object transformed, so the bounds must be computed
    // from current values.
    box.center = Vector3(0, 0, 1);

    const engine::Bounds b = box.GetBounds();
    // The centre offset turns with the object: local +Z becomes world +X, doubled by the scale.
    EXPECT_NEAR(b.center.x, 3.0f, 1e-4f);
    EXPECT_NEAR(b.center.y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.center.z, 3.0f, 1e-4f);
    // Half of size times scale is (1, 2, 4); the quarter turn about y swaps x and z, giving (4, 2,
    // 1).
    EXPECT_NEAR(b.extents.x, 4.0f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);
    // The box spans x from -1 to 7 and z from 2 to 4, so 6.9 is just inside and 4.1 just outside.
    EXPECT_TRUE(box.ContainsPoint(Vector3(6.9f, 2, 3)));
    EXPECT_FALSE(box.ContainsPoint(Vector3(3, 2, 4.1f)));
}

}  // namespace
}  // namespace physics_test
