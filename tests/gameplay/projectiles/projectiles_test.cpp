/*
 * Checks how shots hit, how homing steers and finds its targets, and how a push moves an enemy
 * between rings, in a world that is stepped by hand. Shots and some missiles are built as inactive
 * templates and launched by a pool spawn, so their behaviour has to begin when the object is
 * switched on and begin afresh on a respawn. Homing steers towards a target that something else
 * sets: a search fills in the nearest candidate, and a two-stage missile chooses which of its two
 * Homing components leads. Player and enemies come from the shared fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/clock.h"
#include "engine/physics/rigidbody.h"
#include "engine/pool/object_pool.h"
#include "gameplay/enemies/enemy_positioning.h"
#include "gameplay/projectiles/homing.h"
#include "gameplay/projectiles/projectiles.h"
#include "gameplay/projectiles/push.h"
#include "gameplay/targeting/aiming.h"
#include "tests/gameplay/player_fixture.h"

namespace {

using namespace Zorbel::Gameplay;
using gameplay_test::SetStats;

class ProjectilesTest : public gameplay_test::PlayerFixture {
  protected:
    // An enemy shot template (inactive): 10 × 2 damage, flying at 20 units a second.
    engine::SceneObject& MakeShotTemplate() {
        auto& shot = world.CreateObject("Shot", nullptr, false);
        auto& body = shot.AddComponent<engine::Rigidbody>();
        // Without gravity the shot keeps to the straight line between its spawn point and the
        // player.
        body.useGravity = false;
        shot.AddComponent<engine::SphereCollider>().radius = 0.25f;
        // The damage of a hit is the product of the two, 10 x 2 = 20, which takes the form from
        // 100 to 80.
        SetStats(shot.AddComponent<CharacterStats>(),
                 {{"BASIC_ATTACK_DAMAGE", 10.0f}, {"DAMAGE_MULTIPLIER", 2.0f}});
        shot.AddComponent<Projectile>().m_speed = 20.0f;
        return shot;
    }

    engine::ObjectPool& Pool() { return engine::ObjectPool::Get(world); }
};

// The collider is on the player but the health is on the human form, its child, so the shot has to
// find its way from one to the other.
TEST_F(ProjectilesTest, EnemyShotDamagesTheCurrentFormAndGoesBackToThePool) {
    MakePlayer();
    player->AddComponent<engine::SphereCollider>().radius = 1.0f;
    player->AddComponent<engine::Rigidbody>().isKinematic = true;
    ActivatePlayer();
    auto& templ = MakeShotTemplate();
    // The rotation passed in faces +z, away from the player at the origin. A velocity of -20 along
    // z therefore shows that spawning turned the shot round.
    engine::SceneObject* shot = Pool().Spawn(templ, {0, 0, 10}, engine::Quaternion());
    ASSERT_NE(shot, nullptr);
    // Spawning turns it to the player and launches it.
    EXPECT_NEAR(shot->GetComponent<engine::Rigidbody>()->Velocity().z, -20.0f, 1e-4f);

    // 10 units at 20 a second take half a second, so one second covers the hit and the return to
    // the pool.
    world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(HealthOf(*human), 80.0f);
    // A shot back in the pool is inactive but still exists, so the pointer may be read here.
    EXPECT_FALSE(Pool().IsSpawned(*shot));
    EXPECT_FALSE(shot->ActiveInHierarchy());
}

TEST_F(ProjectilesTest, EnemyShotHittingSceneryDespawnsWithoutDamage) {
    // The player is needed although it has no collider here: the shot turns towards it on
    // spawning, and that line leads through the wall at z = 5.
    MakePlayer();
    ActivatePlayer();
    auto& wall = world.CreateObject("Wall");
    wall.GetTransform().SetPosition({0, 0, 5});
    wall.AddComponent<engine::BoxCollider>().size = {4, 4, 0.5f};
    engine::SceneObject* shot = Pool().Spawn(MakeShotTemplate(), {0, 0, 10}, engine::Quaternion());
    ASSERT_NE(shot, nullptr);
    world.StepSeconds(1.0f);
    EXPECT_FALSE(Pool().IsSpawned(*shot));
    EXPECT_FLOAT_EQ(HealthOf(*human), 100.0f);
}

// The trigger method is called directly, with no physics step, so each collider is met exactly
// once. The enemy drops from 100 to 85, and the wall, which has no health, is passed over.
TEST_F(ProjectilesTest, ContactDamageGoesToWhatHasHealthWithTheProjectileAsSource) {
    auto& enemy = MakeEnemy({0, 0, 0});
    auto& ball = world.CreateObject("Ball");
    auto& contact = ball.AddComponent<OnProjectileEnter>();
    contact.SetDamage(15.0f);
    contact.m_elementalDamageType = Elements::BURNING;
    auto& hits = enemy.GetComponent<CharacterStats>()->GetStat("HEALTH")->OnValueChanged();
    std::vector<float> values;
    hits.AddListener([&](float now, float) { values.push_back(now); });
    contact.OnTriggerEnter(*enemy.GetComponent<engine::Collider>());
    auto& wall = world.CreateObject("Wall");
    contact.OnTriggerEnter(wall.AddComponent<engine::BoxCollider>());
    EXPECT_EQ(values, std::vector<float>{85.0f});
}

// Inside the target radius the wanted speed shrinks in proportion to the distance: 10 x 2 / 4 = 5.
// From the radius outwards it is the top speed, so distances 4 and 8 both give 10.
TEST_F(ProjectilesTest, HomingSlowsDownInsideTheTargetRadius) {
    auto& target = world.CreateObject("Target");
    auto& missile = world.CreateObject("Missile", nullptr, false);
    missile.AddComponent<engine::Rigidbody>().useGravity = false;
    auto& homing = missile.AddComponent<Homing>();
    homing.m_maxSpeed = 10.0f;
    homing.m_targetRadius = 4.0f;
    // A velocity change acts at once and regardless of mass, so a single step shows the full
    // correction.
    homing.m_forceMode = engine::ForceMode::VelocityChange;
    missile.SetActive(true);

    struct Case {
        float distance;
        float speed;
    };
    for (const Case c : {Case{2.0f, 5.0f}, Case{4.0f, 10.0f}, Case{8.0f, 10.0f}}) {
        // Asked directly and before a target is set, so the speed rule is checked apart from the
        // physics.
        const engine::Vector3 desired = homing.DesiredVelocity({0, 0, c.distance});
        EXPECT_NEAR(desired.z, c.speed, 1e-5f) << c.distance;
    }

    // Without a target the body keeps its motion.
    auto& body = *missile.GetComponent<engine::Rigidbody>();
    body.SetVelocity({1, 0, 0});
    world.StepSeconds(0.1f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-4f);

    // At half the radius a velocity change steers it to half the top speed at once.
    target.GetTransform().SetPosition(missile.GetTransform().Position() + engine::Vector3(0, 0, 2));
    // The missile has drifted along x by now, which is why the target was placed from its present
    // position, 2 units ahead.
    homing.SetTarget(&target.GetTransform());
    world.Step(0.02f);
    // The margin is wide because the wanted speed falls as the missile closes in: after one step
    // of 0.02 at speed 5 the distance is 1.9, which gives 4.75.
    EXPECT_NEAR(body.Velocity().z, 5.0f, 0.6f);
    // The old sideways speed of 1 has to go as well, so the correction must start from the present
    // velocity and not just add the wanted one.
    EXPECT_NEAR(body.Velocity().x, 0.0f, 1e-3f);

    // Paused: no physics steps, no steering.
    body.SetVelocity({0, 3, 0});
    engine::Time::SetTimeScale(0.0f);
    world.StepFrames(5);
    EXPECT_NEAR(body.Velocity().y, 3.0f, 1e-5f);
}

// Nearest is static and works on a position, a buffer and a count, so no missile is needed.
TEST(HomingSearch, NearestObjectWinsAndTheFirstWinsTies) {
    engine::testing::TestWorld world;
    // Outside the fixture nothing else registers the types, and it has to happen before the first
    // component is added.
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    auto make = [&](const engine::Vector3& p) -> engine::Collider* {
        auto& o = world.CreateObject("c");
        o.GetTransform().SetPosition(p);
        return &o.AddComponent<engine::SphereCollider>();
    };
    engine::Collider* far = make({0, 0, 5});
    engine::Collider* tieA = make({3, 0, 0});
    engine::Collider* tieB = make({0, 3, 0});
    // The null lies within the count of 4 used below, so the search must step over it.
    const std::vector<engine::Collider*> hits = {far, tieA, tieB, nullptr};
    // Both tied colliders are 3 units away and the earlier one in the buffer wins. Swapping them
    // in the next list swaps the winner.
    EXPECT_EQ(FindHomingTarget::Nearest({}, hits, 4), &tieA->GetSceneObject());
    const std::vector<engine::Collider*> swapped = {far, tieB, tieA};
    EXPECT_EQ(FindHomingTarget::Nearest({}, swapped, 3), &tieB->GetSceneObject());
    // Only the first `count` entries are looked at.
    EXPECT_EQ(FindHomingTarget::Nearest({}, hits, 1), &far->GetSceneObject());
    EXPECT_EQ(FindHomingTarget::Nearest({}, hits, 0), nullptr);
}

TEST_F(ProjectilesTest, SearchAimsAtTheNearestOnlyWhenTheTargetIsMissingOrInactive) {
    auto& nearEnemy = MakeEnemy({0, 0, 4});
    auto& aim = world.CreateObject("Aim", &nearEnemy.GetTransform());
    // Redirects the aim: a missile that finds this enemy gets the child object as its target, not
    // the enemy's own transform.
    nearEnemy.AddComponent<ProjectileTarget>().m_target.Reset(&aim);
    auto& farEnemy = MakeEnemy({0, 0, 7});

    auto& missile = world.CreateObject("Missile", nullptr, false);
    // Kinematic, so steering does not carry the missile off and the distances of 4 and 7 stay as
    // they are.
    missile.AddComponent<engine::Rigidbody>().isKinematic = true;
    auto& homing = missile.AddComponent<Homing>();
    auto& search = missile.AddComponent<FindHomingTarget>();
    search.m_updateRate = 2;
    search.m_mask = 1u << kEnemyLayer;
    search.m_radius = 10.0f;
    search.m_bufferSize = 4;
    search.m_homing.Reset(&homing);
    missile.SetActive(true);

    world.StepFrames(4);
    EXPECT_EQ(homing.Target(), &aim.GetTransform());

    // A live target is kept even when another comes closer.
    homing.SetTarget(&farEnemy.GetTransform());
    world.StepFrames(4);
    EXPECT_EQ(homing.Target(), &farEnemy.GetTransform());

    // Once it is inactive, the search picks again.
    farEnemy.SetActive(false);
    world.StepFrames(4);
    EXPECT_EQ(homing.Target(), &aim.GetTransform());
}

// The search runs in a routine that ends when the missile is deactivated. Unless a respawn starts
// a new one, the missile would never find a target in its second life.
TEST_F(ProjectilesTest, SearchRestartsAfterARespawn) {
    auto& templ = world.CreateObject("Missile", nullptr, false);
    templ.AddComponent<engine::Rigidbody>().isKinematic = true;
    templ.AddComponent<Homing>();
    auto& search = templ.AddComponent<FindHomingTarget>();
    // Only two frames are stepped before the despawn, fewer than this rate, so the first life is
    // cut off in the middle of a round.
    search.m_updateRate = 3;
    search.m_mask = 1u << kEnemyLayer;
    search.m_radius = 10.0f;
    search.m_bufferSize = 2;

    engine::SceneObject* missile = Pool().Spawn(templ, {}, engine::Quaternion());
    ASSERT_NE(missile, nullptr);
    // Points the search at this instance's Homing. Once is enough, because the second spawn
    // returns the same object.
    missile->GetComponent<FindHomingTarget>()->m_homing.Reset(missile->GetComponent<Homing>());
    world.StepFrames(2);
    // Despawned mid-search: the routine dies with the deactivation.
    Pool().Despawn(*missile);
    // The enemy appears only now, so a target found later must come from the second life.
    auto& enemy = MakeEnemy({0, 0, 3});
    ASSERT_EQ(Pool().Spawn(templ, {}, engine::Quaternion()), missile);
    world.StepFrames(6);
    EXPECT_EQ(missile->GetComponent<Homing>()->Target(), &enemy.GetTransform());
}

// The distance to the target chooses the stage: 20 is outside the radius of 5 and the far stage
// leads, while 20 - 17 = 3 is inside and the close stage takes over. The far stage is not switched
// off at the change.
TEST_F(ProjectilesTest, MissileSwitchesToTheCloseStageAndKeepsBothOn) {
    auto& templ = world.CreateObject("Missile", nullptr, false);
    templ.AddComponent<engine::Rigidbody>().useGravity = false;
    auto& far = templ.AddComponent<Homing>();
    auto& close = templ.AddComponent<Homing>();
    auto& stages = templ.AddComponent<ReekwingMissile>();
    stages.m_targetRadius = 5.0f;
    // These refer to the template's own components. The spawned missile must lead with its own
    // pair, which the check on Current confirms.
    stages.m_farRange.Reset(&far);
    stages.m_closeRange.Reset(&close);

    engine::SceneObject* missile = Pool().Spawn(templ, {}, engine::Quaternion());
    ASSERT_NE(missile, nullptr);
    // The two stages have the same type, so they are told apart by the order in which they were
    // added: far at 0, close at 1.
    auto homings = missile->GetComponents<Homing>();
    ASSERT_EQ(homings.size(), 2u);
    EXPECT_FALSE(homings[0]->Enabled());
    EXPECT_FALSE(homings[1]->Enabled());
    world.Step();
    EXPECT_FALSE(homings[0]->Enabled());  // no target: nothing is enabled

    auto& target = world.CreateObject("Target");
    target.GetTransform().SetPosition({0, 0, 20});
    homings[0]->SetTarget(&target.GetTransform());
    homings[1]->SetTarget(&target.GetTransform());
    world.Step();
    EXPECT_TRUE(homings[0]->Enabled());
    EXPECT_FALSE(homings[1]->Enabled());

    missile->GetTransform().SetPosition({0, 0, 17});
    // Drops the speed gathered in the step before, so the missile is still about 3 units away when
    // the stage is chosen.
    missile->GetComponent<engine::Rigidbody>()->SetVelocity({});
    world.Step();
    EXPECT_EQ(missile->GetComponent<ReekwingMissile>()->Current(), homings[1]);
    EXPECT_TRUE(homings[1]->Enabled());
    EXPECT_TRUE(homings[0]->Enabled());
}

// The step is per frame and not per second: three short and two long frames give 5 x 0.1 = 0.5 all
// the same. At a time scale of 0 frames still go by, but the ball must stay put.
TEST_F(ProjectilesTest, MoveForwardStepsPerFrameAndHoldsWhilePaused) {
    auto& ball = world.CreateObject("Fireball", nullptr, false);
    ball.AddComponent<engine::Rigidbody>().isKinematic = true;
    ball.AddComponent<MoveForward>().m_speed = 0.1f;
    ball.SetActive(true);
    world.StepFrames(3, 1.0f / 60.0f);
    world.StepFrames(2, 1.0f / 20.0f);
    EXPECT_NEAR(ball.GetTransform().Position().z, 0.5f, 1e-5f);
    engine::Time::SetTimeScale(0.0f);
    world.StepFrames(4);
    EXPECT_NEAR(ball.GetTransform().Position().z, 0.5f, 1e-5f);
}

TEST_F(ProjectilesTest, PushMovesRingOneToRingTwoKeepingHeightAndStopsAtRingThree) {
    MakePlayer();
    ActivatePlayer();
    auto& pusher = player->AddComponent<PushTarget>();
    pusher.m_findTargetInReticle.Reset(finder);
    pusher.m_speed = 20.0f;

    auto& enemy = MakeEnemy({0, 0, 10});
    auto& grid = enemy.AddComponent<EnemyPositioning>();
    // The arguments are height, lane and angle, as the getters below show.
    grid.SetPositionFrom(1.5f, 1.0f, 90.0f);
    world.Step(0.0f);  // the finder sees it; the push starts next frame
    ASSERT_EQ(finder->Target(), &enemy);
    // Half a second in all. By then the push must have come to rest on ring 2 and not have run
    // past it.
    for (int i = 0; i < 5; ++i) world.Step(0.1f);
    EXPECT_NEAR(grid.Lane(), 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(grid.Height(), 1.5f);
    EXPECT_NEAR(grid.Theta(), 90.0f, 1e-3f);

    // Ring 3 is the last, so a push from here must change neither lane nor height.
    grid.SetPositionFrom(1.5f, 3.0f, 90.0f);
    world.StepSeconds(0.5f, 0.1f);
    EXPECT_NEAR(grid.Lane(), 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(grid.Height(), 1.5f);
}

}  // namespace
