/*
 * Checks how StatusEffects starts, ticks, extends and ends the effects on one scene object, and
 * what the concrete effects do to health, stats and behavior trees. A test makes an asset and a
 * target, hands the asset to AddEffect, steps the world by fixed frame times, then reads back
 * callback counts, entries and stats. Assets are shared between targets, while each target keeps
 * its own entry with the time and tick phase. Frame lengths and tick rates are mostly binary
 * fractions such as 0.25, so their float sums are exact and a tick falls on a predictable frame.
 */
#include "gameplay/status/status_effects.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "engine/bt/behavior_tree.h"
#include "engine/bt/builtin_tasks.h"
#include "engine/content/content.h"
#include "engine/core/clock.h"
#include "engine/pool/object_pool.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "gameplay/combat/alien_form_info.h"
#include "gameplay/combat/character_stats.h"
#include "gameplay/combat/health.h"
#include "gameplay/combat/health_reactions.h"
#include "gameplay/register_gameplay_types.h"
#include "gameplay/status/enabled_by_status.h"
#include "gameplay/status/status_effect_kinds.h"

namespace {

using namespace Zorbel::Gameplay;
using engine::SceneObject;

// An asset whose running effects count their callbacks on the asset.
class ProbeEffect : public BaseStatusEffect {
  public:
    // The counters belong to the asset, not to a running effect, so targets that run the same
    // asset add to the same numbers. A test that wants separate counts needs a separate asset.
    int added = 0;
    int updated = 0;
    int removed = 0;
    // Optional hook that runs inside the target's tick, which lets a test change the effect list
    // while it is being updated. Left empty, the tick is just counted.
    std::function<void(SceneObject&)> onUpdated;

    // Holds no state of its own apart from the link to its asset, so the counts can still be read
    // after the running effect has been dropped.
    class Running : public IStatusEffect {
      public:
        explicit Running(ProbeEffect& asset) : m_asset(&asset) {}
        BaseStatusEffect* Asset() const override { return m_asset.Get(); }
        void OnAdded(SceneObject&) override { ++m_asset->added; }
        void OnUpdated(SceneObject& target) override {
            // Counted before the hook runs, so a hook that removes effects or despawns the target
            // cannot lose the tick.
            ++m_asset->updated;
            if (m_asset->onUpdated) m_asset->onUpdated(target);
        }
        void OnRemoved(SceneObject&) override { ++m_asset->removed; }

      private:
        engine::Ref<ProbeEffect> m_asset;
    };

    // A new running object on each call, so two targets never share one even when they share the
    // asset.
    std::shared_ptr<IStatusEffect> Make() override { return std::make_shared<Running>(*this); }
};

// Owns the assets and the world for one test. Globals are reset both before and after, so status
// counts and other global state neither leak in from an earlier test nor out to the next.
class StatusEffectsTest : public ::testing::Test {
  protected:
    void SetUp() override { Globals::ResetForTests(); }
    void TearDown() override { Globals::ResetForTests(); }

    // Builds an asset of the wanted kind in code, with no asset file, by writing its
    // serialized-style fields directly. The returned reference stays valid when the vector grows,
    // because only the owning pointers move, not the assets.
    template <class T = ProbeEffect>
    T& MakeAsset(Status type, float duration, float tickRate, bool permanent = false) {
        auto asset = std::make_unique<T>();
        asset->SetName("asset " + std::to_string(assets.size()));
        asset->m_type = type;
        asset->m_duration = duration;
        asset->m_tickRate = tickRate;
        asset->m_isPermanent = permanent;
        T& out = *asset;
        assets.push_back(std::move(asset));
        return out;
    }

    // An awake, active object with StatusEffects, after `build` added its other parts.
    StatusEffects& MakeTarget(const std::function<void(SceneObject&)>& build = {}) {
        // Created inactive so that no component wakes before the whole object is assembled.
        // StatusEffects comes last, after the parts from `build`, and SetActive(true) then wakes
        // them together.
        SceneObject& o = world.CreateObject("enemy", nullptr, false);
        if (build) build(o);
        auto& effects = o.AddComponent<StatusEffects>();
        o.SetActive(true);
        return effects;
    }

    // Each entry is copied into a newly allocated Stat, so objects built from equal lists do not
    // share stat values. Keys are the names by which the effects look their stats up.
    static void AddStats(SceneObject& o, std::vector<std::pair<const char*, Stat>> stats) {
        auto& table = o.AddComponent<CharacterStats>();
        for (auto& [key, stat] : stats)
            table.SetStat(key, std::make_shared<Stat>(stat.Value(), stat.Min(), stat.Max()));
    }

    // Declared before the world, so that the assets outlive every running effect.
    std::vector<std::unique_ptr<BaseStatusEffect>> assets;
    engine::testing::TestWorld world;
};

TEST_F(StatusEffectsTest, AddingARunningAssetAgainExtendsItsOneEntry) {
    auto& burn = MakeAsset(Status::BURNED, 2.0f, 1.0f);
    auto& effects = MakeTarget();
    effects.AddEffect(&burn);
    world.StepFrames(1, 0.25f);
    effects.AddEffect(&burn);
    ASSERT_EQ(effects.Effects().size(), 1u);
    const auto* entry = effects.FindEffect(burn);
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->Elapsed, 4.0f);
    EXPECT_FLOAT_EQ(entry->Accumulator, 0.25f) << "the tick phase stays";
    EXPECT_EQ(burn.added, 1);
    EXPECT_EQ(effects.EffectsOfType(Status::BURNED), 1);
}

// Entries are kept per asset, but visuals follow the number of running effects of a status. They
// must therefore stay on until that number drops to zero, not go off with the first effect that
// ends.
TEST_F(StatusEffectsTest, TwoAssetsOfOneStatusRunSideBySideAndShareItsVisuals) {
    auto& shortPoison = MakeAsset(Status::POISONED, 1.0f, 1.0f);
    auto& longPoison = MakeAsset(Status::POISONED, 3.0f, 1.0f);
    SceneObject *nearVisual = nullptr, *deepVisual = nullptr, *burnVisual = nullptr;
    auto& effects = MakeTarget([&](SceneObject& o) {
        // One visual two levels down, one below a container that stays inactive, one of another status.
        SceneObject& body = world.CreateObject("body", &o.GetTransform());
        nearVisual = &world.CreateObject("poison fx", &body.GetTransform());
        nearVisual->AddComponent<EnabledByStatus>().m_status = Status::POISONED;
        SceneObject& hidden = world.CreateObject("hidden", &o.GetTransform(), false);
        deepVisual = &world.CreateObject("poison drips", &hidden.GetTransform());
        deepVisual->AddComponent<EnabledByStatus>().m_status = Status::POISONED;
        burnVisual = &world.CreateObject("burn fx", &o.GetTransform());
        burnVisual->AddComponent<EnabledByStatus>().m_status = Status::BURNED;
    });
    EXPECT_FALSE(nearVisual->ActiveSelf()) << "a visual turns itself off when it wakes";
    EXPECT_FALSE(burnVisual->ActiveSelf());
    // Its parent is inactive, so this visual has not woken and has not turned itself off. It is
    // switched off by hand here, otherwise the later check that it was turned on would prove
    // nothing.
    deepVisual->SetActive(false);

    effects.AddEffect(&shortPoison);
    effects.AddEffect(&longPoison);
    EXPECT_EQ(effects.Effects().size(), 2u);
    EXPECT_EQ(effects.EffectsOfType(Status::POISONED), 2);
    EXPECT_TRUE(nearVisual->ActiveSelf());
    EXPECT_TRUE(deepVisual->ActiveSelf()) << "the walk reaches children of inactive objects";
    EXPECT_FALSE(burnVisual->ActiveSelf());

    // 4 x 0.25 s = 1 s, the whole duration of the short poison. The count falls from 2 to 1, so
    // the shared visual has to stay on.
    world.StepFrames(4, 0.25f);  // the short poison ends
    EXPECT_EQ(shortPoison.removed, 1);
    EXPECT_EQ(effects.EffectsOfType(Status::POISONED), 1);
    EXPECT_TRUE(nearVisual->ActiveSelf());

    // Another 8 x 0.25 s = 2 s brings the total to 3 s, where the long poison ends and the count
    // reaches 0.
    world.StepFrames(8, 0.25f);  // and the long one
    EXPECT_EQ(longPoison.removed, 1);
    EXPECT_EQ(effects.EffectsOfType(Status::POISONED), 0);
    EXPECT_FALSE(nearVisual->ActiveSelf());
    EXPECT_FALSE(deepVisual->ActiveSelf());
}

// A status outside m_affectedBy is turned away before OnAdded and before it is counted. This is a
// normal outcome for a resistant target, so unlike a bad asset it logs no error.
TEST_F(StatusEffectsTest, OnlyAcceptedStatusesStart) {
    auto& burn = MakeAsset(Status::BURNED, 2.0f, 1.0f);
    auto& stun = MakeAsset(Status::STUNNED, 2.0f, 1.0f);
    auto& effects = MakeTarget();
    effects.m_affectedBy = Status::STUNNED;
    effects.AddEffect(&burn);
    EXPECT_EQ(effects.FindEffect(burn), nullptr);
    EXPECT_EQ(burn.added, 0);
    EXPECT_EQ(effects.EffectsOfType(Status::BURNED), 0);
    effects.AddEffect(&stun);
    EXPECT_NE(effects.FindEffect(stun), nullptr);
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

TEST_F(StatusEffectsTest, AssetsWithoutAPositiveTickRateAreRefusedWithAnError) {
    // NaN has its own case because each ordered comparison with it is false: a test written as
    // `rate <= 0` would let it through, while `!(rate > 0)` refuses it.
    for (float rate : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // Cleared on each pass so that every rate has to produce its own error and cannot pass on
        // the message of the one before.
        world.Logs().Clear();
        auto& bad = MakeAsset(Status::BURNED, 2.0f, rate);
        auto& effects = MakeTarget();
        effects.AddEffect(&bad);
        world.Step();
        EXPECT_TRUE(effects.Effects().empty()) << rate;
        EXPECT_EQ(bad.added, 0) << rate;
        EXPECT_EQ(effects.EffectsOfType(Status::BURNED), 0) << rate;
        EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "tick rate")) << rate;
    }
    auto& effects = MakeTarget();
    effects.AddEffect(nullptr);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "no status effect asset"));
}

// Time gathers until a full period has passed, and the end of an effect is decided at a tick, not
// between ticks. That is why a duration that is not a multiple of the tick rate is rounded up to
// the next tick.
TEST_F(StatusEffectsTest, TicksComeInWholeTicksOfScaledTime) {
    struct Case {
        const char* name;
        float duration;
        float tickRate;
        bool permanent;
        float timeScale;
        int frames;
        float dt;
        int expectedTicks;
        // Also decides the expected OnRemoved count and status count below: a running effect has 0
        // removals and counts 1, an ended one has 1 removal and counts 0.
        bool expectedRunning;
    };
    // Frames stay below the maximum frame delta (1/3 s), which would clamp them.
    const Case cases[] = {
        {"duration 3 at rate 1 ends at the third tick", 3.0f, 1.0f, false, 1.0f, 12, 0.25f, 3, false},
        {"duration 2.5 at rate 1 also ticks three times", 2.5f, 1.0f, false, 1.0f, 12, 0.25f, 3, false},
        {"no tick before one period has passed", 3.0f, 1.0f, false, 1.0f, 3, 0.25f, 0, true},
        {"the first tick comes one period after the start", 3.0f, 1.0f, false, 1.0f, 4, 0.25f, 1, true},
        {"nothing more after the end", 3.0f, 1.0f, false, 1.0f, 40, 0.25f, 3, false},
        {"one long frame gives several ticks", 10.0f, 0.0625f, false, 1.0f, 1, 0.25f, 4, true},
        {"a permanent effect keeps ticking", 1.0f, 1.0f, true, 1.0f, 40, 0.25f, 10, true},
        {"paused time does not tick", 3.0f, 1.0f, false, 0.0f, 40, 0.25f, 0, true},
        {"half time scale ticks half as often", 10.0f, 1.0f, false, 0.5f, 16, 0.25f, 2, true},
    };
    // Expected ticks follow from frames x dt x timeScale / tickRate, capped by the duration unless
    // permanent. Duration 2.5 at rate 1 leaves 1.5, 0.5 and -0.5 after its ticks, so it ends at
    // the third. One 0.25 s frame at rate 0.0625 gives 4 ticks, and 16 frames at half scale give
    // 16 x 0.25 x 0.5 = 2.
    for (const Case& c : cases) {
        // Targets of earlier cases stay in the world and may go on ticking during later ones. A
        // fresh asset per case keeps their callbacks out of this case's counts.
        auto& asset = MakeAsset(Status::BURNED, c.duration, c.tickRate, c.permanent);
        auto& effects = MakeTarget();
        effects.AddEffect(&asset);
        engine::Time::SetTimeScale(c.timeScale);
        world.StepFrames(c.frames, c.dt);
        // Put back before the next case, since the scale is global and would otherwise carry over.
        engine::Time::SetTimeScale(1.0f);
        EXPECT_EQ(asset.updated, c.expectedTicks) << c.name;
        EXPECT_EQ(effects.FindEffect(asset) != nullptr, c.expectedRunning) << c.name;
        EXPECT_EQ(asset.removed, c.expectedRunning ? 0 : 1) << c.name;
        EXPECT_EQ(effects.EffectsOfType(Status::BURNED), c.expectedRunning ? 1 : 0) << c.name;
    }
}

// RemoveEffect just queues the asset; the entry and its OnRemoved wait for the next update. For a
// permanent effect, which does not run out, the queue still works. Code that calls RemoveEffect
// must expect FindEffect to return the entry until then.
TEST_F(StatusEffectsTest, RemoveEffectWaitsForTheNextUpdateAndEndsAPermanentEffect) {
    auto& aura = MakeAsset(Status::ELECTRICAL, 1.0f, 1.0f, true);
    auto& effects = MakeTarget();
    effects.AddEffect(&aura);
    effects.RemoveEffect(&aura);
    EXPECT_NE(effects.FindEffect(aura), nullptr);
    EXPECT_EQ(aura.removed, 0);
    world.Step();
    EXPECT_EQ(effects.FindEffect(aura), nullptr);
    EXPECT_EQ(aura.removed, 1);
    effects.RemoveEffect(&aura);  // no longer running: nothing is queued
    EXPECT_TRUE(effects.ToRemove().empty());
}

TEST_F(StatusEffectsTest, RemoveEffectAndExpiryInOneFrameRemoveOnce) {
    auto& burn = MakeAsset(Status::BURNED, 1.0f, 1.0f);
    auto& effects = MakeTarget();
    effects.AddEffect(&burn);
    // 0.75 s have passed, so the next 0.25 s frame completes the 1 s period and the 1 s duration
    // together with the queued removal.
    world.StepFrames(3, 0.25f);
    effects.RemoveEffect(&burn);
    effects.RemoveEffect(&burn);
    world.Step(0.25f);  // expires in this frame's ticks as well
    // The queued removal does not cancel this frame's tick, so the effect still updates once.
    // Queued twice and expired as well, it must nevertheless be removed and uncounted a single
    // time, or the status count would go below zero.
    EXPECT_EQ(burn.updated, 1);
    EXPECT_EQ(burn.removed, 1);
    EXPECT_EQ(effects.EffectsOfType(Status::BURNED), 0);
    EXPECT_TRUE(effects.ToRemove().empty());
}

// Disabling calls OnRemoved and clears the counts at once, but leaves the entries in the list. The
// next enable clears them without a second OnRemoved. The stun is also queued for removal
// beforehand, to show that the queue and the disable do not both remove it.
TEST_F(StatusEffectsTest, DisableEndsEverythingAndEnableDropsTheEntriesSilently) {
    auto& burn = MakeAsset(Status::BURNED, 5.0f, 1.0f);
    auto& stun = MakeAsset(Status::STUNNED, 5.0f, 1.0f);
    SceneObject* burnVisual = nullptr;
    auto& effects = MakeTarget([&](SceneObject& o) {
        burnVisual = &world.CreateObject("burn fx", &o.GetTransform());
        burnVisual->AddComponent<EnabledByStatus>().m_status = Status::BURNED;
    });
    effects.AddEffect(&burn);
    effects.AddEffect(&stun);
    effects.RemoveEffect(&stun);
    ASSERT_TRUE(burnVisual->ActiveSelf());

    effects.GetSceneObject().SetActive(false);
    EXPECT_EQ(burn.removed, 1);
    EXPECT_EQ(stun.removed, 1);
    for (Status s : Globals::Statuses()) EXPECT_EQ(effects.EffectsOfType(s), 0);
    EXPECT_FALSE(burnVisual->ActiveSelf());
    EXPECT_TRUE(effects.ToRemove().empty()) << "the queue goes with the disable";
    EXPECT_EQ(effects.Effects().size(), 2u) << "entries stay until the next enable";

    effects.GetSceneObject().SetActive(true);
    EXPECT_TRUE(effects.Effects().empty());
    // 20 x 0.25 s = 5 s, the full duration of both effects. An entry that had survived the enable
    // would have ticked and been removed a second time by now.
    world.StepFrames(20, 0.25f);
    EXPECT_EQ(burn.removed, 1);
    EXPECT_EQ(stun.removed, 1);
    EXPECT_EQ(burn.updated, 0);
}

// Each tick deals 10, halved by the 0.5 resistance that matches the asset's element. Two ticks fit
// in 2 s, so health goes 100, 95, 90.
TEST_F(StatusEffectsTest, DamageEffectHitsTheHealthWithItsElementOnEachTick) {
    auto& burn = MakeAsset<DamageEffect>(Status::BURNED, 2.0f, 1.0f);
    burn.m_damageAmount = 10.0f;
    burn.m_elementalDamageType = Elements::BURNING;
    auto& effects = MakeTarget([](SceneObject& o) {
        AddStats(o, {{"HEALTH", Stat(100, 0, 100)}, {"BURNING_DAMAGE_RESISTANCE", Stat(0.5f, 0, 1)}});
        o.AddComponent<Health>();
    });
    auto* health = effects.GetComponent<Health>();
    effects.AddEffect(&burn);
    // 4 s is twice the duration, so ticks that came after the end would show as health below 90.
    world.StepFrames(16, 0.25f);
    EXPECT_FLOAT_EQ(health->Stat()->Value(), 90.0f);

    // Without Health the effect runs and damages nothing.
    auto& bare = MakeTarget();
    // The same asset runs on a second target, here one with neither Health nor stats. The missing
    // component is reported as a warning and must not stop the update.
    bare.AddEffect(&burn);
    world.StepFrames(8, 0.25f);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "has no Health"));
}

// The boost widens the stat's upper bound by 0.5 and moves the value to that bound; the end
// narrows it again. The value goes 0.8, 1.5, 1.0, so the 0.8 from before the boost does not come
// back.
TEST_F(StatusEffectsTest, DamageBoostRaisesTheMultiplierWhileItRuns) {
    auto& boost = MakeAsset<DamageBoostEffect>(Status::DAMAGE_BOOST, 1.0f, 1.0f);
    boost.m_damageMultiplier = 0.5f;
    auto& effects = MakeTarget([](SceneObject& o) {
        AddStats(o, {{"DAMAGE_MULTIPLIER", Stat(0.8f, 0, 1)}});
    });
    StatRef multiplier = effects.GetComponent<CharacterStats>()->GetStat("DAMAGE_MULTIPLIER");
    effects.AddEffect(&boost);
    EXPECT_FLOAT_EQ(multiplier->Max(), 1.5f);
    EXPECT_FLOAT_EQ(multiplier->Value(), 1.5f);
    world.StepFrames(4, 0.25f);
    EXPECT_EQ(effects.FindEffect(boost), nullptr);
    EXPECT_FLOAT_EQ(multiplier->Max(), 1.0f);
    EXPECT_FLOAT_EQ(multiplier->Value(), 1.0f) << "the value is reset to the upper bound at the end too";
}

TEST_F(StatusEffectsTest, StunHoldsTheTreesIsStunnedVariable) {
    // The trees below name the task engine.bt.Wait in their JSON, so the built-in tasks have to be
    // registered before a tree is loaded.
    engine::RegisterBuiltinBtTasks(engine::BtTaskRegistry::Global());
    auto tree = [](const char* json) {
        std::shared_ptr<const engine::BehaviorTreeAsset> asset;
        std::string error;
        // EXPECT and not ASSERT, because the fatal form returns from the function without a value
        // and does not compile in a lambda that returns the asset.
        EXPECT_TRUE(engine::TryLoadBehaviorTreeAsset("enemy", json, asset, error)) << error;
        return asset;
    };
    // The 100 s wait keeps the tree busy far longer than the test runs, so changes to IsStunned
    // come from the effect and not from a task.
    auto stunnable = tree(R"({"variables": {"IsStunned": {"type": "bool", "value": false}},
                              "root": {"task": "engine.bt.Wait", "params": {"waitTime": 100}}})");
    auto plainTree = tree(R"({"root": {"task": "engine.bt.Wait", "params": {"waitTime": 100}}})");
    auto& stun = MakeAsset<StunnedEffect>(Status::STUNNED, 1.0f, 1.0f);

    auto& effects =
        MakeTarget([&](SceneObject& o) { o.AddComponent<engine::BehaviorTree>().SetTree(stunnable); });
    auto* bt = effects.GetComponent<engine::BehaviorTree>();
    effects.AddEffect(&stun);
    EXPECT_TRUE(bt->GetVariable("IsStunned")->GetBool());
    world.StepFrames(4, 0.25f);
    EXPECT_FALSE(bt->GetVariable("IsStunned")->GetBool());

    // The same stun on a tree that declares no variables: starting and ending the effect must both
    // pass without a warning.
    auto& other =
        MakeTarget([&](SceneObject& o) { o.AddComponent<engine::BehaviorTree>().SetTree(plainTree); });
    other.AddEffect(&stun);
    world.StepFrames(4, 0.25f);
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 0u)
        << "a tree without the variable is left alone";
}

// The duration is written into the asset itself, so it applies to whichever target gets the stun
// next, not just to those of this caster. An entry takes its time from the asset when it is added.
TEST_F(StatusEffectsTest, StunDurationComesFromTheStatsAndRewritesTheSharedAsset) {
    auto& stun = MakeAsset<StunnedEffect>(Status::STUNNED, 1.0f, 1.0f);
    auto& caster = world.CreateObject("caster");
    // A table that exists but has no STUN_DURATION, which separates a missing stat from a missing
    // table.
    AddStats(caster, {{"HEALTH", Stat(1, 0, 1)}});
    stun.SetDurationFromStats(caster.GetComponent<CharacterStats>());
    EXPECT_FLOAT_EQ(stun.Duration(), 1.0f) << "a table without the stat keeps the duration";
    caster.GetComponent<CharacterStats>()->SetStat("STUN_DURATION", std::make_shared<Stat>(2.5f, 0, 10));
    stun.SetDurationFromStats(caster.GetComponent<CharacterStats>());
    EXPECT_FLOAT_EQ(stun.Duration(), 2.5f);

    auto& effects = MakeTarget();
    effects.AddEffect(&stun);
    ASSERT_NE(effects.FindEffect(stun), nullptr);
    EXPECT_FLOAT_EQ(effects.FindEffect(stun)->Elapsed, 2.5f);
}

// While analysis runs, a hit of 5 from a brainlet costs 30: 100 - 6 x 5 = 70. After the 1 s
// duration the same hit costs its plain 5, giving 65.
TEST_F(StatusEffectsTest, AnalysisMultipliesBrainletHitsWhileItRuns) {
    auto& analyzed = MakeAsset<AnalyzedStatusEffect>(Status::ANALYZED, 1.0f, 1.0f);
    auto& effects = MakeTarget([](SceneObject& o) {
        AddStats(o, {{"HEALTH", Stat(100, 0, 100)}});
        o.AddComponent<Health>();
    });
    auto& brainlet = world.CreateObject("brainlet");
    // The damage source is recognized by this component on the object, so the hit has to name an
    // object that carries it.
    brainlet.AddComponent<AlienFormInfo>().m_type = AlienFormType::BRAINLET;
    auto* health = effects.GetComponent<Health>();
    DamageInfo hit;
    hit.DamageAmount = 5.0f;
    hit.DamageSource = engine::Ref<engine::Object>(&brainlet);

    effects.AddEffect(&analyzed);
    health->ApplyDamage(hit);
    EXPECT_FLOAT_EQ(health->Stat()->Value(), 70.0f);
    world.StepFrames(4, 0.25f);
    // What the analysis put on Health must be gone with it, or later hits would still be
    // multiplied.
    EXPECT_TRUE(health->Effects().empty());
    health->ApplyDamage(hit);
    EXPECT_FLOAT_EQ(health->Stat()->Value(), 65.0f);
}

// A tick that kills a pooled enemy despawns it in the middle of the update; a damage boost that
// expired earlier in the same frame must be taken off once, by the despawn.
TEST_F(StatusEffectsTest, AKillDuringATickRemovesEachEffectOnce) {
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    RegisterGameplayTypes(engine::TypeRegistry::Global());
    auto& boost = MakeAsset<DamageBoostEffect>(Status::DAMAGE_BOOST, 1.0f, 1.0f);  // ticks first
    boost.m_damageMultiplier = 0.5f;
    auto& poison = MakeAsset<DamageEffect>(Status::POISONED, 5.0f, 1.0f);
    poison.m_damageAmount = 10.0f;
    auto& probe = MakeAsset(Status::BURNED, 5.0f, 1.0f);  // ticks after the killing one
    // The scenario depends on the boost ticking before the poison and the poison before the probe,
    // and tick order follows the instance ids. Checked here so that a change in how ids are given
    // fails at once and does not quietly test something else.
    ASSERT_LT(boost.GetInstanceID(), poison.GetInstanceID());
    ASSERT_LT(poison.GetInstanceID(), probe.GetInstanceID());

    auto& templ = world.CreateObject("enemy", nullptr, false);
    // 10 health against 10 poison damage per tick, so the first poison tick empties it and
    // triggers the despawn.
    AddStats(templ, {{"HEALTH", Stat(10, 0, 10)}, {"DAMAGE_MULTIPLIER", Stat(1, 0, 1)}});
    templ.AddComponent<Health>();
    templ.AddComponent<Zorbel::Utils::DespawnOnHealthEmpty>();
    templ.AddComponent<StatusEffects>();
    auto& pool = engine::ObjectPool::Get(world);
    SceneObject* enemy = pool.Spawn(templ, {}, engine::Identity());
    ASSERT_NE(enemy, nullptr);
    world.Step();
    auto* effects = enemy->GetComponent<StatusEffects>();
    StatRef multiplier = enemy->GetComponent<CharacterStats>()->GetStat("DAMAGE_MULTIPLIER");
    effects->AddEffect(&boost);
    effects->AddEffect(&poison);
    effects->AddEffect(&probe);
    ASSERT_FLOAT_EQ(multiplier->Max(), 1.5f);

    // At 1 s all three are due in one frame. The boost ticks and expires, the poison tick kills
    // and despawns the enemy, and the disable that follows ends all the effects while the update
    // is still on the stack. The update must then stop without ticking the probe or removing the
    // boost again.
    world.StepFrames(4, 0.25f);
    ASSERT_FALSE(pool.IsSpawned(*enemy));
    // From 1.5 the single removal gives 1.0; taking the 0.5 off a second time would leave 0.5.
    EXPECT_FLOAT_EQ(multiplier->Max(), 1.0f);
    EXPECT_FLOAT_EQ(multiplier->Value(), 1.0f);
    EXPECT_EQ(probe.updated, 0) << "ticking stops once the object is gone";
    EXPECT_EQ(probe.removed, 1);
    EXPECT_EQ(effects->EffectsOfType(Status::DAMAGE_BOOST), 0);

    // Respawned, it starts clean.
    ASSERT_EQ(pool.Spawn(templ, {}, engine::Identity()), enemy);
    // The pool returned the same object, so the pointers fetched before the despawn still refer to
    // its components. Enabling it again has dropped the old entries.
    EXPECT_TRUE(effects->Effects().empty());
    world.StepFrames(8, 0.25f);
    EXPECT_EQ(probe.removed, 1);
    EXPECT_FLOAT_EQ(multiplier->Max(), 1.0f);
}

TEST_F(StatusEffectsTest, EffectsAddedOrRemovedDuringATickWaitForTheirTurn) {
    // Made before `first`, so it has the lower instance id and belongs ahead of the entry that is
    // ticking when the hook adds it.
    auto& later = MakeAsset(Status::ICE, 5.0f, 0.5f);
    auto& first = MakeAsset(Status::WATER, 5.0f, 1.0f);
    auto& effects = MakeTarget();
    // Both calls happen inside a tick of the list they change. The new effect starts, with its
    // OnAdded, in that same frame but does not tick yet; the removal is queued and carried out
    // once the ticks are done.
    first.onUpdated = [&](SceneObject&) {
        effects.AddEffect(&later);
        effects.RemoveEffect(&first);
    };
    effects.AddEffect(&first);
    world.StepFrames(4, 0.25f);  // one tick at 1 s
    EXPECT_EQ(first.updated, 1);
    EXPECT_EQ(first.removed, 1);
    EXPECT_EQ(later.added, 1);
    EXPECT_EQ(later.updated, 0) << "added during this frame's ticks, it starts ticking next frame";
    // 2 x 0.25 s = 0.5 s, one period of the added effect.
    world.StepFrames(2, 0.25f);
    EXPECT_EQ(later.updated, 1);
}

TEST_F(StatusEffectsTest, AssetFilesLoadAsTheirKindWithTheSharedFields) {
    // The file names its class as a string and its fields by name, so the types must be registered
    // before the asset is loaded.
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    RegisterGameplayTypes(engine::TypeRegistry::Global());
    auto& content = engine::Content::Get(world);
    content.AddFile("assets/Status/Burn.asset.json",
                    R"({"type": "Zorbel.Gameplay.DamageEffect", "guid": "burn-1", "fields": {
                        "m_type": 2, "m_isPermanent": false, "m_duration": 3, "m_tickRate": 0.5,
                        "m_damageAmount": 4, "m_elementalDamageType": 0}})");
    // Loaded by a path without the leading assets/ folder and the .asset.json ending.
    auto* burn = content.LoadAsset<DamageEffect>("Status/Burn");
    ASSERT_NE(burn, nullptr);
    EXPECT_EQ(burn->Type(), Status::BURNED);
    EXPECT_FLOAT_EQ(burn->Duration(), 3.0f);
    EXPECT_FLOAT_EQ(burn->TickRate(), 0.5f);
    EXPECT_FLOAT_EQ(burn->m_damageAmount, 4.0f);
    EXPECT_EQ(burn->m_elementalDamageType, Elements::BURNING);
    EXPECT_EQ(content.LoadAsset<DamageEffect>("Status/Burn"), burn) << "one shared asset";

    auto& first = MakeTarget();
    auto& second = MakeTarget();
    first.AddEffect(burn);
    second.AddEffect(burn);
    // Loading again yields the same asset, so this extends the running entry instead of starting a
    // second: 3 + 3 = 6. The other target keeps 3, since time is held per entry and not on the
    // asset.
    first.AddEffect(content.LoadAsset<DamageEffect>("Status/Burn"));
    EXPECT_EQ(first.Effects().size(), 1u);
    ASSERT_NE(first.FindEffect(*burn), nullptr);
    EXPECT_FLOAT_EQ(first.FindEffect(*burn)->Elapsed, 6.0f);
    ASSERT_NE(second.FindEffect(*burn), nullptr);
    EXPECT_FLOAT_EQ(second.FindEffect(*burn)->Elapsed, 3.0f);
}

}  // namespace
