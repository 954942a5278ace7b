/*
 * Checks how upgrades and boosters change a form's stats, animator level or health effects. The
 * first fixture builds inactive form objects, wakes them and calls Apply on an asset directly. The
 * second derives from it and lets components do the work as in a level: a tagged carrier supplies
 * the booster, the global save supplies the upgrade level, and a table supplies the matching
 * upgrade. Order matters there, because the booster acts when the form wakes and the upgrade on
 * the following step. The remaining tests cover the level boost, the upgrade table and the icon
 * list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/register_core_types.h"
#include "core/save/save_data.h"
#include "engine/anim/animator.h"
#include "engine/content/instantiate.h"
#include "engine/content/scene_manager.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "gameplay/combat/alien_form_info.h"
#include "gameplay/combat/character_stats.h"
#include "gameplay/combat/health.h"
#include "gameplay/register_gameplay_types.h"
#include "progression/register_progression_types.h"
#include "progression/upgrades/boosters.h"
#include "progression/upgrades/upgrades.h"

namespace {

using namespace Zorbel::Upgrades;
using Zorbel::Gameplay::AlienFormInfo;
using Zorbel::Gameplay::CharacterStats;
using Zorbel::Gameplay::Stat;

// The animator needs an int parameter called UpgradeLevel, since the Hydrax and Brainlet test
// reads that name back.
constexpr const char* kController = R"({
  "parameters": [{"name": "UpgradeLevel", "type": "int"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "length": 1.0, "loop": true}]
})";

// The starting state of one stat. The brace lists below fill it in the order key, value, minimum,
// maximum.
struct StatSpec {
    std::string key;
    float value;
    float min;
    float max;
};

class UpgradesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        engine::RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        RegisterGameplayTypes(registry);
        RegisterProgressionTypes(registry);
        std::string error;
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with a controller that did not parse.
        ASSERT_TRUE(engine::AnimatorController::TryFromText(kController, controller, error)) << error;
    }
    void TearDown() override { Globals::ResetForTests(); }

    // An inactive form object with the given stats; `SetActive(true)` runs its Awake.
    engine::SceneObject& MakeForm(Zorbel::Gameplay::AlienFormType form, const std::vector<StatSpec>& stats,
                                  bool withStats = true) {
        // Created inactive so that the stats, form type and controller are all in place before an
        // Awake can read them.
        auto& o = world.CreateObject("form", nullptr, false);
        if (withStats) {
            auto& table = o.AddComponent<CharacterStats>();
            for (const StatSpec& s : stats)
                table.SetStat(s.key, std::make_shared<Stat>(s.value, s.min, s.max));
        }
        o.AddComponent<AlienFormInfo>().m_type = form;
        o.AddComponent<Zorbel::Gameplay::Health>();
        o.AddComponent<engine::Animator>().SetController(&controller);
        return o;
    }
    // Dereferences without checking, so the object needs a CharacterStats component and the key
    // must be in its table. Do not use it on a form made with withStats set to false.
    static Stat& StatOf(engine::SceneObject& o, const std::string& key) {
        return *o.GetComponent<CharacterStats>()->GetStat(key);
    }

    // Declared before the world and therefore destroyed after it, because the animators in the
    // world are given a pointer to this controller.
    engine::AnimatorController controller;
    engine::testing::TestWorld world;
};

// Builds an asset and lets the caller fill in its fields. T must be named at the call, as it
// cannot be deduced from a lambda. Shared ownership matters because std::function needs a callable
// that can be copied, which a captured unique_ptr would prevent.
template <class T>
std::shared_ptr<T> Made(const std::function<void(T&)>& set) {
    auto asset = std::make_shared<T>();
    set(*asset);
    return asset;
}

// Each case wakes a fresh form, applies one asset and compares the maximum and the value. In most
// cases the maximum changes and the value then moves to it, even from far below: the first case
// starts at 3 of 10 and ends at 8 of 8.
TEST_F(UpgradesTest, EveryUpgradeAndBoosterChangesItsStatsMaximumFirst) {
    using F = Zorbel::Gameplay::AlienFormType;
    // The brace lists give the value before the maximum, while the checks run the other way round.
    // The minimum is not compared.
    struct Expect {
        std::string key;
        float value;
        float max;
    };
    struct Case {
        const char* name;
        F form;
        std::function<void(engine::SceneObject&)> apply;
        std::vector<StatSpec> stats;
        std::vector<Expect> expect;
    };
    // Wraps assets of different types in one call signature. The shared pointer is captured by
    // value, so the asset lives as long as the case that uses it.
    auto upgrade = [](auto asset) { return [asset](engine::SceneObject& o) { asset->Apply(o); }; };
    // Voltagon takes 2 off the maximum of 10, giving 8. Pyrant takes 12 off 10, so the maximum
    // falls to -2, under the minimum of 1, and the value rests at 1. Bouldron's 0.4 replaces 0.9,
    // while Thornlash adds 1.5 to 2 for 3.5. Zipra adds 25 to 100 and fills the health from 40 to
    // 125; its cooldown stays at 5 because no duration is set.
    const Case cases[] = {
        {"voltagon cooldown subtracts",
         F::VOLTAGON,
         upgrade(Made<VoltagonUpgrade>([](auto& u) { u.m_specialAbilityDuration = 2.0f; })),
         {{"SPECIAL_ABILITY_COOLDOWN", 3.0f, 0.0f, 10.0f}},
         {{"SPECIAL_ABILITY_COOLDOWN", 8.0f, 8.0f}}},
        {"cooldown below the minimum leaves the minimum",
         F::PYRANT,
         upgrade(Made<PyrantUpgrade>([](auto& u) { u.m_specialAbilityDuration = 12.0f; })),
         {{"SPECIAL_ABILITY_COOLDOWN", 10.0f, 1.0f, 10.0f}},
         {{"SPECIAL_ABILITY_COOLDOWN", 1.0f, -2.0f}}},
        {"bouldron block replaces",
         F::BOULDRON,
         upgrade(Made<BouldronUpgrade>([](auto& u) { u.m_blockDamagePercentage = 0.4f; })),
         {{"BLOCK_DAMAGE_PERCENTAGE", 0.9f, 0.0f, 0.9f}},
         {{"BLOCK_DAMAGE_PERCENTAGE", 0.4f, 0.4f}}},
        {"thornlash stun adds",
         F::THORNLASH,
         upgrade(Made<ThornlashUpgrade>([](auto& u) { u.m_tangledDuration = 1.5f; })),
         {{"STUN_DURATION", 1.0f, 0.0f, 2.0f}},
         {{"STUN_DURATION", 3.5f, 3.5f}}},
        {"health raised and full",
         F::ZIPRA,
         upgrade(Made<ZipraUpgrade>([](auto& u) { u.m_addedHealth = 25.0f; })),
         {{"HEALTH", 40.0f, 0.0f, 100.0f}, {"SPECIAL_ABILITY_COOLDOWN", 5.0f, 0.0f, 5.0f}},
         {{"HEALTH", 125.0f, 125.0f}, {"SPECIAL_ABILITY_COOLDOWN", 5.0f, 5.0f}}},
        {"an absent key is skipped",
         F::CRYSTAK,
         upgrade(Made<CrystakUpgrade>([](auto& u) {
             // Health goes from 10 to 15. The form has no cooldown stat for the duration below to
             // act on, and that must not stop the health change.
             u.m_addedHealth = 5.0f;
             u.m_specialAbilityDuration = 1.0f;
         })),
         {{"HEALTH", 10.0f, 0.0f, 10.0f}},
         {{"HEALTH", 15.0f, 15.0f}}},
        {"attack speed percentage then flat",
         F::JARN,
         upgrade(Made<AttackSpeedBoosterAsset>([](auto& b) {
             // The percentage multiplies the maximum and the flat amount is then taken off: 1.0 x
             // 0.8 - 0.1 = 0.7. The other order would give 0.72.
             b.m_attackSpeedPercentage = 0.8f;
             b.m_attackSpeedFlatAmount = 0.1f;
             // The same order for the cooldown: 10 x 0.5 - 1 = 4, where subtracting first would
             // give 4.5.
             b.m_specialAbilityPercentage = 0.5f;
             b.m_specialAbilityFlatAmount = 1.0f;
         })),
         {{"ATTACK_SPEED", 0.2f, 0.0f, 1.0f}, {"SPECIAL_ABILITY_COOLDOWN", 4.0f, 0.0f, 10.0f}},
         {{"ATTACK_SPEED", 0.7f, 0.7f}, {"SPECIAL_ABILITY_COOLDOWN", 4.0f, 4.0f}}},
        {"currency sets both",
         F::JARN,
         upgrade(Made<CurrencyBoosterAsset>([](auto& b) {
             // Both numbers replace what is there: the multiplier becomes 2, not 1 + 2. The bonus
             // stat starts with a maximum of 0, so its value can reach 5 only once the maximum has
             // been raised.
             b.m_prismexTokenMultiplier = 2.0f;
             b.m_bonusPrismexTokens = 5.0f;
         })),
         {{"PRISMEX_TOKEN_MULTIPLIER", 1.0f, 0.0f, 1.0f}, {"BONUS_PRISMEX_TOKENS", 0.0f, 0.0f, 0.0f}},
         {{"PRISMEX_TOKEN_MULTIPLIER", 2.0f, 2.0f}, {"BONUS_PRISMEX_TOKENS", 5.0f, 5.0f}}},
        {"damage sets both",
         F::JARN,
         upgrade(Made<DamageBoosterAsset>([](auto& b) { b.m_damageMultiplier = 1.5f; })),
         {{"DAMAGE_MULTIPLIER", 1.0f, 0.0f, 1.0f}},
         {{"DAMAGE_MULTIPLIER", 1.5f, 1.5f}}},
        {"energy rate held at the current maximum",
         F::HYDRAX,
         upgrade(Made<EnergyBoosterAsset>([](auto& b) {
             // Only the value takes the bonus here; the maximum stays at 1.
             b.m_bonusChargePerPrismexToken = 0.5f;
             // The rate is picked by the form of the object. At 3.0 it exceeds the maximum of 2.5,
             // which this booster leaves alone, so the value stops at 2.5.
             b.m_prismexRechargeRates[6] = 3.0f;  // HYDRAX in the default order
         })),
         {{"PRISMEX_RECHARGE_RATE", 1.0f, 0.0f, 2.5f}, {"BONUS_PRISMEX_CHARGE", 0.0f, 0.0f, 1.0f}},
         {{"PRISMEX_RECHARGE_RATE", 2.5f, 2.5f}, {"BONUS_PRISMEX_CHARGE", 0.5f, 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& o = MakeForm(c.form, c.stats);
        o.SetActive(true);
        c.apply(o);
        for (const Expect& e : c.expect) {
            // Compared with a float tolerance, since results such as 1.0 x 0.8 - 0.1 are not exact
            // in binary.
            EXPECT_FLOAT_EQ(StatOf(o, e.key).Max(), e.max) << e.key;
            EXPECT_FLOAT_EQ(StatOf(o, e.key).Value(), e.value) << e.key;
        }
    }
}

// The resistance is one minus the block percentage, so 0.25 gives 0.75. The effect goes into the
// list held by Health, which is why an empty stats table is enough.
TEST_F(UpgradesTest, DefenseBoosterAddsABlockEffect) {
    auto& o = MakeForm(Zorbel::Gameplay::AlienFormType::JARN, {});
    o.SetActive(true);
    DefenseBoosterAsset booster;
    booster.m_blockPercentage = 0.25f;
    booster.Apply(o);
    auto& effects = o.GetComponent<Zorbel::Gameplay::Health>()->Effects();
    ASSERT_EQ(effects.size(), 1u);
    auto* block = dynamic_cast<Zorbel::Gameplay::BlockEffect*>(effects[0].get());
    ASSERT_NE(block, nullptr);
    EXPECT_FLOAT_EQ(block->DamageResistance(), 0.75f);
}

TEST_F(UpgradesTest, HydraxAndBrainletSetTheAnimatorLevelAlsoWithoutStats) {
    HydraxUpgrade hydrax;
    hydrax.m_level = UpgradeLevel::LEVEL_FOUR;
    BrainletUpgrade brainlet;
    brainlet.m_level = UpgradeLevel::LEVEL_TWO;
    const std::pair<UpgradeAsset*, int> cases[] = {{&hydrax, 4}, {&brainlet, 2}};
    for (auto [asset, level] : cases) {
        // Both assets go onto a HYDRAX form without CharacterStats. The number that reaches the
        // animator is the asset's own level, so Apply must not give up when the stats are absent.
        auto& o = MakeForm(Zorbel::Gameplay::AlienFormType::HYDRAX, {}, false);
        o.SetActive(true);
        asset->Apply(o);
        EXPECT_EQ(o.GetComponent<engine::Animator>()->GetInteger("UpgradeLevel"), level);
    }
}

TEST_F(UpgradesTest, BoostedLevelIsOneHigherUpToSix) {
    // Runs one past the top level: 0 gives 1, 5 gives 6, and both 6 and 7 give 6.
    for (int level = 0; level <= 7; ++level) {
        const int expected = level >= 6 ? 6 : level + 1;
        EXPECT_EQ(static_cast<int>(UpgradeUtils::GetBoostedLevel(static_cast<UpgradeLevel>(level))),
                  expected);
    }
}

TEST_F(UpgradesTest, UpgradeTableKeepsTheFirstOfTwoAndSkipsEmptyEntries) {
    VoltagonUpgrade first;
    first.m_type = Zorbel::Gameplay::AlienFormType::VOLTAGON;
    first.m_level = UpgradeLevel::LEVEL_ONE;
    VoltagonUpgrade second = VoltagonUpgrade();
    second.m_type = first.m_type;
    second.m_level = first.m_level;
    world.Logs().Clear();
    // The null comes first, so skipping it must not end the build. The two upgrades share form and
    // level, which causes the single warning; the look-up of a level without an entry adds none.
    auto all = AllUpgrades::Make({nullptr, &first, &second});
    EXPECT_EQ(all->GetUpgradeForCharacterAndLevel(first.m_type, UpgradeLevel::LEVEL_ONE), &first);
    EXPECT_EQ(all->GetUpgradeForCharacterAndLevel(first.m_type, UpgradeLevel::LEVEL_TWO), nullptr);
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 1u);
}

class BoosterInLevelTest : public UpgradesTest {
  protected:
    void SetUp() override {
        UpgradesTest::SetUp();
        cooldownBooster.m_type = BoosterType::SPEED;
        cooldownBooster.m_attackSpeedPercentage = 1.0f;
        cooldownBooster.m_specialAbilityPercentage = 0.8f;
        // The gaps are deliberate: one test relies on level one having no upgrade, two and three
        // show the boost, and six shows its cap.
        for (auto level : {UpgradeLevel::LEVEL_TWO, UpgradeLevel::LEVEL_THREE, UpgradeLevel::LEVEL_SIX}) {
            auto upgrade = std::make_unique<VoltagonUpgrade>();
            upgrade->m_type = Zorbel::Gameplay::AlienFormType::VOLTAGON;
            upgrade->m_level = level;
            // The duration equals the level number, so the cooldown tells which upgrade was
            // applied: 10 - 2 = 8, 10 - 3 = 7 and 10 - 6 = 4.
            upgrade->m_specialAbilityDuration = static_cast<float>(level);
            upgrades.push_back(std::move(upgrade));
        }
        // The table is made from plain pointers; ownership stays with the upgrades vector, which
        // is declared before the table and so outlives it.
        std::vector<UpgradeAsset*> list;
        for (auto& u : upgrades) list.push_back(u.get());
        all = AllUpgrades::Make(list);
    }

    // Call this before spawning a form that should be boosted, because the booster is looked for
    // while the form wakes. The carrier is kept across scene loads, so it starts outside the
    // active scene.
    engine::SceneObject& MakeCarrier() {
        auto& carrier = world.CreateObject("booster carrier");
        carrier.SetTag(BOOSTER_TAG);
        carrier.AddComponent<BoosterData>().SetBooster(&cooldownBooster);
        world.DontDestroyOnLoad(&carrier);
        return carrier;
    }
    // A Voltagon form object made as a level makes one: a copy of a stored form (stats, form,
    // booster, upgrades), awake and started as the copy comes alive.
    engine::SceneObject& SpawnVoltagon() {
        auto& stored = MakeForm(Zorbel::Gameplay::AlienFormType::VOLTAGON,
                                {{"SPECIAL_ABILITY_COOLDOWN", 10.0f, 0.0f, 10.0f}});
        stored.AddComponent<ApplyBooster>();
        stored.AddComponent<ApplyUpgrades>().m_allUpgrades.Reset(all.get());
        engine::SceneObject* o = engine::Instantiate(stored);
        EXPECT_NE(o, nullptr);
        // The stored form was never activated and goes before the copy wakes, so only the copy
        // takes part in the test.
        engine::DestroyImmediate(&stored);
        o->SetActive(true);
        return *o;
    }
    // Reads the maximum, because that is where the sums of booster and upgrade appear without
    // being held at the minimum.
    float Cooldown(engine::SceneObject& o) { return StatOf(o, "SPECIAL_ABILITY_COOLDOWN").Max(); }

    AttackSpeedBoosterAsset cooldownBooster;
    std::vector<std::unique_ptr<UpgradeAsset>> upgrades;
    std::unique_ptr<AllUpgrades> all;
};

TEST_F(BoosterInLevelTest, BoosterAppliesBeforeTheUpgrade) {
    MakeCarrier();
    Globals::SaveData().SetUpgradeLevelForCharacter(Zorbel::Gameplay::AlienFormType::VOLTAGON,
                                                    UpgradeLevel::LEVEL_TWO);
    auto& o = SpawnVoltagon();
    EXPECT_FLOAT_EQ(Cooldown(o), 8.0f) << "the booster acts in Awake";
    // The upgrade waits for this step: 8 - 2 = 6. Had it acted first, the result would have been
    // 6.4.
    world.Step();
    EXPECT_FLOAT_EQ(Cooldown(o), 6.0f) << "10 x 0.8 - 2, not (10 - 2) x 0.8";
    EXPECT_FLOAT_EQ(StatOf(o, "SPECIAL_ABILITY_COOLDOWN").Value(), 6.0f);
}

TEST_F(BoosterInLevelTest, BoostObjectRaisesEveryFormAndEndsWithTheLevel) {
    auto& boost = world.CreateObject("boost");
    boost.SetTag(UPGRADE_LEVEL_BOOST_TAG);
    world.DontDestroyOnLoad(&boost);
    const int activeScene = engine::SceneManager::Get(world).GetActiveScene().Handle();
    // The boost object must start outside the active scene, or finding it there later would prove
    // nothing.
    ASSERT_NE(boost.SceneId(), activeScene);
    auto& save = Globals::SaveData();
    using F = Zorbel::Gameplay::AlienFormType;

    save.SetUpgradeLevelForCharacter(F::VOLTAGON, UpgradeLevel::LEVEL_TWO);
    auto& first = SpawnVoltagon();
    world.Step();
    EXPECT_FLOAT_EQ(Cooldown(first), 7.0f) << "played as level three";
    // Using the boost moves its object into the active scene, so it is unloaded together with the
    // level and does not reach the next one.
    EXPECT_EQ(boost.SceneId(), activeScene);

    save.SetUpgradeLevelForCharacter(F::VOLTAGON, UpgradeLevel::LEVEL_SIX);
    auto& second = SpawnVoltagon();
    world.Step();
    // Without the cap the form would ask for level seven, which has no upgrade in the table, and
    // the cooldown would stay at 10.
    EXPECT_FLOAT_EQ(Cooldown(second), 4.0f) << "level six stays six";
    EXPECT_EQ(boost.SceneId(), activeScene);
}

TEST_F(BoosterInLevelTest, UseIsMarkedAndTheCarrierCleanedUpOnlyWithACarrier) {
    auto& marker = world.CreateObject("marker");
    marker.AddComponent<MarkBoosterTypeUsed>();
    marker.AddComponent<CleanupBooster>();
    Globals::SaveData().SetUpgradeLevelForCharacter(Zorbel::Gameplay::AlienFormType::VOLTAGON,
                                                    UpgradeLevel::LEVEL_ONE);
    auto& unboosted = SpawnVoltagon();
    world.Step();
    EXPECT_FLOAT_EQ(Cooldown(unboosted), 10.0f) << "no carrier, and no upgrade for level one";
    EXPECT_FALSE(Globals::SaveData().GetHasUsedBooster(BoosterType::SPEED));

    auto& carrier = MakeCarrier();
    const int activeScene = engine::SceneManager::Get(world).GetActiveScene().Handle();
    // A new marker is made after the carrier, so its components meet the carrier from their start,
    // which the first marker did not.
    auto& later = world.CreateObject("later marker");
    later.AddComponent<MarkBoosterTypeUsed>();
    later.AddComponent<CleanupBooster>();
    world.Step();
    EXPECT_TRUE(Globals::SaveData().GetHasUsedBooster(BoosterType::SPEED));
    EXPECT_FALSE(Globals::SaveData().GetHasUsedBooster(BoosterType::DAMAGE));
    // Clean-up does not destroy the carrier at once. It moves it into the active scene, to go when
    // that scene is unloaded.
    EXPECT_EQ(carrier.SceneId(), activeScene);
}

TEST_F(UpgradesTest, IconCollectionPairsTypesInOrderUpToTheShorterList) {
    engine::Sprite damage;
    engine::Sprite defense;
    BoosterIconCollection icons;
    EXPECT_EQ(icons.m_boosterIcons.size(), 5u) << "one slot per booster type when made";
    // Icons are matched to booster types by position, so the second entry belongs to DEFENSE.
    // CURRENCY lies beyond the two entries, so its look-up fails and clears the out parameter.
    icons.m_boosterIcons = {engine::AssetRef<engine::Sprite>(&damage),
                            engine::AssetRef<engine::Sprite>(&defense)};
    engine::Sprite* icon = nullptr;
    ASSERT_TRUE(icons.TryGetIcon(BoosterType::DEFENSE, icon));
    EXPECT_EQ(icon, &defense);
    EXPECT_FALSE(icons.TryGetIcon(BoosterType::CURRENCY, icon));
    EXPECT_EQ(icon, nullptr);
}

}  // namespace
