/*
 * Tests how health takes damage and healing, and what other components do when it changes. A hit
 * passes through the effects held by Health and the resistance stat for its element, and what is
 * left is taken from the HEALTH stat, which keeps itself within its bounds and raises a value
 * event. Reactions such as the hit animation, destruction and despawning follow from that. Further
 * tests cover the spelling of stat keys, the stored form of the stat table and reuse through the
 * object pool.
 */
#include "gameplay/combat/health.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/globals.h"
#include "engine/io/json_record.h"
#include "engine/pool/object_pool.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "gameplay/combat/alien_form_info.h"
#include "gameplay/combat/health_reactions.h"
#include "gameplay/register_gameplay_types.h"

namespace {

using namespace Zorbel::Gameplay;
using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;

class HealthTest : public ::testing::Test {
  protected:
    void SetUp() override { Globals::ResetForTests(); }
    void TearDown() override { Globals::ResetForTests(); }

    // A character with 100 health and the given extra stats, awake.
    engine::SceneObject& MakeCharacter(std::vector<std::pair<const char*, float>> extra = {}) {
        auto& o = world.CreateObject("character", nullptr, false);
        auto& stats = o.AddComponent<CharacterStats>();
        stats.SetStat("HEALTH", std::make_shared<Stat>(100.0f, 0.0f, 100.0f));
        for (auto& [key, value] : extra) stats.SetStat(key, std::make_shared<Stat>(value, 0.0f, 10.0f));
        o.AddComponent<Health>();
        o.SetActive(true);
        return o;
    }

    static DamageInfo Hit(float amount, Elements element = Elements::NORMAL,
                          engine::Object* source = nullptr) {
        DamageInfo d;
        d.DamageAmount = amount;
        d.DamageType = element;
        d.DamageSource = engine::Ref<engine::Object>(source);
        return d;
    }

    engine::testing::TestWorld world;
};

TEST(CharacterStatsKeys, NormaliseCaseBlanksAndTrim) {
    // Outer blanks are trimmed, each inner blank becomes one underscore and letters go to upper
    // case. Blanks are not merged, so two in a row give two underscores.
    EXPECT_EQ(CharacterStats::Format("  basic attack damage "), "BASIC_ATTACK_DAMAGE");
    EXPECT_EQ(CharacterStats::Format("Health"), "HEALTH");
    EXPECT_EQ(CharacterStats::Format("bonus  prismex  charge"), "BONUS__PRISMEX__CHARGE");
}

TEST_F(HealthTest, LookUpsNormaliseTheirKey) {
    auto& o = MakeCharacter({{"BONUS_PRISMEX_CHARGE", 1.0f}});
    auto* stats = o.GetComponent<CharacterStats>();
    EXPECT_NE(stats->GetStat(" hEaLtH"), nullptr);
    // The doubled blanks turn into BONUS__PRISMEX__CHARGE, which is a different key from the
    // stored one, and an unknown key gives null.
    EXPECT_EQ(stats->GetStat("bonus  prismex  charge"), nullptr);
    EXPECT_NE(stats->GetStat("bonus prismex charge"), nullptr);
}

// Each row hits a new character with 100 health, so no row depends on the damage or effects of
// another.
TEST_F(HealthTest, ApplyDamageTable) {
    struct Case {
        const char* name;
        std::shared_ptr<HealthEffect> effect;  // added before the hit, may be null
        DamageInfo hit;
        bool brainletSource;
        float expectedHealth;
    };
    std::vector<Case> cases;
    cases.push_back({"plain hit", nullptr, Hit(30), false, 70});
    cases.push_back({"invulnerable", std::make_shared<InvulnerableEffect>(), Hit(30), false, 100});
    // The number is the share of damage let through, not the share blocked: 30 x 0.5 = 15 leaves
    // 85. It is held to 0 to 1, so 1.7 acts as 1 and leaves 70, while -0.2 acts as 0 and leaves
    // 100.
    cases.push_back({"block 0.5", std::make_shared<BlockEffect>(0.5f), Hit(30), false, 85});
    cases.push_back(
        {"block 1.7 clamps to nothing blocked", std::make_shared<BlockEffect>(1.7f), Hit(30), false, 70});
    cases.push_back(
        {"block -0.2 clamps to all blocked", std::make_shared<BlockEffect>(-0.2f), Hit(30), false, 100});
    cases.push_back({"fire resistance", nullptr, Hit(30, Elements::BURNING), false, 85});
    cases.push_back({"normal hit without normal resistance", nullptr, Hit(30, Elements::NORMAL), false, 70});
    // The effect looks at who struck: 10 points from a BRAINLET take 60 off, and the same hit from
    // another form takes the plain 10.
    cases.push_back({"analyze from brainlet", std::make_shared<AnalyzeEffect>(), Hit(10), true, 40});
    cases.push_back({"analyze from another source", std::make_shared<AnalyzeEffect>(), Hit(10), false, 90});
    cases.push_back({"overkill stops at the lower bound", nullptr, Hit(500), false, 0});
    for (auto& c : cases) {
        // All targets carry the burning resistance, which shows that a hit of another element
        // passes it by.
        auto& target = MakeCharacter({{"BURNING_DAMAGE_RESISTANCE", 0.5f}});
        auto& attacker = world.CreateObject("attacker");
        attacker.AddComponent<AlienFormInfo>().m_type =
            c.brainletSource ? AlienFormType::BRAINLET : AlienFormType::PYRANT;
        auto* health = target.GetComponent<Health>();
        if (c.effect) health->AddEffect(c.effect);
        // The hit is copied because its source is the attacker made in this round, which did not
        // exist when the table was filled.
        DamageInfo hit = c.hit;
        hit.DamageSource = engine::Ref<engine::Object>(&attacker);
        health->ApplyDamage(hit);
        EXPECT_FLOAT_EQ(health->Stat()->Value(), c.expectedHealth) << c.name;
    }
}

TEST_F(HealthTest, EffectsRunInPriorityOrder) {
    auto& o = MakeCharacter();
    auto* health = o.GetComponent<Health>();
    // The block effect goes in first, so plain insertion order would leave it at the front; the
    // check wants an effect with priority 0 there.
    health->AddEffect(std::make_shared<BlockEffect>(0.5f));
    health->AddEffect(std::make_shared<InvulnerableEffect>());
    ASSERT_EQ(health->Effects().size(), 2u);
    EXPECT_EQ(health->Effects()[0]->Priority(), 0);
}

// An effect that takes itself off the health it belongs to while it applies, and then reads its
// own state: freed inside its own call unless the health holds it for the step.
class OneShotShield final : public HealthEffect {
  public:
    // Keeps a plain reference, so the health has to outlive the shield.
    explicit OneShotShield(Health& health) : health_(health) {}
    int Priority() const override { return 0; }
    float ApplyDamage(const DamageInfo& info) override { return Spend(info.DamageAmount); }
    float ApplyHealing(float amount) override { return Spend(amount); }

  private:
    float Spend(float amount) {
        health_.RemoveEffect(Self());
        return amount * factor_;  // touches this effect after its removal
    }
    // RemoveEffect wants the shared pointer, and the effect knows just its own address, so it
    // looks itself up in the list; null means it is no longer there. The copy returned dies with
    // the RemoveEffect statement, so by the time Spend reads factor_ something else has to own the
    // effect.
    std::shared_ptr<HealthEffect> Self() {
        for (const auto& e : health_.Effects())
            if (e.get() == this) return e;
        return nullptr;
    }
    Health& health_;
    float factor_ = 0.5f;
};

TEST_F(HealthTest, AnEffectThatRemovesItselfWhileApplyingIsHeldForItsStep) {
    auto& o = MakeCharacter();
    auto* health = o.GetComponent<Health>();
    auto* stats = o.GetComponent<CharacterStats>();

    // The shield is passed as a temporary on purpose. A local shared pointer here would keep it
    // alive through its own removal, and the test could no longer tell whether the health holds
    // it.
    health->AddEffect(std::make_shared<OneShotShield>(*health));
    health->ApplyDamage(Hit(40.0f));
    EXPECT_TRUE(health->Effects().empty());
    EXPECT_FLOAT_EQ(stats->GetStat("HEALTH")->Value(), 80.0f);  // halved once, then gone
    health->ApplyDamage(Hit(10.0f));
    EXPECT_FLOAT_EQ(stats->GetStat("HEALTH")->Value(), 70.0f);

    health->AddEffect(std::make_shared<OneShotShield>(*health));
    // Healing goes through the effects as well: 20 x 0.5 = 10 brings 70 up to 80.
    health->ApplyHealing(20.0f);
    EXPECT_TRUE(health->Effects().empty());
    EXPECT_FLOAT_EQ(stats->GetStat("HEALTH")->Value(), 80.0f);
}

TEST_F(HealthTest, InvulnerableHitStillRaisesTheValueEvent) {
    auto& o = MakeCharacter();
    auto* health = o.GetComponent<Health>();
    health->AddEffect(std::make_shared<InvulnerableEffect>());
    std::vector<std::pair<float, float>> seen;
    health->Stat()->OnValueChanged().AddListener([&](float n, float old) { seen.emplace_back(n, old); });
    health->ApplyDamage(Hit(10));
    // One call with new and old value both 100: the event marks that the value was set, not that
    // it changed, so a listener has to compare the two itself.
    EXPECT_EQ(seen, (std::vector<std::pair<float, float>>{{100.0f, 100.0f}}));
}

TEST_F(HealthTest, BoundsDoNotReclampAndCrossedBoundsFavourTheLowerOne) {
    Stat s(50, 0, 100);
    // Lowering the maximum leaves the current value outside the bounds; they are applied when a
    // value is set.
    s.SetMax(20);
    EXPECT_FLOAT_EQ(s.Value(), 50);
    // The minimum 10 lies above the maximum 5, and setting 7 ends at 10. std::clamp has no defined
    // result for such bounds, so it cannot simply take the place of this logic.
    Stat crossed(0, 10, 5);
    crossed.SetValue(7);
    EXPECT_FLOAT_EQ(crossed.Value(), 10);
}

TEST_F(HealthTest, RefillsOnEnableAndOnGameReset) {
    auto& o = MakeCharacter();
    o.AddComponent<ResetHealthOnGameReset>();
    auto* health = o.GetComponent<Health>();
    world.Step();
    // Each refill is preceded by a hit of 40, so the health stands at 60 and a return to 100 must
    // come from the reset, the activation or OnSpawned.
    health->ApplyDamage(Hit(40));
    Globals::EventDispatcher().DispatchEvent(Message(GameEvents::GAME_RESET));
    EXPECT_FLOAT_EQ(health->Stat()->Value(), 100);
    health->ApplyDamage(Hit(40));
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_FLOAT_EQ(health->Stat()->Value(), 100);
    health->ApplyDamage(Hit(40));
    health->OnSpawned();
    EXPECT_FLOAT_EQ(health->Stat()->Value(), 100);
}

TEST_F(HealthTest, TakeHitReactsOnlyAboveTheThreshold) {
    auto& o = MakeCharacter();
    auto& reaction = o.AddComponent<TakeHitAnimation>();
    int hits = 0;
    reaction.OnTakeHit.AddListener([&] { ++hits; });
    world.Step();
    auto* health = o.GetComponent<Health>();
    // The limit itself does not count: 1.0 gives no reaction and 1.01 does, so the comparison has
    // to stay a strict one.
    health->ApplyDamage(Hit(1.0f));
    EXPECT_EQ(hits, 0);
    health->ApplyDamage(Hit(1.01f));
    EXPECT_EQ(hits, 1);
}

TEST_F(HealthTest, DestroyOnHealthEmptyDestroysTheObject) {
    auto& o = MakeCharacter();
    o.AddComponent<DestroyOnHealthEmpty>();
    // The check goes through a Ref, which turns false when its object is gone; the plain reference
    // o must not be touched after the last step.
    engine::Ref<engine::SceneObject> ref(&o);
    world.Step();
    o.GetComponent<Health>()->ApplyDamage(Hit(1000));
    world.Step();
    EXPECT_FALSE(ref);
}

TEST_F(HealthTest, CharacterWithoutHealthStatLogsOnceAndTakesNoDamage) {
    auto& o = world.CreateObject("no-health");
    auto& health = o.AddComponent<Health>();
    // Both hits must pass without a stat to act on, and the second adds no log entry, so a
    // character set up wrongly does not flood the log.
    health.ApplyDamage(Hit(5));
    health.ApplyDamage(Hit(5));
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Error, "HEALTH"), 1u);
}

TEST_F(HealthTest, StoredTableRebuildsFirstOccurrenceWinsAndShorterListCounts) {
    auto& o = world.CreateObject("c", nullptr, false);
    auto& stats = o.AddComponent<CharacterStats>();
    stats.SetStat("health", std::make_shared<Stat>(5, 0, 5));
    stats.SetStat("speed", std::make_shared<Stat>(1, 0, 5));
    // Writes the table out to its lists and builds it again from them. The size must stay 2, so
    // the rebuild replaces entries and does not add to them.
    stats.OnBeforeSerialize();
    stats.OnAfterDeserialize();
    EXPECT_EQ(stats.Table().Size(), 2u);
    EXPECT_EQ(stats.Table().begin()->first, "HEALTH");

    // A key stored twice keeps its first stat; keys past the shorter list are dropped.
    std::string error;
    // Four keys meet three values. HEALTH pairs with 5 and SPEED with 1, the second HEALTH with 9
    // is ignored as a repeat, and EXTRA has no value left, so two stats remain.
    ASSERT_TRUE(engine::TryFromJsonInPlace(R"({"m_keys":["HEALTH","SPEED","HEALTH","EXTRA"],"m_values":[)"
                                           R"({"m_floatValue":5,"m_floatMinValue":0,"m_floatMaxValue":5},)"
                                           R"({"m_floatValue":1,"m_floatMinValue":0,"m_floatMaxValue":5},)"
                                           R"({"m_floatValue":9,"m_floatMinValue":0,"m_floatMaxValue":9}]})",
                                           stats, error))
        << error;
    ASSERT_EQ(stats.Table().Size(), 2u);
    ASSERT_NE(stats.GetStat("HEALTH"), nullptr);
    EXPECT_FLOAT_EQ(stats.GetStat("HEALTH")->Value(), 5.0f);
    EXPECT_EQ(stats.GetStat("EXTRA"), nullptr);
}

}  // namespace

namespace {

// Follows one pooled enemy through spawn, death and a second spawn. It builds its own world and
// registers the types itself, as it does not use the HealthTest fixture.
TEST(HealthPooling, EmptyHealthDespawnsAndTheNextSpawnRefills) {
    engine::testing::TestWorld world;  // the types belong to the world
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    RegisterGameplayTypes(engine::TypeRegistry::Global());
    // The template stays inactive and is never hit; damage goes to the spawned enemy.
    auto& templ = world.CreateObject("enemy", nullptr, false);
    templ.AddComponent<CharacterStats>().SetStat("HEALTH", std::make_shared<Stat>(50.0f, 0.0f, 50.0f));
    templ.AddComponent<Health>();
    templ.AddComponent<Zorbel::Utils::DespawnOnHealthEmpty>();
    auto& pool = engine::ObjectPool::Get(world);
    engine::SceneObject* enemy = pool.Spawn(templ, {}, engine::Identity());
    ASSERT_NE(enemy, nullptr);
    world.Step();
    auto* health = enemy->GetComponent<Health>();
    DamageInfo hit;
    hit.DamageAmount = 80.0f;
    health->ApplyDamage(hit);
    // 80 damage against 50 health empties it, and the object is back in the pool before
    // ApplyDamage returns, as no step runs in between.
    EXPECT_FALSE(pool.IsSpawned(*enemy));
    // The same pointer must come back, so the pool reuses the object. It went in with 0 health, so
    // the 50 read below shows that spawning refills it.
    EXPECT_EQ(pool.Spawn(templ, {}, engine::Identity()), enemy);
    EXPECT_FLOAT_EQ(enemy->GetComponent<Health>()->Stat()->Value(), 50.0f);
}

}  // namespace
