/*
 * Checks how an area, a beam and a reticle target give out status effects as objects enter, leave
 * and return, and how a simple contact applier does it without such rules. The first three keep a
 * set of the objects affected now and a lifetime set of those met before, and the lifetime set
 * decides between a first entry and a re-entry. A first entry gives the whole list, leaving takes
 * away what is flagged for exit, and a re-entry gives what is flagged for that. Effects start at
 * once, but removals are queued, so the tests step a frame before they look for a removed effect.
 */
#include "gameplay/status/status_appliers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "gameplay/register_gameplay_types.h"
#include "gameplay/status/status_effects.h"
#include "gameplay/targeting/find_target_in_reticle.h"

namespace {

using namespace Zorbel::Gameplay;
using engine::SceneObject;

// An asset whose running effects count their starts and ends on the asset.
class CountingEffect : public BaseStatusEffect {
  public:
    // Kept on the asset, so the numbers outlast a running effect and add up over the objects that
    // carry it. Extending a running effect does not add it again, so this counts starts and not
    // applications.
    int added = 0;
    int removed = 0;

    class Running : public IStatusEffect {
      public:
        explicit Running(CountingEffect& asset) : m_asset(&asset) {}
        BaseStatusEffect* Asset() const override { return m_asset.Get(); }
        void OnAdded(SceneObject&) override { ++m_asset->added; }
        void OnUpdated(SceneObject&) override {}
        void OnRemoved(SceneObject&) override { ++m_asset->removed; }

      private:
        engine::Ref<CountingEffect> m_asset;
    };

    // A new object per call, so each carrier has its own running effect while the counts go to the
    // shared asset.
    std::shared_ptr<IStatusEffect> Make() override { return std::make_shared<Running>(*this); }
};

class StatusAppliersTest : public ::testing::Test {
  protected:
    static constexpr int kEnemyLayer = 9;

    // The types must be registered before a test adds components. Resetting the globals here and
    // again in TearDown keeps state from passing between tests.
    void SetUp() override {
        Globals::ResetForTests();
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterGameplayTypes(engine::TypeRegistry::Global());
    }
    void TearDown() override { Globals::ResetForTests(); }

    CountingEffect& MakeAsset(Status type = Status::POISONED) {
        auto asset = std::make_unique<CountingEffect>();
        asset->SetName("asset " + std::to_string(assets.size()));
        asset->m_type = type;
        // Longer than the tests run, so an effect that is missing was removed by a rule and did
        // not simply run out.
        asset->m_duration = 100.0f;
        asset->m_tickRate = 1.0f;
        // Taken before the pointer is moved away. The vector holds pointers, so the reference
        // stays good when it grows.
        CountingEffect& out = *asset;
        assets.push_back(std::move(asset));
        return out;
    }

    // An active enemy at the position, with a collider and (unless told otherwise) StatusEffects.
    SceneObject& MakeEnemy(const std::string& name, engine::Vector3 position = {}, bool withEffects = true) {
        // Created inactive and switched on last, so the components wake with layer, position and
        // radius already set.
        SceneObject& o = world.CreateObject(name, nullptr, false);
        o.SetLayer(kEnemyLayer);
        o.GetTransform().SetPosition(position);
        o.AddComponent<engine::SphereCollider>().radius = 0.5f;
        if (withEffects) o.AddComponent<StatusEffects>();
        o.SetActive(true);
        return o;
    }

    // Lets the tests call the trigger methods themselves. The object must have a collider, since
    // the result is dereferenced unchecked.
    static engine::Collider& ColliderOf(SceneObject& o) { return *o.GetComponent<engine::Collider>(); }

    // Three effects: one plain, one removed on exit, one applied again on re-entry.
    std::vector<EffectStruct> ThreeEffects() {
        // The three members always refer to the latest set. A test that builds a second area loses
        // its handles on the first one's effects.
        plain = &MakeAsset(Status::POISONED);
        removedOnExit = &MakeAsset(Status::BURNED);
        reapplied = &MakeAsset(Status::WATER);
        // The flags stand for removal on exit and for application on re-entry, in that order.
        return {{plain, false, false}, {removedOnExit, true, false}, {reapplied, false, true}};
    }

    // The area has no collider of its own, so entries and exits happen only when a test calls the
    // trigger methods.
    StatusEffectArea& MakeArea() {
        SceneObject& o = world.CreateObject("area", nullptr, false);
        auto& area = o.AddComponent<StatusEffectArea>();
        area.m_effects = ThreeEffects();
        o.SetActive(true);
        return area;
    }

    // Declared before the world and therefore destroyed after it, because running effects inside
    // the world still refer to these assets.
    std::vector<std::unique_ptr<BaseStatusEffect>> assets;
    engine::testing::TestWorld world;
    CountingEffect* plain = nullptr;
    CountingEffect* removedOnExit = nullptr;
    CountingEffect* reapplied = nullptr;
};

// Which of (plain, removed on exit, reapplied) run after each step.
struct Running3 {
    bool plain, removedOnExit, reapplied;
};

TEST_F(StatusAppliersTest, AreaEntryExitAndReentryFollowTheEffectFlags) {
    auto& area = MakeArea();
    SceneObject& enemy = MakeEnemy("enemy");
    auto& effects = *enemy.GetComponent<StatusEffects>();
    auto running = [&]() {
        return Running3{effects.FindEffect(*plain) != nullptr, effects.FindEffect(*removedOnExit) != nullptr,
                        effects.FindEffect(*reapplied) != nullptr};
    };
    struct Step {
        const char* what;
        bool enter;
        Running3 expected;
        // Stays at 1 throughout: the effect is removed on exit, and without the re-entry flag it
        // does not start again.
        int addedRemovedOnExit;
        int addedReapplied;
    };
    // The steps build on one another, since each starts from the sets and effects left by the one
    // before. They cannot be reordered or run alone.
    const Step steps[] = {
        {"first entry", true, {true, true, true}, 1, 1},
        {"exit", false, {true, false, true}, 1, 1},
        {"re-entry", true, {true, false, true}, 1, 1},  // reapplied extends its running effect
        {"exit again", false, {true, false, true}, 1, 1},
    };
    for (const Step& step : steps) {
        // Entering goes through the stay callback, so the area must tell a new arrival from one
        // already inside by its own set.
        if (step.enter)
            area.OnTriggerStay(ColliderOf(enemy));
        else
            area.OnTriggerExit(ColliderOf(enemy));
        // A removal asked for on exit is carried out when the effects update, so a frame has to
        // pass before the check.
        world.StepFrames(1);
        const Running3 r = running();
        EXPECT_EQ(r.plain, step.expected.plain) << step.what;
        EXPECT_EQ(r.removedOnExit, step.expected.removedOnExit) << step.what;
        EXPECT_EQ(r.reapplied, step.expected.reapplied) << step.what;
        EXPECT_EQ(removedOnExit->added, step.addedRemovedOnExit) << step.what;
        EXPECT_EQ(area.ActiveObjects().Contains(&enemy), step.enter) << step.what;
        // Leaving does not take the enemy out of this set, and that is what makes the third step a
        // re-entry.
        EXPECT_TRUE(area.LifetimeObjects().Contains(&enemy)) << step.what;
    }
    EXPECT_EQ(plain->added, 1) << "the plain effect is never applied again";
}

// An extension shows as a jump in Elapsed. No frame runs between reading the values and the
// checks, so time cannot account for a change: the re-entry effect must rise and the plain one
// must stay exactly the same.
TEST_F(StatusAppliersTest, ReentryAddsOnlyTheEffectsMarkedForIt) {
    auto& area = MakeArea();
    SceneObject& enemy = MakeEnemy("enemy");
    auto& effects = *enemy.GetComponent<StatusEffects>();
    area.OnTriggerStay(ColliderOf(enemy));
    area.OnTriggerExit(ColliderOf(enemy));
    world.StepFrames(1);
    const float before = effects.FindEffect(*reapplied)->Elapsed;
    const float plainBefore = effects.FindEffect(*plain)->Elapsed;
    area.OnTriggerStay(ColliderOf(enemy));
    EXPECT_GT(effects.FindEffect(*reapplied)->Elapsed, before) << "re-entry extends the re-entry effect";
    EXPECT_FLOAT_EQ(effects.FindEffect(*plain)->Elapsed, plainBefore);
    EXPECT_EQ(effects.FindEffect(*removedOnExit), nullptr);
}

// While two objects overlap, the stay callback comes again and again. If each call were taken for
// an entry, Elapsed of the re-entry effect would rise with each one.
TEST_F(StatusAppliersTest, StayingInsideAddsOnce) {
    auto& area = MakeArea();
    SceneObject& enemy = MakeEnemy("enemy");
    auto& effects = *enemy.GetComponent<StatusEffects>();
    area.OnTriggerStay(ColliderOf(enemy));
    const float elapsed = effects.FindEffect(*reapplied)->Elapsed;
    area.OnTriggerStay(ColliderOf(enemy));
    area.OnTriggerStay(ColliderOf(enemy));
    EXPECT_FLOAT_EQ(effects.FindEffect(*reapplied)->Elapsed, elapsed);
}

// The area puts a watcher component on an affected enemy to learn when it is switched off. It must
// be found again on later entries, or four rounds would leave four of them.
TEST_F(StatusAppliersTest, RepeatedEntriesOfOneEnemyLeaveOneWatcher) {
    auto& area = MakeArea();
    SceneObject& enemy = MakeEnemy("enemy");
    for (int i = 0; i < 4; ++i) {
        area.OnTriggerStay(ColliderOf(enemy));
        area.OnTriggerExit(ColliderOf(enemy));
    }
    EXPECT_EQ(enemy.GetComponents<StatusEffectArea::RemoveStatusEffects>().size(), 1u);
    // A second area gets its own watcher on the same enemy.
    auto& other = MakeArea();
    other.OnTriggerStay(ColliderOf(enemy));
    EXPECT_EQ(enemy.GetComponents<StatusEffectArea::RemoveStatusEffects>().size(), 2u);
}

// Disabling makes those inside leave, which runs the exit rule, and then forgets the lifetime set
// too. The next contact is therefore a first entry, and the exit effect starts for the second
// time.
TEST_F(StatusAppliersTest, DisablingTheAreaClearsBothSetsSoEveryoneEntersAfresh) {
    auto& area = MakeArea();
    SceneObject& enemy = MakeEnemy("enemy");
    auto& effects = *enemy.GetComponent<StatusEffects>();
    area.OnTriggerStay(ColliderOf(enemy));
    area.GetSceneObject().SetActive(false);
    world.StepFrames(1);
    EXPECT_EQ(area.ActiveObjects().Count(), 0u);
    EXPECT_EQ(area.LifetimeObjects().Count(), 0u);
    EXPECT_EQ(effects.FindEffect(*removedOnExit), nullptr) << "the leaving rule ran";
    area.GetSceneObject().SetActive(true);
    area.OnTriggerStay(ColliderOf(enemy));
    EXPECT_NE(effects.FindEffect(*removedOnExit), nullptr) << "a first entry again";
    EXPECT_EQ(removedOnExit->added, 2);
}

TEST_F(StatusAppliersTest, AKillInsideTheAreaLeavesThroughTheWatcherWhichStays) {
    auto& area = MakeArea();
    SceneObject& enemy = MakeEnemy("enemy");
    area.OnTriggerStay(ColliderOf(enemy));
    enemy.SetActive(false);  // killed: no trigger exit comes
    // Checked with no step in between, so the watcher has to report within SetActive.
    EXPECT_FALSE(area.ActiveObjects().Contains(&enemy));
    EXPECT_TRUE(area.LifetimeObjects().Contains(&enemy));
    world.StepFrames(1);
    EXPECT_EQ(enemy.GetComponents<StatusEffectArea::RemoveStatusEffects>().size(), 1u);
    // Back inside, it counts as re-entering: only the re-entry effect starts again.
    enemy.SetActive(true);
    area.OnTriggerStay(ColliderOf(enemy));
    auto& effects = *enemy.GetComponent<StatusEffects>();
    // The plain effect has no exit flag, yet it is gone, because the running effects ended with
    // the deactivation. It does not come back, because the enemy is still in the lifetime set.
    EXPECT_EQ(effects.FindEffect(*plain), nullptr);
    EXPECT_EQ(effects.FindEffect(*removedOnExit), nullptr);
    EXPECT_NE(effects.FindEffect(*reapplied), nullptr);
}

TEST_F(StatusAppliersTest, AWatcherWhoseAreaIsGoneDoesNothing) {
    auto& area = MakeArea();
    SceneObject& enemy = MakeEnemy("enemy");
    area.OnTriggerStay(ColliderOf(enemy));
    // Destroyed immediately and not at the end of the frame, so the watcher is left with a
    // reference to an area that no longer exists when the enemy is switched off.
    world.DestroyImmediate(&area.GetSceneObject());
    enemy.SetActive(false);
    enemy.SetActive(true);
    world.StepFrames(1);
    // The watcher lives on the enemy, so it is still there after its area has gone.
    EXPECT_EQ(enemy.GetComponents<StatusEffectArea::RemoveStatusEffects>().size(), 1u);
}

// The sets record whatever enters, whether or not it can carry effects. The area must not add a
// StatusEffects component by itself either.
TEST_F(StatusAppliersTest, AnObjectWithoutStatusEffectsIsRecordedAndGivenNothing) {
    auto& area = MakeArea();
    SceneObject& crate = MakeEnemy("crate", {}, false);
    area.OnTriggerStay(ColliderOf(crate));
    EXPECT_TRUE(area.ActiveObjects().Contains(&crate));
    EXPECT_TRUE(area.LifetimeObjects().Contains(&crate));
    EXPECT_EQ(plain->added + removedOnExit->added + reapplied->added, 0);
    EXPECT_EQ(crate.GetComponent<StatusEffects>(), nullptr);
}

// This applier has no sets and no exit rule: a contact applies the whole list. Touching the same
// enemy twice extends the running effect, so Elapsed rises while the number of starts stays at 1.
TEST_F(StatusAppliersTest, ContactApplierAddsEveryAssetToObjectsWithStatusEffects) {
    auto& a = MakeAsset(Status::POISONED);
    auto& b = MakeAsset(Status::BURNED);
    SceneObject& shot = world.CreateObject("shot");
    auto& contact = shot.AddComponent<ApplyStatusEffectOnCollision>();
    contact.m_effectsToApply = {&a, &b};
    SceneObject& enemy = MakeEnemy("enemy");
    // Has a collider but no StatusEffects, so the contact with it must be passed over.
    SceneObject& wall = MakeEnemy("wall", {}, false);
    contact.OnTriggerEnter(ColliderOf(enemy));
    contact.OnTriggerEnter(ColliderOf(wall));
    auto& effects = *enemy.GetComponent<StatusEffects>();
    EXPECT_NE(effects.FindEffect(a), nullptr);
    EXPECT_NE(effects.FindEffect(b), nullptr);
    const float elapsed = effects.FindEffect(a)->Elapsed;
    contact.OnTriggerEnter(ColliderOf(enemy));
    EXPECT_GT(effects.FindEffect(a)->Elapsed, elapsed) << "a repeated contact extends";
    EXPECT_EQ(a.added, 1);
}

// Runs the same three effects through a beam, which finds its objects by a cast from frame to
// frame instead of trigger calls.
class BeamTest : public StatusAppliersTest {
  protected:
    // The beam's object looks along +z from the origin; the finder comes first, so the beam reads
    // this frame's cast.
    ApplyStatusEffectsToObjects& MakeBeam() {
        SceneObject& o = world.CreateObject("beam", nullptr, false);
        auto& finder = o.AddComponent<FindObjectsInReticle>();
        finder.m_mask = 1u << kEnemyLayer;
        finder.m_maxNumberOfObjects = 4;
        auto& beam = o.AddComponent<ApplyStatusEffectsToObjects>();
        beam.m_findObjectsInReticle.Reset(&finder);
        beam.m_effects = ThreeEffects();
        // Switched on last, when the finder reference and the effect list are in place.
        o.SetActive(true);
        return beam;
    }
};

// Switching off is where the beam differs from the area: the active set is emptied but the
// lifetime set is kept. Switching on again is therefore a re-entry, and the exit effect, lost when
// the beam first swept off, never returns.
TEST_F(BeamTest, SweepingOffAndBackAppliesOnlyReentryEffectsAlsoAfterSwitchingOffAndOn) {
    auto& beam = MakeBeam();
    SceneObject& enemy = MakeEnemy("enemy", {0, 0, 5});
    auto& effects = *enemy.GetComponent<StatusEffects>();
    world.StepFrames(1);
    ASSERT_TRUE(beam.ActiveObjects().Contains(&enemy));
    EXPECT_NE(effects.FindEffect(*removedOnExit), nullptr);

    enemy.GetTransform().SetPosition({20, 0, 5});  // swept off
    // Two frames leave time for the cast to miss the enemy and for the queued removal to be
    // carried out.
    world.StepFrames(2);
    EXPECT_FALSE(beam.ActiveObjects().Contains(&enemy));
    EXPECT_EQ(effects.FindEffect(*removedOnExit), nullptr);

    enemy.GetTransform().SetPosition({0, 0, 5});  // back on
    world.StepFrames(2);
    EXPECT_TRUE(beam.ActiveObjects().Contains(&enemy));
    EXPECT_EQ(effects.FindEffect(*removedOnExit), nullptr) << "not a re-entry effect";
    // It kept running while the beam was away, so coming back extends it and does not start it a
    // second time.
    EXPECT_EQ(reapplied->added, 1);

    beam.GetSceneObject().SetActive(false);
    world.StepFrames(1);
    EXPECT_EQ(beam.ActiveObjects().Count(), 0u);
    EXPECT_TRUE(beam.LifetimeObjects().Contains(&enemy)) << "the beam keeps its lifetime set";
    beam.GetSceneObject().SetActive(true);
    world.StepFrames(2);
    EXPECT_TRUE(beam.ActiveObjects().Contains(&enemy));
    EXPECT_EQ(effects.FindEffect(*removedOnExit), nullptr);
    EXPECT_EQ(plain->added, 1);
}

// Unlike the area's watcher, which stays on the enemy, this one removes itself. The enemy leaves
// the active set within SetActive, while the component is gone only after the next frame.
TEST_F(BeamTest, AKilledObjectLeavesAndItsWatcherDestroysItself) {
    auto& beam = MakeBeam();
    SceneObject& enemy = MakeEnemy("enemy", {0, 0, 5});
    world.StepFrames(1);
    ASSERT_EQ(enemy.GetComponents<ApplyStatusEffectsToObjects::RemoveStatusEffects>().size(), 1u);
    enemy.SetActive(false);
    EXPECT_FALSE(beam.ActiveObjects().Contains(&enemy));
    world.StepFrames(1);
    EXPECT_TRUE(enemy.GetComponents<ApplyStatusEffectsToObjects::RemoveStatusEffects>().empty());
}

class TargetApplierTest : public StatusAppliersTest {
  protected:
    // Gives the finder back as well, because the tests drive the applier by calling SetTarget on
    // it.
    ApplyStatusEffectsToTarget& MakeApplier(FindTargetInReticle*& finderOut) {
        SceneObject& o = world.CreateObject("player", nullptr, false);
        auto& finder = o.AddComponent<FindTargetInReticle>();
        finder.m_mask = 0;  // the tests set the target themselves
        auto& applier = o.AddComponent<ApplyStatusEffectsToTarget>();
        applier.m_findTargetInReticle.Reset(&finder);
        applier.m_effects = ThreeEffects();
        o.SetActive(true);
        finderOut = &finder;
        return applier;
    }
};

// One SetTarget call has to do both halves, A leaving and B entering. B's effects run at once,
// while A's removal waits in the queue until its effects update in the next frame.
TEST_F(TargetApplierTest, MovingFromAToBSwapsTheirEffectsInOneEvent) {
    FindTargetInReticle* finder = nullptr;
    auto& applier = MakeApplier(finder);
    SceneObject& a = MakeEnemy("A");
    SceneObject& b = MakeEnemy("B");
    finder->SetTarget(&a);
    ASSERT_TRUE(applier.ActiveObjects().Contains(&a));
    finder->SetTarget(&b);
    EXPECT_FALSE(applier.ActiveObjects().Contains(&a));
    EXPECT_TRUE(applier.ActiveObjects().Contains(&b));
    EXPECT_EQ(a.GetComponent<StatusEffects>()->ToRemove().size(), 1u) << "A's exit effect is queued";
    EXPECT_NE(b.GetComponent<StatusEffects>()->FindEffect(*removedOnExit), nullptr);
    world.StepFrames(1);
    EXPECT_EQ(a.GetComponent<StatusEffects>()->FindEffect(*removedOnExit), nullptr);
    // The plain effect has no exit flag, so A keeps it after it stops being the target.
    EXPECT_NE(a.GetComponent<StatusEffects>()->FindEffect(*plain), nullptr);
}

// The applier listens to the finder only while enabled, so it misses a target set in the meantime.
// On enabling it must read the finder's present target, as no new event will come for it.
TEST_F(TargetApplierTest, ATargetPresentWhenEnabledIsAffectedAndDisablingKeepsTheLifetimeSet) {
    FindTargetInReticle* finder = nullptr;
    auto& applier = MakeApplier(finder);
    SceneObject& a = MakeEnemy("A");
    applier.SetEnabled(false);
    finder->SetTarget(&a);
    EXPECT_FALSE(applier.ActiveObjects().Contains(&a)) << "not subscribed while disabled";
    applier.SetEnabled(true);
    EXPECT_TRUE(applier.ActiveObjects().Contains(&a));
    applier.SetEnabled(false);
    EXPECT_EQ(applier.ActiveObjects().Count(), 0u);
    // Kept as with the beam, so the same target would count as re-entering after the next enable.
    EXPECT_TRUE(applier.LifetimeObjects().Contains(&a));
}

// SetTarget is not called again after the kill, so the target can only leave through its watcher.
// It is out of the active set at once, and the watcher is gone a frame later.
TEST_F(TargetApplierTest, AKilledTargetLeavesAndItsWatcherDestroysItself) {
    FindTargetInReticle* finder = nullptr;
    auto& applier = MakeApplier(finder);
    SceneObject& a = MakeEnemy("A");
    finder->SetTarget(&a);
    a.SetActive(false);
    EXPECT_FALSE(applier.ActiveObjects().Contains(&a));
    world.StepFrames(1);
    EXPECT_TRUE(a.GetComponents<ApplyStatusEffectsToTarget::RemoveStatusEffects>().empty());
}

}  // namespace
