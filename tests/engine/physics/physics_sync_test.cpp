/*
 * Changes the scene between physics queries and checks that the next query sees the change,
 * although nothing steps the world in between. Most tests cast once to settle the colliders, make
 * an edit through a transform, a setter or a plain field, then cast again and compare the hit
 * distance with one worked out by hand. Two counters back this up: the physics world's pose sync
 * count must stand still when no collider moved, and the world's scene change count must rise with
 * each edit the sync depends on. The last test checks sphere casts against a box with a slow
 * numeric sweep.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

class PhysicsSyncTest : public PhysicsTest {};

// No step runs anywhere in this test, so the casts themselves have to bring the colliders up to
// date. Expected distances are the z of the target less both radii: 10 - 0.5 - 0.25 = 9.25 for the
// first one.
TEST_F(PhysicsSyncTest, CastsSeeMovesOfAncestorsAndBodiesMadeBetweenThem) {
    // A collider three levels below the object that moves.
    engine::SceneObject& rig = Make("rig", Vector3(0, 0, 10));
    engine::SceneObject& arm = Make("arm", Vector3(0.0f), &rig);
    engine::SceneObject& hand = Make("hand", Vector3(0.0f), &arm);
    Sphere(hand, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(0.0f), 0.25f, Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 9.25f, 1e-3f);
    rig.GetTransform().SetPosition(Vector3(0, 0, 20));
    ASSERT_TRUE(Physics::SphereCast(Vector3(0.0f), 0.25f, Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 19.25f, 1e-3f);
    // Turning the arm by 90 degrees about y sends its local z along world x, so the hand's local
    // (0, 0, 3) ends up at world (3, 0, 20). The cast along x = 0 then passes 3 away from it, more
    // than the 0.75 the two radii span, and misses.
    arm.GetTransform().SetLocalRotation(engine::AngleAxis(90.0f, Vector3(0, 1, 0)));
    hand.GetTransform().SetLocalPosition(Vector3(0, 0, 3));  // now 3 along the rig's x
    EXPECT_FALSE(Physics::SphereCast(Vector3(0.0f), 0.25f, Vector3(0, 0, 1), hit));
    ASSERT_TRUE(Physics::SphereCast(Vector3(3, 0, 0), 0.25f, Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 19.25f, 1e-3f);

    // A re-parent that keeps the local pose moves the collider with its new parent.
    engine::SceneObject& cart = Make("cart", Vector3(0, 0, 40));
    // With false the arm keeps its zero offset and its 90 degree turn under the cart, so the hand
    // lands at (3, 0, 40) and the cast stops at 40 - 0.75 = 39.25. A collider left at its old
    // place would still answer 19.25.
    arm.GetTransform().SetParent(&cart.GetTransform(), false);
    ASSERT_TRUE(Physics::SphereCast(Vector3(3, 0, 0), 0.25f, Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 39.25f, 1e-3f);

    // A kinematic body that game code moves between two casts, its collider on a child.
    engine::SceneObject& enemy = Make("enemy", Vector3(-5, 0, 10));
    Body(enemy, true);
    Sphere(Make("enemy/hitbox", Vector3(0.0f), &enemy), 0.5f);
    ASSERT_TRUE(Physics::SphereCast(Vector3(-5, 0, 0), 0.25f, Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 9.25f, 1e-3f);
    // The move goes to the parent that has the body, while the sphere sits on the child: z goes
    // from 10 to 6, and 6 - 0.75 = 5.25.
    enemy.GetTransform().Translate(Vector3(0, 0, -4), engine::Space::World);
    ASSERT_TRUE(Physics::SphereCast(Vector3(-5, 0, 0), 0.25f, Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 5.25f, 1e-3f);
    // The hit names the object that has the body, not the child that has the collider.
    EXPECT_EQ(hit.GetSceneObject(), &enemy);
}

TEST_F(PhysicsSyncTest, CastsWithNothingMovedPlaceNothingAgain) {
    engine::SceneObject& enemy = Make("enemy", Vector3(0, 0, 10));
    Body(enemy, true);
    Sphere(Make("enemy/hitbox", Vector3(0.0f), &enemy), 0.5f);
    engine::SceneObject& wall = Make("wall", Vector3(5, 0, 10));
    Box(wall, Vector3(1, 4, 1));
    engine::SceneObject& bystander = Make("bystander", Vector3(0, 0, -10));  // no collider

    EXPECT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1)));
    // The baseline is read after a first cast, because that cast still has to place the new
    // colliders. Physics() is the fixture's accessor to the physics world under test, whereas
    // Physics:: in front of a query names the engine's static interface.
    const std::uint64_t settled = Physics().PoseSyncCount();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1)));
    // Moving an object without a collider must not cost a pose sync either, even though the scene
    // did change.
    bystander.GetTransform().SetPosition(Vector3(0, 3, -10));
    EXPECT_TRUE(Physics::Raycast(Vector3(5, 0, 0), Vector3(0, 0, 1)));
    EXPECT_EQ(Physics().PoseSyncCount(), settled);

    // Shows that the count is alive: without a move that raises it, the equality above would also
    // hold for a counter that never counts. How far it rises is left open; only the cast after it
    // must add nothing.
    enemy.GetTransform().SetPosition(Vector3(0, 0, 12));
    EXPECT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1)));
    const std::uint64_t afterMove = Physics().PoseSyncCount();
    EXPECT_GT(afterMove, settled);
    EXPECT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1)));
    EXPECT_EQ(Physics().PoseSyncCount(), afterMove);
}

// Each change is made alone between two casts, with nothing moved, and the second cast must see it:
// the sync skips transforms and layers while the world's change count stays, and compares the
// designer fields of every collider before each query.
TEST_F(PhysicsSyncTest, CastsSeeEachChangeMadeAloneBetweenThem) {
    constexpr int kHidden = 9;
    // One edit and what the second cast should find. The holder is an empty parent at the origin
    // and the target is its child at z = 10 with a sphere of radius 0.5, so an edit can reach the
    // collider directly or through its parent.
    struct Case {
        const char* name;
        std::function<void(engine::SceneObject& holder, engine::SceneObject& target)> change;
        bool hitAfter;
        float distanceAfter;  // when it hits
    };
    // Distances follow from centre less radius along z: moving the holder by 4 gives 14 - 0.5 =
    // 13.5, a radius of 2 gives 10 - 2 = 8, and a centre offset of -3 gives 7 - 0.5 = 6.5.
    const Case cases[] = {
        {"layer set to one the mask leaves out",
         [](engine::SceneObject&, engine::SceneObject& t) { t.SetLayer(kHidden); }, false, 0.0f},
        {"object deactivated", [](engine::SceneObject&, engine::SceneObject& t) { t.SetActive(false); },
         false, 0.0f},
        {"collider disabled",
         [](engine::SceneObject&, engine::SceneObject& t) {
             t.GetComponent<engine::SphereCollider>()->SetEnabled(false);
         },
         false, 0.0f},
        {"holder deactivated", [](engine::SceneObject& h, engine::SceneObject&) { h.SetActive(false); },
         false, 0.0f},
        {"holder moved",
         [](engine::SceneObject& h, engine::SceneObject&) { h.GetTransform().SetPosition(Vector3(0, 0, 4)); },
         true, 13.5f},
        {"radius written directly",
         [](engine::SceneObject&, engine::SceneObject& t) {
             // A plain field write calls no setter that could announce it, so it is found only by
             // comparing the field with the value physics last took. The centre and trigger cases
             // below rest on the same comparison.
             t.GetComponent<engine::SphereCollider>()->radius = 2.0f;
         },
         true, 8.0f},
        {"centre written directly",
         [](engine::SceneObject&, engine::SceneObject& t) {
             t.GetComponent<engine::SphereCollider>()->center = Vector3(0, 0, -3);
         },
         true, 6.5f},
        {"made a trigger directly",
         [](engine::SceneObject&, engine::SceneObject& t) {
             // The sphere stays where it is; the cast misses it because every query in this test
             // passes QueryTriggers::Ignore.
             t.GetComponent<engine::SphereCollider>()->isTrigger = true;
         },
         false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& holder = Make("holder", Vector3(0.0f));
        engine::SceneObject& target = Make("holder/target", Vector3(0, 0, 10), &holder);
        Sphere(target, 0.5f);
        // Every layer bit but bit 9 is set, so the target is hit on its first layer and drops out
        // once it moves to kHidden.
        const std::uint32_t mask = ~(1u << kHidden);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit, 100.0f, mask,
                                     engine::QueryTriggers::Ignore));
        EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
        // A second cast with nothing changed makes sure everything is settled, so the edit that
        // follows is the only thing left for the next cast to pick up.
        ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit, 100.0f, mask,
                                     engine::QueryTriggers::Ignore));

        c.change(holder, target);
        const bool hitAfter = Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit, 100.0f, mask,
                                               engine::QueryTriggers::Ignore);
        EXPECT_EQ(hitAfter, c.hitAfter);
        // The distance is compared only when a hit was both expected and found, since after a miss
        // there is no new distance to read.
        if (hitAfter && c.hitAfter) {
            EXPECT_NEAR(hit.distance, c.distanceAfter, 1e-3f);
        }
        // Clears the ray's path for the next case. A target left over with radius 2, for example,
        // would be met at 8 where the next case first expects 9.5.
        world.DestroyImmediate(&holder);
    }
}

TEST_F(PhysicsSyncTest, FieldChangesAreSeenAfterOtherCollidersAndBodiesWentAway) {
    // Removals reorder the physics world's copies of the fields; the survivors must still be
    // compared with their own.
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject& o = Make("o" + std::to_string(i), Vector3(5.0f * i, 0, 10));
        Body(o, true);
        Sphere(o, 0.5f);
        objects.push_back(&o);
    }
    // Lets physics take in all four objects before any is removed, so the removals work on filled
    // arrays rather than on objects it has not met yet.
    EXPECT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1)));
    world.DestroyImmediate(objects[0]);
    world.DestroyImmediate(objects[2]);
    // The survivors get different edits, one to a collider field and one to a body field. A copy
    // matched with the wrong owner would miss an edit or give it to the other object.
    objects[3]->GetComponent<engine::SphereCollider>()->radius = 2.0f;
    objects[1]->GetComponent<engine::Rigidbody>()->isKinematic = false;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(15, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    world.Step();  // the body that is no longer kinematic falls
    EXPECT_LT(objects[1]->GetTransform().Position().y, 0.0f);
    // This body is still kinematic and must stay at its height, which shows that the other body's
    // edit did not reach it.
    EXPECT_NEAR(objects[3]->GetTransform().Position().y, 0.0f, 1e-6f);
}

TEST_F(PhysicsSyncTest, TheWorldCountsTheChangesTheSyncReliesOn) {
    engine::SceneObject& holder = Make("holder", Vector3(0.0f));
    engine::SceneObject& child = Make("holder/child", Vector3(0.0f), &holder);
    engine::SphereCollider& sphere = Sphere(child, 0.5f);
    engine::SceneObject& other = Make("other", Vector3(0.0f));
    // The edits run in order and build on one another: the fifth puts the child under `other`, so
    // the deactivation of `other` two entries later reaches the sphere through its new parent.
    const std::function<void()> changes[] = {
        [&] { child.GetTransform().SetLocalPosition(Vector3(1, 0, 0)); },
        [&] { child.GetTransform().SetLocalScale(Vector3(2, 2, 2)); },
        [&] { child.GetTransform().SetRotation(engine::Quaternion(0.0f, 0.0f, 1.0f, 0.0f)); },
        [&] { holder.GetTransform().SetPosition(Vector3(0, 1, 0)); },
        [&] { child.GetTransform().SetParent(&other.GetTransform(), true); },
        [&] { child.SetLayer(4); },
        [&] { other.SetActive(false); },
        [&] { sphere.SetEnabled(false); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        // Read again for every edit, so each one has to raise the count by itself and cannot lean
        // on an earlier rise.
        const std::uint64_t before = world.SceneChangeCount();
        changes[i]();
        EXPECT_GT(world.SceneChangeCount(), before);
    }
    // Setting what is already set changes nothing.
    const std::uint64_t settled = world.SceneChangeCount();
    child.SetLayer(4);
    sphere.SetEnabled(false);
    EXPECT_EQ(world.SceneChangeCount(), settled);
}

// The distance the centre of a sphere travels along a ray before it touches an axis-aligned box
// (half extents e, at the origin), found by marching and bisection; negative when it never does.
// `closest` is the smallest gap between sphere and box along the whole ray.
double MarchedSweep(const Vector3& e, const Vector3& o, const Vector3& d, double r, double reach,
                    double& closest) {
    // Distance from the sphere's centre to the box, less the radius. Only axes on which the centre
    // lies outside the half extent add to it: with e = (1, 0.6, 1.5), a centre at (4, 4.6, 0) is 3
    // and 4 beyond, so the gap is 5 - 0.5 = 4.5 for a radius of 0.5. Inside the box the sum is
    // zero and the gap is -r.
    auto gap = [&](double t) {
        double sum = 0.0;
        for (int i = 0; i < 3; ++i) {
            const double p = std::abs(o[i] + d[i] * t) - e[i];
            if (p > 0.0) sum += p * p;
        }
        return std::sqrt(sum) - r;
    };
    constexpr double kStep = 1e-3;
    closest = gap(0.0);
    double first = -1.0;
    // The direction must have unit length, or t would not be a distance. The march carries on to
    // the full reach even after the first contact, because `closest` has to cover the whole ray.
    for (double t = kStep; t <= reach; t += kStep) {
        const double g = gap(t);
        closest = std::min(closest, g);
        if (g > 0.0 || first >= 0.0) continue;
        // The sample before this one was still clear and this one touches, so the contact lies
        // between them. Forty halvings shrink the bracket of 0.001 to about 1e-15, and `hi` stays
        // on the touching side throughout.
        double lo = t - kStep, hi = t;
        for (int i = 0; i < 40; ++i) {
            const double mid = 0.5 * (lo + hi);
            (gap(mid) > 0.0 ? lo : hi) = mid;
        }
        first = hi;
    }
    return first;
}

// Rays aimed at and round the box, through its face, edge and corner regions.
TEST_F(PhysicsSyncTest, SphereCastsMeetBoxFacesEdgesAndCornersWhereAMarchedSphereDoes) {
    const Vector3 half(1.0f, 0.6f, 1.5f);
    // Box takes full edge lengths while the marched sweep takes half extents, hence the doubling.
    Box(Make("box", Vector3(0.0f)), half * 2.0f);
    constexpr float kRadius = 0.5f;
    constexpr float kReach = 20.0f;
    // The fixed seed makes a build cast the same rays on every run, so the ray index in a failure
    // message can be found again.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int hits = 0, misses = 0, edgeOrCorner = 0;
    for (int i = 0; i < 300; ++i) {
        Vector3 from(unit(rng), unit(rng), unit(rng));
        // A vector this short has no dependable direction to normalise, so the ray is skipped.
        if (engine::SqrMagnitude(from) < 1e-4f) continue;
        // At 7 from the centre each sweep starts clear of the box, whose corners are about 1.9
        // away, even with the radius of 0.5 added.
        from = engine::Normalized(from) * 7.0f;
        // Aim points reach 0.8 past each half extent, more than the radius of 0.5, so that some
        // rays miss and others catch only an edge or a corner.
        const Vector3 target(unit(rng) * (half.x + 0.8f), unit(rng) * (half.y + 0.8f),
                             unit(rng) * (half.z + 0.8f));
        const Vector3 dir = engine::Normalized(target - from);
        double closest = 0.0;
        const double expected = MarchedSweep(half, from, dir, kRadius, kReach, closest);
        if (closest > -2e-3 && closest < 2e-3) continue;  // grazing: too close to call by marching
        RaycastHit hit;
        const bool got = Physics::SphereCast(from, kRadius, dir, hit, kReach);
        ASSERT_EQ(got, expected >= 0.0) << "ray " << i;
        if (!got) {
            ++misses;
            continue;
        }
        ++hits;
        EXPECT_NEAR(hit.distance, expected, 2e-3) << "ray " << i;
        const Vector3 c = from + dir * static_cast<float>(expected);
        // Counts the axes on which the centre lies outside the box at contact: one means a face,
        // two an edge, three a corner. A centre at (1.3, 0.2, 1.9) is 0.3 and 0.4 beyond on x and
        // z, which is an edge contact at exactly 0.5.
        const int beyond = (std::abs(c.x) > half.x) + (std::abs(c.y) > half.y) + (std::abs(c.z) > half.z);
        if (beyond >= 2) ++edgeOrCorner;
    }
    // The table covers what it claims to.
    EXPECT_GT(hits, 50);
    EXPECT_GT(misses, 20);
    EXPECT_GT(edgeOrCorner, 10);
}

}  // namespace
}  // namespace physics_test
