/*
 * Takes pickups from the loot draw to the payout in a simulated world that the tests step by hand.
 * Templates are built inactive and spawned through the object pool; a test then moves the pickup
 * onto the player or sets it flying with Collect, and checks the token balance, the device charge
 * and whether the pool has the object back. Tests of the tracker watch the global event dispatcher
 * through a counter. Order matters in the set-up: layer names come before the first spawn, and a
 * pickup needs a step after spawning so that it has read the player's stats before contact.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/events/event_dispatcher.h"
#include "core/globals.h"
#include "core/save/save_data.h"
#include "engine/content/content.h"
#include "engine/content/project_settings.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/pool/object_pool.h"
#include "gameplay/pickups/collectible.h"
#include "gameplay/pickups/loot_table.h"
#include "gameplay/pickups/payouts.h"
#include "gameplay/pickups/pickup_spawners.h"
#include "tests/gameplay/player_fixture.h"

namespace {

using namespace Zorbel::Pickups;
using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;

// The two indexes mean nothing by themselves. SetUp binds them to the layer names that Collectible
// uses, and the tests compare an object's layer with these numbers.
constexpr int kInactiveLayer = 11;
constexpr int kActiveLayer = 12;

// Counts the dispatches of one event type for as long as it lives. The dispatcher is global and
// outlives a test's locals, so the destructor has to take the listener off again or the dispatcher
// would keep a pointer to a dead counter.
struct BusCounter : engine::Lifetime {
    explicit BusCounter(GameEvents type) : type(type) {
        Globals::EventDispatcher().AddListener(type, this, &BusCounter::On);
    }
    ~BusCounter() override { Globals::EventDispatcher().RemoveListener(type, this, &BusCounter::On); }
    void On(Message) { ++count; }
    // Read again by the destructor, so it must keep the value it had at registration.
    GameEvents type;
    int count = 0;
};

// Both payout values default to zero, so a call fills in just the one that belongs to its type.
Pickup Entry(PickupType type, float probability, int tokens = 0, float charge = 0.0f) {
    Pickup p;
    p.m_type = type;
    p.m_probability = probability;
    p.m_numPrismexTokens = tokens;
    p.m_prismexCharge = charge;
    return p;
}

// Each entry's share is taken off the draw in list order, and the first entry that brings it to
// zero or below wins. With two shares of 0.25 a draw of 0.7 still has 0.2 left at the end, so
// nothing is picked. The shares need not add up to 1: what is missing is the chance of no pickup.
TEST(LootTableTest, DrawWalksTheSharesInOrder) {
    LootTable table;
    table.m_entries = {Entry(PickupType::PRISMEX_TOKENS, 0.25f, 5),
                       Entry(PickupType::PRISMEX_ENERGY, 0.25f, 0, 0.3f)};
    // The draws 0.25 and 0.5 lie exactly on a boundary and belong to the entry that ends there.
    // Both are exact in binary floating point, so these cases do not hang on rounding.
    const std::pair<float, PickupType> cases[] = {
        {0.0f, PickupType::PRISMEX_TOKENS},
        {0.2f, PickupType::PRISMEX_TOKENS},
        {0.25f, PickupType::PRISMEX_TOKENS},
        {0.5f, PickupType::PRISMEX_ENERGY},  // 0.5 - 0.25 - 0.25 = 0
        {0.7f, PickupType::NONE},
        {1.0f, PickupType::NONE},
    };
    for (const auto& [draw, expected] : cases) EXPECT_EQ(table.SelectPickup(draw).Type(), expected) << draw;
    EXPECT_EQ(table.SelectPickup(0.2f).NumPrismexTokens(), 5);
    EXPECT_FLOAT_EQ(table.SelectPickup(0.5f).PrismexCharge(), 0.3f);
    // A miss still returns a Pickup, with type NONE and both values zero, so there is no null to
    // handle.
    const Pickup none = table.SelectPickup(0.7f);
    EXPECT_EQ(none.NumPrismexTokens(), 0);
    EXPECT_FLOAT_EQ(none.PrismexCharge(), 0.0f);

    // With no entries even the lowest draw, which would otherwise go to the first entry, finds
    // nothing.
    LootTable empty;
    EXPECT_EQ(empty.SelectPickup(0.0f).Type(), PickupType::NONE);
}

class PickupsTest : public gameplay_test::PlayerFixture {
  protected:
    // The base goes first because it resets the globals and registers the component types that the
    // helpers add. The layer names follow before a test can spawn anything, so that the names
    // resolve to the two indexes above.
    void SetUp() override {
        PlayerFixture::SetUp();
        engine::ProjectSettings settings;
        settings.layers[kInactiveLayer] = Collectible::INACTIVE_COLLECTIBLES;
        settings.layers[kActiveLayer] = Collectible::ACTIVE_COLLECTIBLES;
        engine::Content::Get(world).SetSettings(settings);
    }

    // The player at the origin with a body that pickups touch; `humanStats` go on its human form.
    void MakeReadyPlayer(const gameplay_test::Stats& humanStats) {
        // The collider and body go on while the player is still inactive, so they are in place
        // when ActivatePlayer switches it on.
        MakePlayer(humanStats);
        player->AddComponent<engine::SphereCollider>().radius = 0.5f;
        // Kinematic, so that neither gravity nor a contact moves the player away from the origin,
        // which the tests use as the meeting point.
        player->AddComponent<engine::Rigidbody>().isKinematic = true;
        ActivatePlayer();
        world.Step();
    }

    // An inactive pickup template: a trigger sphere that homes at 10 units a second.
    template <class Payout>
    engine::SceneObject& MakePickupTemplate(const char* name) {
        auto& templ = world.CreateObject(name, nullptr, false);
        // Collectible has to be added first: the next two lines use a Rigidbody and a Homing that
        // are not added here, so they must come along with it.
        templ.AddComponent<Collectible>();
        // With gravity the pickup would fall while it waits, and the positions chosen by the tests
        // would not hold.
        templ.GetComponent<engine::Rigidbody>()->useGravity = false;
        templ.GetComponent<Zorbel::Gameplay::Homing>()->m_maxSpeed = 10.0f;
        auto& sphere = templ.AddComponent<engine::SphereCollider>();
        sphere.radius = 0.25f;
        // A trigger reports the overlap without pushing the two bodies apart.
        sphere.isTrigger = true;
        templ.AddComponent<Payout>();
        // Sits on each template, also in tests that make no tracker, so spawning has to work
        // without one.
        templ.AddComponent<RegisterWithCollectibleTracker>();
        return templ;
    }

    engine::SceneObject* Spawn(engine::SceneObject& templ, const engine::Vector3& at) {
        return engine::ObjectPool::Get(world).Spawn(templ, at, engine::Identity());
    }
    // Dereferences its argument, so a failed spawn has to be caught before this is called.
    bool IsSpawned(engine::SceneObject* pickup) { return engine::ObjectPool::Get(world).IsSpawned(*pickup); }

    // Tests call this before they spawn, because a pickup is counted at the moment it is spawned.
    CollectibleTracker& MakeTracker() {
        auto& o = world.CreateObject("Collectibles");
        o.SetTag(COLLECTIBLE_TRACKER_TAG);
        return o.AddComponent<CollectibleTracker>();
    }

    // The save data is global, so the payout tests compare with a balance taken just before and do
    // not rely on its starting value.
    int Balance() { return Globals::SaveData().NumPrismexTokens(); }
};

// Collect answers whether this call started the flight: true for a pickup that lies still, false
// for one already on its way. The start event is tied to the first call as well, so two calls give
// one event.
TEST_F(PickupsTest, SpawnedPickupLiesStillOnTheInactiveLayerAndCollectMovesItToTheActiveOne) {
    MakeReadyPlayer({});
    auto& templ = MakePickupTemplate<PrismexTokens>("Token");
    engine::SceneObject* pickup = Spawn(templ, {0, 0, 5});
    ASSERT_NE(pickup, nullptr);
    auto* collectible = pickup->GetComponent<Collectible>();
    EXPECT_EQ(pickup->Layer(), kInactiveLayer);
    EXPECT_FALSE(collectible->IsFlying());

    int starts = 0;
    collectible->OnCollectionStart().AddListener(
        std::function<void(Collectible*)>([&](Collectible*) { ++starts; }));
    EXPECT_TRUE(collectible->Collect(&player->GetTransform()));
    EXPECT_FALSE(collectible->Collect(&player->GetTransform()));  // already flying
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(pickup->Layer(), kActiveLayer);
    EXPECT_TRUE(collectible->IsFlying());
}

// One row of the payout table: the stats of the human form and what a pickup worth 5 tokens must
// then pay.
struct PayoutCase {
    const char* what;
    gameplay_test::Stats stats;
    // The change in balance, not the final balance.
    int paid;
};

// Joins the pickup fixture with the parameter access of gtest, so each row runs in a fresh world
// with its own player.
class TokenPayoutTest : public PickupsTest, public ::testing::WithParamInterface<PayoutCase> {};

// Collect is never called here, so the payout must not depend on the flight. The amount is
// multiplier times value plus bonus, rounded down: 1.5 x 5 + 2 = 9.5 is paid as 9.
TEST_P(TokenPayoutTest, ContactWithoutCollectPaysThroughTheActiveFormsStats) {
    MakeReadyPlayer(GetParam().stats);
    auto& templ = MakePickupTemplate<PrismexTokens>("Token");
    engine::SceneObject* pickup = Spawn(templ, {0, 0, 4});
    ASSERT_NE(pickup, nullptr);
    pickup->GetComponent<PrismexTokens>()->SetValue(5);
    const int before = Balance();
    world.Step();  // Start reads the stats
    // Still lying on the ground when the player meets it.
    pickup->GetTransform().SetPosition({0, 0, 0});
    // A few frames give the physics time to report the overlap, and the payout and the return to
    // the pool time to follow.
    world.StepFrames(3);
    EXPECT_EQ(Balance() - before, GetParam().paid);
    EXPECT_FALSE(IsSpawned(pickup));
}

// A missing stat pays nothing and does not fall back to a neutral value. Without the bonus, 1.5 x
// 5 = 7.5 is not paid as 7, and without the multiplier the bonus of 2 is lost too.
INSTANTIATE_TEST_SUITE_P(Stats, TokenPayoutTest,
                         ::testing::Values(PayoutCase{"both stats: floor(1.5 x 5 + 2)",
                                                      {{"PRISMEX_TOKEN_MULTIPLIER", 1.5f},
                                                       {"BONUS_PRISMEX_TOKENS", 2.0f}},
                                                      9},
                                           PayoutCase{"no bonus", {{"PRISMEX_TOKEN_MULTIPLIER", 1.5f}}, 0},
                                           PayoutCase{"no multiplier", {{"BONUS_PRISMEX_TOKENS", 2.0f}}, 0}));

// With the human stats the pickup would pay 1 x 5 + 0 = 5. A payout of 11 shows that it took up
// the new form's stats although it had already read the old ones.
TEST_F(PickupsTest, TokenPickupRereadsTheStatsWhenTheFormChanges) {
    // MakeReadyPlayer would activate the player before the second form could be added, so its
    // steps are written out here with AddForm in between.
    MakePlayer({{"PRISMEX_TOKEN_MULTIPLIER", 1.0f}, {"BONUS_PRISMEX_TOKENS", 0.0f}});
    AddForm(Zorbel::Gameplay::AlienFormType::PYRANT,
            {{"PRISMEX_TOKEN_MULTIPLIER", 2.0f}, {"BONUS_PRISMEX_TOKENS", 1.0f}});
    player->AddComponent<engine::SphereCollider>().radius = 0.5f;
    player->AddComponent<engine::Rigidbody>().isKinematic = true;
    ActivatePlayer();
    world.Step();
    auto& templ = MakePickupTemplate<PrismexTokens>("Token");
    engine::SceneObject* pickup = Spawn(templ, {0, 0, 4});
    pickup->GetComponent<PrismexTokens>()->SetValue(5);
    const int before = Balance();
    // Must come before the form change, or the pickup's first read would already see the new stats
    // and the test would prove nothing.
    world.Step();
    device->SetCurrentAlienType(Zorbel::Gameplay::AlienFormType::PYRANT);
    pickup->GetTransform().SetPosition({0, 0, 0});
    world.StepFrames(3);
    EXPECT_EQ(Balance() - before, 11);  // 2 x 5 + 1
}

// The charge stops at 1, and value and bonus are two separate changes. First 0.9 + 0.3 = 1.2 is
// held at 1.0, then the bonus of 0.1 goes from 1.0 to 1.0. Listeners hear of the second one even
// though the charge stays the same.
TEST_F(PickupsTest, EnergyPickupChargesTheDeviceThenAddsTheFormsBonus) {
    MakeReadyPlayer({{"BONUS_PRISMEX_CHARGE", 0.1f}});
    // Set before the listener is added, so this change does not appear in the list.
    device->SetPrismexCharge(0.9f);
    std::vector<std::pair<float, float>> changes;
    device->OnPrismexChargeChanged.AddListener(
        std::function<void(float, float)>([&](float now, float old) { changes.emplace_back(now, old); }));

    auto& templ = MakePickupTemplate<PrismexEnergy>("Energy");
    engine::SceneObject* pickup = Spawn(templ, {0, 0, 3});
    pickup->GetComponent<PrismexEnergy>()->SetValue(0.3f);
    world.Step();
    ASSERT_TRUE(pickup->GetComponent<Collectible>()->Collect(&player->GetTransform()));
    // At the top speed of 10 the 3 units take about 0.3 seconds, so a second leaves room for the
    // flight and the payout.
    world.StepSeconds(1.0f);

    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_FLOAT_EQ(changes[0].first, 1.0f);
    EXPECT_FLOAT_EQ(changes[0].second, 0.9f);
    EXPECT_FLOAT_EQ(changes[1].first, 1.0f);
    EXPECT_FLOAT_EQ(changes[1].second, 1.0f);
    EXPECT_FALSE(IsSpawned(pickup));
}

// Nothing calls MakePlayer, so there are no stats to read and no device to charge when the pickup
// starts and when it arrives.
TEST_F(PickupsTest, EnergyPickupWithoutAPlayerPaysNothing) {
    auto& templ = MakePickupTemplate<PrismexEnergy>("Energy");
    engine::SceneObject* pickup = Spawn(templ, {0, 0, 3});
    pickup->GetComponent<PrismexEnergy>()->SetValue(0.3f);
    world.Step();
    auto& wall = world.CreateObject("wall");
    wall.AddComponent<engine::BoxCollider>().size = {4, 4, 4};
    wall.AddComponent<engine::Rigidbody>().isKinematic = true;
    // This puts the pickup inside the box. Touching scenery is enough to take it out of play,
    // player or not.
    pickup->GetTransform().SetPosition({0, 0, 0});
    world.StepFrames(3);
    EXPECT_FALSE(IsSpawned(pickup));  // it arrived somewhere, and nothing crashed
}

// CollectAll empties the table at once and keeps the number still on the way in NumCollectibles, 3
// here. The message waits until the last of them has left play.
TEST_F(PickupsTest, CollectAllRaisesRetrievedOnceWhenTheLastArrives) {
    MakeReadyPlayer({});
    auto& tracker = MakeTracker();
    BusCounter retrieved(GameEvents::ALL_COLLECTIBLES_RETRIEVED);
    auto& templ = MakePickupTemplate<PrismexTokens>("Token");
    std::vector<engine::SceneObject*> pickups;
    // Spread along z so that they arrive one after another, the one at index 2 last.
    for (float z : {2.0f, 4.0f, 6.0f}) pickups.push_back(Spawn(templ, {0, 0, z}));
    world.Step();
    EXPECT_EQ(tracker.Count(), 3u);

    tracker.CollectAll();
    EXPECT_EQ(tracker.Count(), 0u);
    EXPECT_EQ(tracker.NumCollectibles(), 3);
    EXPECT_EQ(retrieved.count, 0);
    int frames = 0;
    // While the farthest pickup is out, the message must not have come. The limit of 200 frames
    // ends the loop if it never arrives, and the checks below then fail.
    while (IsSpawned(pickups[2]) && frames++ < 200) {
        EXPECT_EQ(retrieved.count, 0);
        world.Step();
    }
    EXPECT_FALSE(IsSpawned(pickups[0]));
    EXPECT_FALSE(IsSpawned(pickups[1]));
    EXPECT_FALSE(IsSpawned(pickups[2]));
    EXPECT_EQ(retrieved.count, 1);
    // Further frames, so that a second message after the last arrival would show up in the count.
    world.StepFrames(5);
    EXPECT_EQ(retrieved.count, 1);
}

// With nothing to wait for, the message is raised inside CollectAll itself, so neither check needs
// a step. It comes once per call, which is why the second call brings the count to 2.
TEST_F(PickupsTest, CollectAllWithNothingLyingOrNoPlayerRaisesAtOnce) {
    auto& tracker = MakeTracker();
    BusCounter retrieved(GameEvents::ALL_COLLECTIBLES_RETRIEVED);
    tracker.CollectAll();
    EXPECT_EQ(retrieved.count, 1);

    // Without a player nothing flies, the table is emptied all the same.
    auto& templ = MakePickupTemplate<PrismexTokens>("Token");
    engine::SceneObject* pickup = Spawn(templ, {0, 0, 2});
    EXPECT_EQ(tracker.Count(), 1u);
    tracker.CollectAll();
    EXPECT_EQ(retrieved.count, 2);
    EXPECT_EQ(tracker.Count(), 0u);
    EXPECT_FALSE(pickup->GetComponent<Collectible>()->IsFlying());
}

// Two pickups are on the way. Despawning the far one lowers the number to 1 without a message, and
// the arrival of the near one brings it to 0 and raises it. If the despawn were not counted off,
// the tracker would wait forever.
TEST_F(PickupsTest, CollectAllCountsOffAPickupThatLeavesPlayInFlight) {
    MakeReadyPlayer({});
    auto& tracker = MakeTracker();
    BusCounter retrieved(GameEvents::ALL_COLLECTIBLES_RETRIEVED);
    auto& templ = MakePickupTemplate<PrismexTokens>("Token");
    engine::SceneObject* near = Spawn(templ, {0, 0, 2});
    // At 10 units a second this one would need 5 seconds, so it cannot arrive by itself within the
    // second stepped below.
    engine::SceneObject* far = Spawn(templ, {0, 0, 50});
    world.Step();
    tracker.CollectAll();
    engine::ObjectPool::Get(world).Despawn(*far);  // taken back without arriving
    EXPECT_EQ(tracker.NumCollectibles(), 1);
    EXPECT_EQ(retrieved.count, 0);
    world.StepSeconds(1.0f);
    EXPECT_FALSE(IsSpawned(near));
    EXPECT_EQ(retrieved.count, 1);
}

TEST_F(PickupsTest, TrackerHoldsPickupsWhileSpawnedAndResetClearsTheCount) {
    MakeReadyPlayer({});
    auto& tracker = MakeTracker();
    auto& templ = MakePickupTemplate<PrismexTokens>("Token");
    engine::SceneObject* a = Spawn(templ, {0, 0, 30});
    // Stays spawned, so that CollectAll has one pickup left to count.
    Spawn(templ, {0, 0, 40});
    EXPECT_EQ(tracker.Count(), 2u);
    engine::ObjectPool::Get(world).Despawn(*a);
    EXPECT_EQ(tracker.Count(), 1u);
    // Despawning returns the object to the pool without destroying it, so its Collectible can
    // still be passed in.
    EXPECT_FALSE(tracker.Contains(*a->GetComponent<Collectible>()));

    tracker.CollectAll();
    EXPECT_EQ(tracker.NumCollectibles(), 1);
    // No frame has run since CollectAll, so the pickup is still in flight and the drop to 0 comes
    // from the reset alone.
    Globals::EventDispatcher().DispatchEvent(Message(GameEvents::GAME_RESET));
    EXPECT_EQ(tracker.NumCollectibles(), 0);
}

// When the time is up the component switches itself off in both cases. With a player the pickup
// takes off first; without one it stays where it lies.
TEST_F(PickupsTest, AutomaticCollectionWaitsItsTimeAndSwitchesOffWithoutAPlayer) {
    auto& templ = MakePickupTemplate<PrismexTokens>("Token");
    templ.AddComponent<CollectAfterSeconds>().m_timeBeforeAutoCollect = 0.5f;
    engine::SceneObject* lonely = Spawn(templ, {0, 0, 5});
    world.StepSeconds(1.0f);
    EXPECT_FALSE(lonely->GetComponent<CollectAfterSeconds>()->Enabled());
    EXPECT_FALSE(lonely->GetComponent<Collectible>()->IsFlying());

    MakeReadyPlayer({});
    engine::SceneObject* pickup = Spawn(templ, {0, 0, 20});
    // 0.4 seconds is short of the 0.5 set above, and 0.4 + 0.2 = 0.6 is past it. From 20 units
    // away the pickup is still flying at the second check.
    world.StepSeconds(0.4f);
    EXPECT_FALSE(pickup->GetComponent<Collectible>()->IsFlying());
    world.StepSeconds(0.2f);
    EXPECT_TRUE(pickup->GetComponent<Collectible>()->IsFlying());
    EXPECT_FALSE(pickup->GetComponent<CollectAfterSeconds>()->Enabled());

    // A respawn switches it on again with a fresh count.
    engine::ObjectPool::Get(world).Despawn(*lonely);
    engine::SceneObject* again = Spawn(templ, {0, 0, 30});
    // The pool hands back the very same object, so the timer left switched off by its first life
    // is what the respawn has to undo.
    EXPECT_EQ(again, lonely);
    EXPECT_TRUE(again->GetComponent<CollectAfterSeconds>()->Enabled());
}

// The pickup that the reticle finds is sent to the picker's own target, here the aim point, and
// not to the player's transform.
TEST_F(PickupsTest, ReticleCollectsTheCollectibleItPointsAt) {
    MakeReadyPlayer({});
    auto& picker = player->AddComponent<GetCollectibleInReticle>();
    auto& aim = world.CreateObject("aim point");
    picker.m_target.Reset(&aim.GetTransform());
    auto& templ = MakePickupTemplate<PrismexTokens>("Token");
    engine::SceneObject* pickup = Spawn(templ, {3, 0, 20});  // off the line of sight
    world.Step();
    // MakePlayer aims the finder at the enemy layer. A pickup that lies still is on the inactive
    // layer, so without this change it would go unseen even in the line of sight.
    finder->m_mask = 1u << kInactiveLayer;
    world.StepFrames(2);
    EXPECT_FALSE(pickup->GetComponent<Collectible>()->IsFlying());
    pickup->GetTransform().SetPosition({0, 0, 20});
    world.StepFrames(2);
    EXPECT_TRUE(pickup->GetComponent<Collectible>()->IsFlying());
    EXPECT_EQ(pickup->GetComponent<Zorbel::Gameplay::Homing>()->Target(), &aim.GetTransform());
}

TEST_F(PickupsTest, BreakableDropsOnlyWhenDestroyedInPlay) {
    LootTable table;
    // A share of 1 makes the drop certain for a draw from 0 to 1.
    table.m_entries = {Entry(PickupType::PRISMEX_TOKENS, 1.0f, 7)};
    auto& templ = MakePickupTemplate<PrismexTokens>("Token");
    struct Case {
        const char* what;
        engine::DestroyReason reason;
        bool drops;
    };
    const Case cases[] = {
        {"defeat", engine::DestroyReason::Destroy, true},
        {"scene unload", engine::DestroyReason::SceneUnload, false},
        {"quit", engine::DestroyReason::Quit, false},
    };
    constexpr int kCrateScene = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& breakable = world.CreateObject("Crate");
        breakable.GetTransform().SetPosition({1, 2, 3});
        auto& drop = breakable.AddComponent<SpawnPickupOnDestroy>();
        drop.m_table.Reset(&table);
        drop.m_prismexTokenTemplate.Reset(&templ);
        // Counted afresh in each round, because the token dropped in the first one stays in the
        // world.
        const std::size_t before = world.FindObjectsOfType<PrismexTokens>().size();
        // Destroy takes effect with the next step. The other two reasons are passed to the
        // destruction of a whole scene, so the crate first gets a scene of its own; otherwise the
        // template would be at risk too.
        if (c.reason == engine::DestroyReason::Destroy) {
            world.Destroy(&breakable);
            world.Step();
        } else {
            world.SetObjectScene(breakable, kCrateScene);
            world.DestroySceneObjects(kCrateScene, c.reason);
        }
        const auto tokens = world.FindObjectsOfType<PrismexTokens>();
        ASSERT_EQ(tokens.size(), before + (c.drops ? 1u : 0u));
        if (c.drops) {
            PrismexTokens* dropped = tokens.back();
            EXPECT_EQ(dropped->Value(), 7);
            EXPECT_EQ(dropped->GetTransform().Position(), engine::Vector3(1, 2, 3));
        }
    }
}

// The enemy goes back to the pool and is not destroyed, and that alone must bring the drop. The
// search follows the Despawn with no step between them, so the pickup has to be spawned within
// that call.
TEST_F(PickupsTest, DespawnedEnemyDropsTheDrawnPickupWithItsValue) {
    LootTable table;
    table.m_entries = {Entry(PickupType::PRISMEX_ENERGY, 1.0f, 0, 0.25f)};
    auto& energyTemplate = MakePickupTemplate<PrismexEnergy>("Energy");
    auto& enemyTemplate = world.CreateObject("Enemy", nullptr, false);
    auto& drop = enemyTemplate.AddComponent<SpawnPickupOnDespawned>();
    drop.m_table.Reset(&table);
    drop.m_prismexEnergyTemplate.Reset(&energyTemplate);
    engine::SceneObject* enemy = Spawn(enemyTemplate, {4, 0, 6});
    ASSERT_NE(enemy, nullptr);
    // The energy template exists by now, so an empty result also shows that inactive objects are
    // left out of the search.
    EXPECT_TRUE(world.FindObjectsOfType<PrismexEnergy>().empty());
    engine::ObjectPool::Get(world).Despawn(*enemy);
    const auto energy = world.FindObjectsOfType<PrismexEnergy>();
    ASSERT_EQ(energy.size(), 1u);
    EXPECT_FLOAT_EQ(energy[0]->Value(), 0.25f);
    EXPECT_EQ(energy[0]->GetTransform().Position(), engine::Vector3(4, 0, 6));
}

}  // namespace
