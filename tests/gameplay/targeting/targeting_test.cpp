/*
 * Drives the reticle finder in a small test world and checks the components that depend on its
 * target: damage falloff, range class, multi-cast and aim line, plus the heading of a spawned
 * pickup. A test places sphere colliders in front of a player at the origin, steps the world, and
 * reads what the components made of the cast. The falloff and line components reach the finder
 * through a reference set by hand, while the range classifier sits on the finder's own object.
 * Enemies and moves are followed by a step before the expectations, because the finder's target is
 * only brought up to date as frames run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "engine/content/object_tree.h"
#include "engine/math/animation_curve.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/pool/object_pool.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/render/line_renderer.h"
#include "engine/testing/test_world.h"
#include "gameplay/enemies/enemy_positioning.h"
#include "gameplay/register_gameplay_types.h"
#include "gameplay/targeting/aiming.h"
#include "gameplay/targeting/calculate_enemy_range.h"
#include "gameplay/targeting/damage_falloff.h"
#include "gameplay/targeting/find_target_in_reticle.h"

namespace {

using namespace Zorbel::Gameplay;

// A layer index, not a mask: SetLayer takes it as it is, while the mask fields need it shifted, 1u
// << 9 = 512.
constexpr int kEnemyLayer = 9;

// Globals are reset on both sides of a test, so nothing static leaks from one test into the next,
// even when a test ends early on a failed ASSERT.
class TargetingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterGameplayTypes(engine::TypeRegistry::Global());
    }
    void TearDown() override { Globals::ResetForTests(); }

    // The player at the origin looking along +z, with the reticle finder.
    FindTargetInReticle& MakePlayer() {
        auto& player = world.CreateObject("Player");
        auto& finder = player.AddComponent<FindTargetInReticle>();
        finder.m_mask = 1u << kEnemyLayer;
        return finder;
    }

    // The sphere has radius 1 around `position`, so an enemy at z = 15 is first met at z = 14 by a
    // ray from the origin. The layer is a parameter so that a test can place something the
    // player's mask leaves out.
    engine::SceneObject& MakeEnemy(const engine::Vector3& position, int layer = kEnemyLayer) {
        auto& enemy = world.CreateObject("Enemy");
        enemy.SetLayer(layer);
        enemy.GetTransform().SetPosition(position);
        enemy.AddComponent<engine::SphereCollider>().radius = 1.0f;
        return enemy;
    }

    // As a member it is built before SetUp runs and destroyed after TearDown, so it exists across
    // both resets of the globals.
    engine::testing::TestWorld world;
};

// Five frames over the same enemy must give one event, not five. Losing the target is a change
// too, and it is reported with null as the current object and the enemy as the previous one.
TEST_F(TargetingTest, SteadyTargetRaisesOneEventAndLeavingRaisesNothingAndTheEnemy) {
    auto& finder = MakePlayer();
    std::vector<std::pair<engine::SceneObject*, engine::SceneObject*>> events;
    finder.OnTargetChanged.AddListener([&](engine::SceneObject* current, engine::SceneObject* previous) {
        events.emplace_back(current, previous);
    });
    auto& enemy = MakeEnemy({0, 0, 15});
    world.StepFrames(5);
    // ASSERT and not EXPECT, since the next lines index the vector and would read past its end if
    // no event had come.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, &enemy);
    EXPECT_EQ(events[0].second, nullptr);

    enemy.GetTransform().SetPosition({20, 0, 15});
    world.Step();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].first, nullptr);
    EXPECT_EQ(events[1].second, &enemy);
    EXPECT_EQ(finder.Target(), nullptr);
}

TEST_F(TargetingTest, TheCastIgnoresLayersOutsideItsMask) {
    auto& finder = MakePlayer();
    // Layer 3 is not in the mask, so this nearer sphere must not hide the one at z = 25.
    MakeEnemy({0, 0, 12}, 3);
    auto& far = MakeEnemy({0, 0, 25});
    world.Step();
    EXPECT_EQ(finder.Target(), &far);
}

TEST_F(TargetingTest, HitOnAChildColliderReportsTheBodysObject) {
    auto& finder = MakePlayer();
    auto& body = world.CreateObject("Body");
    body.GetTransform().SetPosition({0, 0, 20});
    // Only the child has a collider and the enemy layer, so the mask is matched against the part
    // that was hit, while the reported target is the object that owns the rigidbody.
    body.AddComponent<engine::Rigidbody>().isKinematic = true;
    auto& part = world.CreateObject("Arm", &body.GetTransform());
    part.SetLayer(kEnemyLayer);
    part.AddComponent<engine::SphereCollider>().radius = 1.0f;
    world.Step();
    EXPECT_EQ(finder.Target(), &body);
}

TEST_F(TargetingTest, FalloffReadsTheCurveAtTheHorizontalDistance) {
    auto& finder = MakePlayer();
    auto& form = world.CreateObject("Form");
    auto& falloff = form.AddComponent<DamageFalloff>();
    falloff.m_findTargetInReticle.Reset(&finder);
    falloff.m_damageFalloff = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);  // reads back t
    world.Step();
    EXPECT_FLOAT_EQ(falloff.DamagePercentage(), 0.0f);

    struct Case {
        float distance;
        float share;
    };
    // With a curve that returns its input, the share is the normalised distance itself. At 20
    // units out and 4 up the straight-line distance is about 20.4, which would miss the expected
    // 0.5 by far more than the tolerance.
    for (const Case c : {Case{8, 0.0f}, Case{20, 0.5f}, Case{45, 1.0f}}) {
        // Raised well above the player: only the horizontal distance counts.
        auto& enemy = MakeEnemy({0, 0, c.distance});
        enemy.GetTransform().SetPosition({0, 4, c.distance});
        // The enemy stands 4 units above the z axis with a radius of 1, so the player has to look
        // up at it or the cast passes underneath.
        finder.GetTransform().LookAt(enemy.GetTransform());
        world.Step();
        ASSERT_EQ(finder.Target(), &enemy) << c.distance;
        EXPECT_NEAR(falloff.DamagePercentage(), c.share, 1e-5f) << c.distance;
        world.DestroyImmediate(&enemy);
    }
}

TEST_F(TargetingTest, FalloffWithoutTargetIsZeroWhateverTheCurve) {
    auto& finder = MakePlayer();
    auto& falloff = world.CreateObject("Form").AddComponent<DamageFalloff>();
    falloff.m_findTargetInReticle.Reset(&finder);
    // The curve is 1 throughout, so a result of 0 can only mean that it was not consulted.
    falloff.m_damageFalloff = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    world.StepFrames(2);
    EXPECT_EQ(falloff.DamagePercentage(), 0.0f);
}

TEST_F(TargetingTest, FalloffStartedOverAnEnemyUsesThatEnemy) {
    auto& finder = MakePlayer();
    MakeEnemy({0, 0, 10});
    world.Step();
    ASSERT_NE(finder.Target(), nullptr);
    // The finder already has its target and raises no further event for it, so a falloff that only
    // listened for changes would stay at 0. Created inactive, the component wakes with its
    // reference and curve in place.
    auto& form = world.CreateObject("Form", nullptr, false);
    auto& falloff = form.AddComponent<DamageFalloff>();
    falloff.m_findTargetInReticle.Reset(&finder);
    falloff.m_damageFalloff = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.75f);
    form.SetActive(true);
    world.StepFrames(3);
    EXPECT_FLOAT_EQ(falloff.DamagePercentage(), 0.75f);
}

TEST_F(TargetingTest, RangeClassFollowsTheTargetsRing) {
    auto& finder = MakePlayer();
    auto& range = finder.GetSceneObject().AddComponent<CalculateEnemyRange>();
    range.m_layers = 1u << kEnemyLayer;
    std::vector<EnemyRangeType> raised;
    std::vector<EnemyRangeType> seenDuringEvent;
    range.OnRangeChanged.AddListener([&](EnemyRangeType value) {
        raised.push_back(value);
        seenDuringEvent.push_back(range.EnemyRangeValue());
    });

    // On the grid at lane 2.3: rounded up to ring 3.
    auto& gridEnemy = MakeEnemy({0, 0, 23});
    gridEnemy.AddComponent<EnemyPositioning>().SetPositionFrom(0.0f, 2.3f, 90.0f);
    world.Step();
    EXPECT_EQ(range.EnemyRangeValue(), EnemyRangeType::RANGED);
    // The next enemy is in place before another step runs, so the finder goes straight from one to
    // the other and no NONE is raised between RANGED and MELEE.
    world.DestroyImmediate(&gridEnemy);

    // Off the grid, half a unit from the origin: held to ring 1. (The finder steps back so that
    // its cast does not start inside the enemy.)
    finder.GetTransform().SetPosition({0, 0, -5});
    auto& close = MakeEnemy({0, 0, 0.5f});
    world.Step();
    EXPECT_EQ(range.EnemyRangeValue(), EnemyRangeType::MELEE);
    world.DestroyImmediate(&close);

    world.Step();
    EXPECT_EQ(range.EnemyRangeValue(), EnemyRangeType::NONE);
    finder.GetTransform().SetPosition({0, 0, 0});

    // A target that the finder sees but whose layer the classifier skips changes nothing.
    finder.m_mask |= 1u << 4;
    // The setter raises the event as well, which accounts for the fourth entry below. If the
    // skipped target were treated as no target, the value would fall back to NONE and a fifth
    // entry would appear.
    range.SetEnemyRangeValue(EnemyRangeType::MEDIUM);
    MakeEnemy({0, 0, 28}, 4);
    world.Step();
    EXPECT_EQ(range.EnemyRangeValue(), EnemyRangeType::MEDIUM);

    const std::vector<EnemyRangeType> expected = {EnemyRangeType::RANGED, EnemyRangeType::MELEE,
                                                  EnemyRangeType::NONE, EnemyRangeType::MEDIUM};
    EXPECT_EQ(raised, expected);
    // The event comes before the value is stored.
    const std::vector<EnemyRangeType> old = {EnemyRangeType::NONE, EnemyRangeType::RANGED,
                                             EnemyRangeType::MELEE, EnemyRangeType::NONE};
    EXPECT_EQ(seenDuringEvent, old);
}

TEST_F(TargetingTest, MultiCastReportsAtMostItsBufferSize) {
    for (float z : {12.0f, 16.0f, 20.0f, 24.0f}) MakeEnemy({0, 0, z});
    struct Case {
        int buffer;
        int expected;
    };
    // Four enemies are in line, so the count is the smaller of 4 and the buffer: 2 gives 2, 8
    // gives 4, and 0 gives 0.
    for (const Case c : {Case{2, 2}, Case{4, 4}, Case{8, 4}, Case{0, 0}}) {
        auto& player = world.CreateObject("Beam", nullptr, false);
        auto& objects = player.AddComponent<FindObjectsInReticle>();
        objects.m_mask = 1u << kEnemyLayer;
        objects.m_maxNumberOfObjects = c.buffer;
        player.SetActive(true);
        world.Step();
        EXPECT_EQ(objects.Length(), c.expected) << c.buffer;
        for (int i = 0; i < objects.Length(); ++i) EXPECT_NE(objects[i], nullptr) << c.buffer << " " << i;
        // One past the last hit must read as null. With a buffer of 0 this is index 0 of an empty
        // result.
        EXPECT_EQ(objects[objects.Length()], nullptr);
        world.DestroyImmediate(&player);
    }
}

TEST_F(TargetingTest, LineEndsAtTheAimPointOrStraightAhead) {
    auto& finder = MakePlayer();
    auto& enemy = MakeEnemy({0, 0, 20});
    auto& aim = world.CreateObject("Aim", &enemy.GetTransform());
    aim.GetTransform().SetLocalPosition({0, 2, 0});
    // The aim point is a child 2 units above the enemy, at (0, 2, 20) in the world, and the line
    // must end there and not at the enemy's own position.
    enemy.AddComponent<ProjectileTarget>().m_target.Reset(&aim);
    world.Step();

    auto& lineObject = world.CreateObject("Line");
    lineObject.GetTransform().SetPosition({1, 0, 0});
    auto& line = lineObject.AddComponent<engine::LineRenderer>();
    auto& draw = lineObject.AddComponent<DrawLineToTarget>();
    draw.m_lineRenderer.Reset(&line);
    draw.m_findTargetInReticle.Reset(&finder);
    world.Step();
    EXPECT_EQ(draw.LinePositions()[0], engine::Vector3(1, 0, 0));
    EXPECT_EQ(draw.LinePositions()[1], engine::Vector3(0, 2, 20));

    world.DestroyImmediate(&enemy);
    world.Step();
    // Without a target the end lies 10 units ahead of the player. Measured from the line object it
    // would be (1, 0, 10).
    EXPECT_EQ(draw.LinePositions()[1], engine::Vector3(0, 0, 10));
}

TEST_F(TargetingTest, FalloffCurveLoadsFromASceneFile) {
    // Both tangents equal the slope between the keys, (0.1 - 1) / 1 = -0.9, so the curve is a
    // straight line and its middle is 1 - 0.45 = 0.55.
    const char* scene = R"({"objects": [
      {"id": 1, "name": "Form", "components": [
        {"id": 2, "type": "Zorbel.Gameplay.DamageFalloff", "fields": {
          "m_damageFalloff": {"keys": [{"time": 0, "value": 1, "outTangent": -0.9},
                                       {"time": 1, "value": 0.1, "inTangent": -0.9}]}}}]}]})";
    engine::BuiltTree tree;
    std::string error;
    ASSERT_TRUE(engine::BuildObjectTree(world, engine::Json::parse(scene), {}, tree, error)) << error;
    engine::ActivateObjectTree(tree);
    auto* falloff = tree.FirstRoot()->GetComponent<DamageFalloff>();
    ASSERT_NE(falloff, nullptr);
    ASSERT_EQ(falloff->m_damageFalloff.length(), 2);
    EXPECT_NEAR(falloff->m_damageFalloff.Evaluate(0.5f), 0.55f, 1e-5f);
}

}  // namespace

namespace {

TEST_F(TargetingTest, SpawnedObjectTakesOnlyTheCamerasHeading) {
    auto& camera = world.CreateObject("Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetRotation(engine::Euler(30.0f, 45.0f, 10.0f));
    auto& templ = world.CreateObject("Pickup", nullptr, false);
    templ.AddComponent<OrientToPlayer>();
    // The spawn heading of 200 degrees must be replaced: kept, it would give forward.x = sin 200 =
    // -0.34 where sin 45 = 0.71 is expected. The camera's pitch of 30 degrees, if copied, would
    // show as 0.5 in the size of forward.y.
    engine::SceneObject* pickup =
        engine::ObjectPool::Get(world).Spawn(templ, {0, 0, 5}, engine::Euler(0, 200, 0));
    ASSERT_NE(pickup, nullptr);
    const engine::Vector3 forward = pickup->GetTransform().Forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    EXPECT_NEAR(forward.x, std::sin(45.0f * engine::kDeg2Rad), 1e-4f);
    EXPECT_NEAR(forward.z, std::cos(45.0f * engine::kDeg2Rad), 1e-4f);
}

}  // namespace
