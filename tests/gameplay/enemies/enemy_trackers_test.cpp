/*
 * Checks that enemy bookkeeping stays balanced when enemies are registered, removed, disabled,
 * pooled or outlive their tracker. The fixture builds one object tagged WaveManager that carries
 * both trackers, and records their events in two vectors and a counter for comparison with the
 * trackers' own counts. Enemies get into the trackers by direct Register calls or through
 * components on a pooled template that register when the object is switched on. The last two tests
 * follow removals one step further, into the combo meter that counts them.
 */
#include "gameplay/enemies/enemy_trackers.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/globals.h"
#include "engine/core/clock.h"
#include "engine/pool/object_pool.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "gameplay/enemies/combo_meter.h"
#include "gameplay/register_gameplay_types.h"

namespace {

using namespace Zorbel::Waves;
using Zorbel::Gameplay::ComboMeter;

class TrackerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterGameplayTypes(engine::TypeRegistry::Global());
        // Created inactive so that the tag and both trackers are in place before anything on the
        // object is switched on.
        manager = &world.CreateObject("Wave Manager", nullptr, false);
        manager->SetTag("WaveManager");
        enemyTracker = &manager->AddComponent<EnemyTracker>();
        waveTracker = &manager->AddComponent<EnemiesInWaveTracker>();
        manager->SetActive(true);
        enemyTracker->OnEnemyAdded().AddListener([this](engine::SceneObject* e) { added.push_back(e); });
        enemyTracker->OnEnemyRemoved().AddListener([this](engine::SceneObject* e) { removed.push_back(e); });
        waveTracker->OnWaveDefeated().AddListener([this] { ++wavesDefeated; });
    }
    void TearDown() override { Globals::ResetForTests(); }

    // A pooled enemy template that registers itself with both trackers on every spawn.
    engine::SceneObject& EnemyTemplate() {
        // The template stays inactive and so does not register itself: after the first spawn there
        // is one added event, not two.
        auto& templ = world.CreateObject("enemy", nullptr, false);
        templ.AddComponent<RegisterWithEnemyTracker>();
        templ.AddComponent<RegisterWithWaveTracker>();
        return templ;
    }

    engine::testing::TestWorld world;
    engine::SceneObject* manager = nullptr;
    // The manager object owns both trackers, so these pointers must not be used once a test has
    // destroyed it.
    EnemyTracker* enemyTracker = nullptr;
    EnemiesInWaveTracker* waveTracker = nullptr;
    std::vector<engine::SceneObject*> added;
    std::vector<engine::SceneObject*> removed;
    int wavesDefeated = 0;
};

TEST_F(TrackerTest, DoubleRegisterRaisesOneAddedEventAndDisableOneRemovedEvent) {
    auto& enemy = world.CreateObject("enemy");
    enemyTracker->Register(&enemy);
    enemyTracker->Register(&enemy);
    EXPECT_EQ(added, std::vector<engine::SceneObject*>{&enemy});
    EXPECT_EQ(enemyTracker->Count(), 1u);
    ASSERT_EQ(enemy.GetComponents<EnemyTracker::RemoveOnDisable>().size(), 1u);
    EXPECT_EQ(enemy.GetComponent<EnemyTracker::RemoveOnDisable>()->Tracker(), enemyTracker);

    // Register attached the RemoveOnDisable that does this removal. Switching the enemy on again
    // does not register it, as it has no registering component, so the second disable and the
    // explicit Remove find nothing to take out.
    enemy.SetActive(false);
    EXPECT_EQ(removed, std::vector<engine::SceneObject*>{&enemy});
    enemy.SetActive(true);
    enemy.SetActive(false);
    EXPECT_EQ(removed.size(), 1u);  // no longer in the table
    enemyTracker->Remove(&enemy);
    EXPECT_EQ(removed.size(), 1u);
}

TEST_F(TrackerTest, OnlyTheLastWaveEnemyLeavingRaisesWaveDefeated) {
    auto& a = world.CreateObject("a");
    auto& b = world.CreateObject("b");
    waveTracker->Register(&a);
    waveTracker->Register(&b);
    waveTracker->Register(&b);
    // b is registered twice but counts once. Counted twice, it would leave one enemy behind after
    // both had gone, and the wave would not be reported as defeated.
    EXPECT_EQ(waveTracker->EnemyCount(), 2);
    waveTracker->Remove(&a);
    EXPECT_EQ(waveTracker->EnemyCount(), 1);
    EXPECT_EQ(wavesDefeated, 0);
    b.SetActive(false);  // through its RemoveOnDisable
    EXPECT_EQ(waveTracker->EnemyCount(), 0);
    EXPECT_EQ(wavesDefeated, 1);
    // Removing an enemy that has already left must not take the count below zero or report the
    // same wave again.
    waveTracker->Remove(&b);
    EXPECT_EQ(wavesDefeated, 1);
}

TEST_F(TrackerTest, PooledEnemiesRegisterOnEverySpawnAndLeaveOnDespawn) {
    auto& templ = EnemyTemplate();
    auto& pool = engine::ObjectPool::Get(world);
    engine::SceneObject* enemy = pool.Spawn(templ, {}, engine::Identity());
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(added.size(), 1u);
    EXPECT_EQ(waveTracker->EnemyCount(), 1);
    pool.Despawn(*enemy);
    EXPECT_EQ(removed.size(), 1u);
    EXPECT_EQ(wavesDefeated, 1);
    // The pool hands back the same object, so registration has to run again on reuse: added events
    // rise to 2 while the wave count returns to 1.
    ASSERT_EQ(pool.Spawn(templ, {}, engine::Identity()), enemy);
    EXPECT_EQ(added.size(), 2u);
    EXPECT_EQ(waveTracker->EnemyCount(), 1);
    // Registering the reused object must not stack up helpers, or one despawn would ask for
    // several removals.
    EXPECT_EQ(enemy->GetComponents<EnemyTracker::RemoveOnDisable>().size(), 1u);
    EXPECT_EQ(enemy->GetComponents<EnemiesInWaveTracker::RemoveOnDisable>().size(), 1u);
}

TEST_F(TrackerTest, RegistrationWithoutAWaveManagerDoesNothing) {
    engine::DestroyImmediate(manager);
    auto& enemy = world.CreateObject("loner", nullptr, false);
    enemy.AddComponent<RegisterWithEnemyTracker>();
    enemy.AddComponent<RegisterWithWaveTracker>();
    enemy.SetActive(true);
    // RemoveOnDisable comes with a successful registration, so its absence shows that neither
    // component found a tracker.
    EXPECT_EQ(enemy.GetComponent<EnemyTracker::RemoveOnDisable>(), nullptr);
    EXPECT_EQ(enemy.GetComponent<EnemiesInWaveTracker::RemoveOnDisable>(), nullptr);
}

TEST_F(TrackerTest, TrackerTornDownBeforeItsEnemies) {
    auto& templ = EnemyTemplate();
    auto& pool = engine::ObjectPool::Get(world);
    engine::SceneObject* a = pool.Spawn(templ, {}, engine::Identity());
    engine::SceneObject* b = pool.Spawn(templ, {}, engine::Identity());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Destroying the tracker raises no removed events for the two enemies still registered with
    // it.
    engine::DestroyImmediate(manager);
    manager = nullptr;

    // Both ways out, return to the pool and destruction, switch the enemy off after its tracker
    // has gone. The null Tracker() is what keeps that from reaching a destroyed component.
    pool.Despawn(*a);
    engine::DestroyImmediate(b);
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(a->GetComponent<EnemyTracker::RemoveOnDisable>()->Tracker(), nullptr);

    // The pooled enemy joins the trackers of a new wave manager when it is spawned again.
    auto& next = world.CreateObject("Next Manager", nullptr, false);
    next.SetTag("WaveManager");
    auto& nextTracker = next.AddComponent<EnemyTracker>();
    next.SetActive(true);
    ASSERT_EQ(pool.Spawn(templ, {}, engine::Identity()), a);
    EXPECT_EQ(a->GetComponent<EnemyTracker::RemoveOnDisable>()->Tracker(), &nextTracker);
    EXPECT_EQ(nextTracker.Count(), 1u);
}

TEST_F(TrackerTest, ComboCountsRemovalsAndExpiresInTheFirstFramePastTheLimit) {
    auto& player = world.CreateObject("player", nullptr, false);
    player.SetTag("MainCamera");
    auto& combo = player.AddComponent<ComboMeter>();
    combo.m_expirationTimeInSeconds = 2.0f;
    player.SetActive(true);
    std::vector<std::pair<int, int>> seen;
    int valueDuringEvent = -1;
    // The new value comes first and the old one second, so {3, 2} belongs to the third removal.
    combo.OnValueChanged().AddListener([&](int now, int before) {
        seen.emplace_back(now, before);
        valueDuringEvent = combo.ComboValue();
    });
    world.Step(0.25f);

    for (int i = 0; i < 3; ++i) {
        auto& enemy = world.CreateObject("enemy");
        enemyTracker->Register(&enemy);
        enemyTracker->Remove(&enemy);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 2}}));
    EXPECT_EQ(valueDuringEvent, 2);  // raised before the value is stored
    EXPECT_EQ(combo.ComboValue(), 3);
    EXPECT_FLOAT_EQ(combo.TimeSinceLastEnemyDefeated(), engine::Time::time());

    seen.clear();
    // Eight frames of 0.25 s add up to 2.0 s without rounding, so the limit is met but not
    // exceeded. The ninth frame makes it 2.25 s and the combo expires.
    world.StepFrames(8, 0.25f);  // exactly 2 s later: not yet past
    EXPECT_TRUE(seen.empty());
    world.Step(0.25f);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 3}}));
    EXPECT_EQ(combo.ComboValue(), 0);
    // A combo that is already at zero does not report its expiry again.
    world.StepFrames(4, 0.25f);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(TrackerTest, ComboWithoutAWaveManagerNeverCounts) {
    engine::DestroyImmediate(manager);
    auto& combo = world.CreateObject("player").AddComponent<ComboMeter>();
    world.Step();
    // The meter has had its first frame by now and does not pick up a tracker that appears later,
    // so the removal below goes uncounted.
    auto& other = world.CreateObject("Other", nullptr, false);
    other.SetTag("WaveManager");
    auto& lateTracker = other.AddComponent<EnemyTracker>();
    other.SetActive(true);
    auto& enemy = world.CreateObject("enemy");
    lateTracker.Register(&enemy);
    lateTracker.Remove(&enemy);
    EXPECT_EQ(combo.ComboValue(), 0);
}

}  // namespace
