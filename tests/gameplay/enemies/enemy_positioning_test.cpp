/*
 * Checks the grid that places enemies around the player at the origin, then the counting of
 * spawned enemies. A grid position is a height, a lane and an angle, limited to −5 to 5, 1 to 3
 * and 23 to 157 degrees; the static conversions are tested first, then the component that stores
 * these values and moves its object. The spawn tests send pooled objects through a spawner and
 * watch a tracker's count rise and fall. Since the pool reuses objects, they look for counters
 * left over from an earlier life.
 */
#include "gameplay/enemies/enemy_positioning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/globals.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/pool/object_pool.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "gameplay/animation/animation_event_receivers.h"
#include "gameplay/enemies/enemy_identity.h"
#include "gameplay/register_gameplay_types.h"

namespace {

using namespace Zorbel::Gameplay;

constexpr float kTolerance = 1e-4f;

// Compares axis by axis, so a failure names the coordinate that is off.
void ExpectNear(const engine::Vector3& got, const engine::Vector3& expected) {
    EXPECT_NEAR(got.x, expected.x, kTolerance);
    EXPECT_NEAR(got.y, expected.y, kTolerance);
    EXPECT_NEAR(got.z, expected.z, kTolerance);
}

// The point on the grid, computed independently: radius lane × 10 at (theta − 90) degrees from +z.
engine::Vector3 RingPoint(float height, float lane, float theta) {
    // Theta 90 gives angle 0, straight ahead: lane 1 lands at z = 10. Theta 23 gives −67 degrees,
    // so lane 1 lands near x = −9.2, z = 3.9.
    const float a = (theta - 90.0f) * engine::kPi / 180.0f;
    return {10.0f * lane * std::sin(a), height, 10.0f * lane * std::cos(a)};
}

// Facing the player: the forward axis points at the origin.
void ExpectFacesOrigin(const engine::Transform& t) {
    // Two unit vectors have a dot product of 1 only when they point the same way. Height counts
    // too, so an enemy above the player must tilt down. The position must not be the origin, which
    // has no direction.
    const engine::Vector3 toOrigin = engine::Normalized(-t.Position());
    EXPECT_NEAR(engine::Dot(t.Forward(), toOrigin), 1.0f, kTolerance);
}

// Out-of-range input is clamped one value at a time: (7, 0.5, 200) lands where (5, 1, 157) does.
// The lane is continuous, so 1.5 stays 1.5 and is not rounded to a whole lane.
TEST(EnemyGrid, PointFromParametersClampsItsCopies) {
    struct Case {
        float height, lane, theta;
        engine::Vector3 expected;
    };
    const std::vector<Case> cases = {
        {0, 1, 90, {0, 0, 10}},
        {2, 2, 90, {0, 2, 20}},
        {0, 1, 23, RingPoint(0, 1, 23)},
        {0, 3, 157, RingPoint(0, 3, 157)},
        {7, 0.5f, 200, RingPoint(5, 1, 157)},
        {-9, 4, 0, RingPoint(-5, 3, 23)},
        {1, 1.5f, 120, RingPoint(1, 1.5f, 120)},
    };
    for (const Case& c : cases) {
        engine::Vector3 point{};
        EnemyPositioning::GetPointFromParameters(c.height, c.lane, c.theta, point);
        SCOPED_TRACE(testing::Message() << c.height << " " << c.lane << " " << c.theta);
        ExpectNear(point, c.expected);
    }
    // Theta 23 lies to the left (−x), 157 to the right.
    engine::Vector3 leftmost{}, rightmost{};
    EnemyPositioning::GetPointFromParameters(0, 1, 23, leftmost);
    EnemyPositioning::GetPointFromParameters(0, 1, 157, rightmost);
    EXPECT_LT(leftmost.x, 0.0f);
    EXPECT_GT(rightmost.x, 0.0f);
}

// The lane is the horizontal distance divided by 10, so (0, 8, 50) gives lane 5, clamped to 3, and
// height 8, clamped to 5. The point straight behind shows that the angle runs on to 270 and clamps
// to 157; read as −90 it would have clamped to 23.
TEST(EnemyGrid, ParametersFromPointClampAndRoundTrip) {
    struct Case {
        engine::Vector3 point;
        float height, lane, theta;
    };
    const std::vector<Case> cases = {
        {{0, 0, -15}, 0, 1.5f, 157},  // behind the player: theta 270 before clamping
        {{0, 3, 10}, 3, 1, 90},      {{3, 2.5f, 0}, 2.5f, 1, 157},  // lane 0.3, theta 180 before clamping
        {{0, 8, 50}, 5, 3, 90},      {{-30, 0, 0.001f}, 0, 3, 23},
    };
    for (const Case& c : cases) {
        float height = 0, lane = 0, theta = 0;
        EnemyPositioning::GetParametersFromPoint(c.point, height, lane, theta);
        SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.y << " " << c.point.z);
        EXPECT_NEAR(height, c.height, kTolerance);
        EXPECT_NEAR(lane, c.lane, kTolerance);
        EXPECT_NEAR(theta, c.theta, kTolerance);
    }
    // The inputs lie within the limits, both end angles included, so clamping changes nothing and
    // the inverse must return them. Theta gets a wider tolerance because its values in degrees are
    // larger and carry more rounding error.
    for (float theta : {23.0f, 60.0f, 90.0f, 131.5f, 157.0f}) {
        engine::Vector3 point{};
        EnemyPositioning::GetPointFromParameters(-2.0f, 2.4f, theta, point);
        float h = 0, l = 0, t = 0;
        EnemyPositioning::GetParametersFromPoint(point, h, l, t);
        EXPECT_NEAR(h, -2.0f, kTolerance);
        EXPECT_NEAR(l, 2.4f, kTolerance);
        EXPECT_NEAR(t, theta, 1e-3f);
    }
}

// A type that is no boss still writes GRINMAW, which is also a real boss, so callers must test the
// returned flag before using the value.
TEST(EnemyGrid, BossIndexFromEntityType) {
    struct Case {
        EntityType type;
        bool isBoss;
        BossCharacters boss;
    };
    const std::vector<Case> cases = {
        {EntityType::GRINMAW, true, BossCharacters::GRINMAW},
        {EntityType::HIVE_QUEEN, true, BossCharacters::HIVE_QUEEN},
        {EntityType::KRAVOTH, true, BossCharacters::KRAVOTH},
        {EntityType::RANGED_BOT, false, BossCharacters::GRINMAW},
        {EntityType::MELEE_ENEMIES, false, BossCharacters::GRINMAW},
    };
    for (const Case& c : cases) {
        // Starts at KRAVOTH so that the rows without a boss show the output being overwritten, not
        // left alone.
        BossCharacters boss = BossCharacters::KRAVOTH;
        EXPECT_EQ(BossCharactersUtils::FromEntityType(c.type, boss), c.isBoss) << static_cast<int>(c.type);
        EXPECT_EQ(boss, c.boss) << static_cast<int>(c.type);
    }
}

// Gives each test a fresh world and registered types; the spawn tests below build on it.
class EnemyPositioningTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterGameplayTypes(engine::TypeRegistry::Global());
    }
    void TearDown() override { Globals::ResetForTests(); }

    engine::testing::TestWorld world;
};

// Each setter clamps, stores and moves the enemy at once while keeping the other two values. Lane
// 4 becomes 3 and gives z = 30, which also shows that a new enemy starts at height 0 and theta 90.
TEST_F(EnemyPositioningTest, SettersClampTheStoredValuesAndPlaceTheEnemy) {
    auto& enemy = world.CreateObject("enemy").AddComponent<EnemyPositioning>();
    enemy.SetLane(4);
    EXPECT_FLOAT_EQ(enemy.Lane(), 3.0f);
    ExpectNear(enemy.GetTransform().Position(), {0, 0, 30});
    ExpectFacesOrigin(enemy.GetTransform());
    enemy.SetTheta(10);
    EXPECT_FLOAT_EQ(enemy.Theta(), 23.0f);
    ExpectNear(enemy.GetTransform().Position(), RingPoint(0, 3, 23));
    enemy.SetHeight(-12);
    EXPECT_FLOAT_EQ(enemy.Height(), -5.0f);
    ExpectNear(enemy.GetTransform().Position(), RingPoint(-5, 3, 23));
    ExpectFacesOrigin(enemy.GetTransform());
}

// Unlike the single setters, this call keeps what it was given and limits only the placement.
// Reading the values back may therefore give numbers outside the grid, and copying passes them on
// unclamped while the copy is placed within the limits.
TEST_F(EnemyPositioningTest, SetPositionFromStoresRawValuesButPlacesClamped) {
    auto& enemy = world.CreateObject("enemy").AddComponent<EnemyPositioning>();
    enemy.SetPositionFrom(7, 0.5f, 200);
    EXPECT_FLOAT_EQ(enemy.Height(), 7.0f);
    EXPECT_FLOAT_EQ(enemy.Lane(), 0.5f);
    EXPECT_FLOAT_EQ(enemy.Theta(), 200.0f);
    ExpectNear(enemy.GetTransform().Position(), RingPoint(5, 1, 157));

    auto& other = world.CreateObject("other").AddComponent<EnemyPositioning>();
    enemy.CopyTo(other);
    EXPECT_FLOAT_EQ(other.Theta(), 200.0f);
    EXPECT_FLOAT_EQ(other.Lane(), 0.5f);
    ExpectNear(other.GetTransform().Position(), RingPoint(5, 1, 157));
    ExpectFacesOrigin(other.GetTransform());
}

TEST_F(EnemyPositioningTest, CentreHeightComesFromTheColliderOrTheLocalHeight) {
    auto& plain = world.CreateObject("plain", nullptr, false);
    plain.GetTransform().SetLocalPosition({4, 1.25f, 0});
    auto& plainGrid = plain.AddComponent<EnemyPositioning>();
    plain.SetActive(true);
    EXPECT_FLOAT_EQ(plainGrid.CenterY(), 1.25f);

    auto& bodied = world.CreateObject("bodied", nullptr, false);
    bodied.GetTransform().SetLocalPosition({4, 3, 0});
    bodied.AddComponent<engine::BoxCollider>().center = {0, 0.75f, 0};
    auto& bodiedGrid = bodied.AddComponent<EnemyPositioning>();
    bodied.SetActive(true);
    EXPECT_NEAR(bodiedGrid.CenterY(), 0.75f, kTolerance);
    // Placement puts the centre, not the origin, on the grid.
    bodiedGrid.SetPositionFrom(2, 1, 90);
    ExpectNear(bodied.GetTransform().Position(), {0, 1.25f, 10});
}

// The spawn point (3, 2, 0) is read as a grid position: height 2 + 0.5 = 2.5, lane 0.3 raised to
// 1, theta 180 lowered to 157. The enemy then moves there, less the centre offset, so its origin
// ends at height 2 again.
TEST_F(EnemyPositioningTest, SpawnedEnemySnapsOntoTheGrid) {
    auto& templ = world.CreateObject("clown", nullptr, false);
    templ.AddComponent<engine::BoxCollider>().center = {0, 0.5f, 0};
    templ.AddComponent<EnemyPositioning>();
    auto& pool = engine::ObjectPool::Get(world);
    engine::SceneObject* enemy = pool.Spawn(templ, {3, 2, 0}, engine::Identity());
    ASSERT_NE(enemy, nullptr);
    auto* grid = enemy->GetComponent<EnemyPositioning>();
    EXPECT_NEAR(grid->CenterY(), 0.5f, kTolerance);
    EXPECT_NEAR(grid->Height(), 2.5f, kTolerance);
    EXPECT_NEAR(grid->Lane(), 1.0f, kTolerance);
    EXPECT_NEAR(grid->Theta(), 157.0f, kTolerance);
    ExpectNear(enemy->GetTransform().Position(), RingPoint(2.5f, 1, 157) - engine::Vector3(0, 0.5f, 0));
    ExpectFacesOrigin(enemy->GetTransform());
}

// A spawner with its tracker, and pooled enemy templates.
class SpawnCountTest : public EnemyPositioningTest {
  protected:
    // The base set-up runs first, since the types must be registered before components are added.
    // The spawner component is fetched, not added: the tracker must bring it along. The step lets
    // both start before the first spawn.
    void SetUp() override {
        EnemyPositioningTest::SetUp();
        auto& spawnerObject = world.CreateObject("spawner", nullptr, false);
        tracker = &spawnerObject.AddComponent<TrackEnemiesSpawned>();
        spawner = spawnerObject.GetComponent<Zorbel::Animation::SpawnTemplate>();
        spawnerObject.SetActive(true);
        enemyTemplate = &world.CreateObject("clown", nullptr, false);
        enemyTemplate->SetTag("Enemy");
        world.Step();
    }
    // Catches the spawned object through a listener that lives for this one call. It writes to a
    // local variable, so it must be removed before returning. The result is null if no spawn event
    // is raised during the call.
    engine::SceneObject* Spawn(engine::SceneObject& templ) {
        engine::SceneObject* spawned = nullptr;
        auto sub = spawner->OnTemplateSpawned().AddListener(
            [&](engine::Transform* t) { spawned = &t->GetSceneObject(); });
        spawner->OnSpawnTemplate(&templ);
        spawner->OnTemplateSpawned().RemoveListener(sub);
        return spawned;
    }

    TrackEnemiesSpawned* tracker = nullptr;
    Zorbel::Animation::SpawnTemplate* spawner = nullptr;
    engine::SceneObject* enemyTemplate = nullptr;
};

// The same object lives twice, and each life must add one and take one away. A counter surviving
// from the first life would subtract again at the second despawn and leave −1.
TEST_F(SpawnCountTest, TwoSpawnsAndDespawnsOfOnePooledEnemyLeaveZero) {
    auto& pool = engine::ObjectPool::Get(world);
    engine::SceneObject* first = Spawn(*enemyTemplate);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tracker->NumEnemiesSpawned(), 1);
    pool.Despawn(*first);
    EXPECT_EQ(tracker->NumEnemiesSpawned(), 0);
    world.Step();

    engine::SceneObject* again = Spawn(*enemyTemplate);
    EXPECT_EQ(again, first);  // the pool hands out the same copy
    EXPECT_EQ(tracker->NumEnemiesSpawned(), 1);
    pool.Despawn(*again);
    EXPECT_EQ(tracker->NumEnemiesSpawned(), 0);
}

// No step separates the despawn from the respawn, so the used counter and a new one sit on the
// enemy together. Only the new one may subtract: the count goes 1, 0, 1, 0, not to −1.
TEST_F(SpawnCountTest, RespawnInTheFrameOfTheDespawnCountsOnce) {
    auto& pool = engine::ObjectPool::Get(world);
    engine::SceneObject* enemy = Spawn(*enemyTemplate);
    pool.Despawn(*enemy);
    // The spent counter on the enemy goes only at the end of the frame.
    ASSERT_EQ(Spawn(*enemyTemplate), enemy);
    EXPECT_EQ(tracker->NumEnemiesSpawned(), 1);
    pool.Despawn(*enemy);
    EXPECT_EQ(tracker->NumEnemiesSpawned(), 0);
    // The end of the frame removes both used counters, so they do not pile up on a reused enemy.
    world.Step();
    EXPECT_EQ(enemy->GetComponents<TrackEnemiesSpawned::DecrementOnDespawn>().size(), 0u);
}

// The tag decides what is counted: the untagged prop gets no counter, so its despawn leaves the
// count at 2. Despawning one enemy then gives 1, and the other 0.
TEST_F(SpawnCountTest, CountsLiveEnemiesAndIgnoresUntaggedObjects) {
    auto& pool = engine::ObjectPool::Get(world);
    auto& prop = world.CreateObject("prop", nullptr, false);
    engine::SceneObject* a = Spawn(*enemyTemplate);
    engine::SceneObject* b = Spawn(*enemyTemplate);
    engine::SceneObject* p = Spawn(prop);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(tracker->NumEnemiesSpawned(), 2);
    EXPECT_EQ(p->GetComponent<TrackEnemiesSpawned::DecrementOnDespawn>(), nullptr);
    pool.Despawn(*p);
    pool.Despawn(*a);
    EXPECT_EQ(tracker->NumEnemiesSpawned(), 1);
    pool.Despawn(*b);
    EXPECT_EQ(tracker->NumEnemiesSpawned(), 0);
}

}  // namespace
