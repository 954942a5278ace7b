/*
 * Checks the ways a condition is made and found: from a mission goal through the factory, from an
 * asset file through Make, and by guid in a collection. The asset tests add JSON text to the
 * world's content, load it by path and then make conditions from the loaded asset. An asset is a
 * lasting description that can be used repeatedly, while the condition it makes is a new object
 * owned by the caller. The type registry must be filled before an asset is loaded, because files
 * name their class as text; SetUp does this.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/xml/goal.h"
#include "engine/content/content.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "gameplay/register_gameplay_types.h"
#include "gameplay/triggers/base_trigger_factory.h"
#include "gameplay/triggers/enemy_triggers.h"
#include "gameplay/triggers/logic_triggers.h"
#include "gameplay/triggers/progress_triggers.h"
#include "gameplay/triggers/trigger_assets.h"
#include "gameplay/triggers/trigger_collection.h"

namespace {

using namespace Zorbel::Triggers;
using Zorbel::Gameplay::AlienFormType;
using Zorbel::Gameplay::EntityType;
using Zorbel::XML::Goal;
using Zorbel::XML::GoalType;

// Needs no trackers or player, since these tests build conditions but never subscribe them.
class TriggerSourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterGameplayTypes(engine::TypeRegistry::Global());
    }
    void TearDown() override { Globals::ResetForTests(); }

    // Paths differ between adding and loading: a file added as assets/Triggers/Kill.asset.json is
    // loaded as Triggers/Kill.
    engine::Content& Files() { return engine::Content::Get(world); }

    engine::testing::TestWorld world;
};

TEST_F(TriggerSourcesTest, FactoryBuildsTheConditionOfEveryGoalType) {
    struct Case {
        // Kept as a plain integer so the table can also hold values such as 1000 and -1, which are
        // cast to the enum below.
        int goalType;
        TriggerType type;
        int target;  // the count the goal's kind uses: tokens 11, enemies 7, combo 13
        // Empty when the condition has no such setting; the matching check is then skipped.
        std::optional<AlienFormType> alien;
        std::optional<EntityType> kinds;
    };
    using A = AlienFormType;
    using E = EntityType;
    using T = TriggerType;
    // Goal types 33, 1000 and -1 yield the same condition as goal type 1, so a value without a
    // case of its own still gives a working condition and not null.
    const Case cases[] = {
        {0, T::PRISMEX_TOKEN, 11, {}, {}},
        {1, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::DAMAGE_BOOST_BOT},
        {2, T::ENEMIES_DEFEATED_AS_ALIEN, 7, A::JARN, {}},
        {3, T::ENEMIES_DEFEATED_AS_ALIEN, 7, A::BOULDRON, {}},
        {4, T::ENEMIES_DEFEATED_AS_ALIEN, 7, A::CRYSTAK, {}},
        {5, T::ENEMIES_DEFEATED_AS_ALIEN, 7, A::QUADFIST, {}},
        {6, T::ENEMIES_DEFEATED_AS_ALIEN, 7, A::BRAINLET, {}},
        {7, T::ENEMIES_DEFEATED_AS_ALIEN, 7, A::PYRANT, {}},
        {8, T::ENEMIES_DEFEATED_AS_ALIEN, 7, A::HYDRAX, {}},
        {9, T::ENEMIES_DEFEATED_AS_ALIEN, 7, A::VOLTAGON, {}},
        {10, T::ENEMIES_DEFEATED_AS_ALIEN, 7, A::REEKWING, {}},
        {11, T::ENEMIES_DEFEATED_AS_ALIEN, 7, A::THORNLASH, {}},
        {12, T::ENEMIES_DEFEATED_AS_ALIEN, 7, A::ZIPRA, {}},
        {13, T::ENEMIES_DEFEATED, 7, {}, {}},
        {14, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::HEAVY_RANGED_BOT},
        {15, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::MELEE_BEE},
        {16, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::MELEE_CLOWN},
        {17, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::MELEE_ENEMIES},
        {18, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::HIVE_QUEEN},
        {19, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::RANGED_BEE},
        {20, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::RANGED_BOT},
        {21, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::RANGED_CLOWN},
        {22, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::RANGED_ENEMIES},
        {23, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::SHIELDER_BEE},
        {24, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::SHIELDER_CLOWN},
        {25, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::SHIELDER_ENEMIES},
        {26, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::SUMMON_BOT},
        {27, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::SWARM_MELEE_BEE},
        {28, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::SWARM_MELEE_CLOWN},
        {29, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::SWARM_MELEE_ENEMIES},
        {30, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::KRAVOTH},
        {31, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::GRINMAW},
        {32, T::COMBO, 13, {}, {}},
        {33, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::DAMAGE_BOOST_BOT},
        {1000, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::DAMAGE_BOOST_BOT},
        {-1, T::SPECIFIC_ENEMIES_DEFEATED, 7, {}, E::DAMAGE_BOOST_BOT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goalType);
        Goal goal;
        goal.GoalType = static_cast<GoalType>(c.goalType);
        // All three counts are set for every case and differ from each other, so a factory that
        // read the wrong one would show up in the goal text: 0 / 7 in place of 0 / 13, for
        // example.
        goal.NumPrismexTokensToCollect = 11;
        goal.NumEnemiesToDefeat = 7;
        goal.ComboMultiplierToReach = 13;
        std::unique_ptr<BaseTrigger> trigger = BaseTriggerFactory::MakeFromXml(&goal);
        // Ends the test on null, because the following lines dereference the condition.
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->Type(), c.type);
        EXPECT_EQ(trigger->GetGoalAsString(), "0 / " + std::to_string(c.target));
        EXPECT_EQ(trigger->GetProgressAsString(), "0 / " + std::to_string(c.target)) << "zero progress";
        if (c.alien) {
            EXPECT_EQ(static_cast<EnemiesDefeatedAsAlienTrigger&>(*trigger).Alien(), *c.alien);
        }
        if (c.kinds) {
            EXPECT_EQ(static_cast<SpecificEnemiesDefeatedTrigger&>(*trigger).EnemyTypes(), *c.kinds);
        }
    }
}

TEST_F(TriggerSourcesTest, FactoryTreatsAbsentCountsAsZeroAndANullGoalAsNoCondition) {
    // A null goal gives a null condition, so callers have to check the result before using it.
    EXPECT_EQ(BaseTriggerFactory::MakeFromXml(nullptr), nullptr);
    // These five types cover all three counts of a goal as well as the variants with an alien form
    // and with an enemy kind.
    for (GoalType type :
         {GoalType::COLLECT_PRISMEX_TOKENS, GoalType::DEFEAT_NUM_ENEMIES, GoalType::REACH_NUM_COMBO,
          GoalType::DEFEAT_NUM_ENEMIES_AS_PYRANT, GoalType::DEFEAT_NUM_GRINMAW}) {
        // No count is set, so each target becomes 0. Zero progress already meets that, which makes
        // such a condition satisfied as soon as it is built.
        Goal goal;
        goal.GoalType = type;
        auto trigger = BaseTriggerFactory::MakeFromXml(&goal);
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->GetGoalAsString(), "0 / 0");
        EXPECT_TRUE(trigger->IsSatisfied()) << "a target of 0 holds at once";
    }
}

TEST_F(TriggerSourcesTest, AssetFilesMakeFreshConditions) {
    auto& files = Files();
    files.AddFile("assets/Icons/Goal.asset.json",
                  R"({"type": "engine.Sprite", "guid": "icon", "fields": {}})");
    // The enemy kinds are stored as a number holding a bit mask: 1088 is 1024 + 64, and it must
    // load as RANGED_ENEMIES.
    files.AddFile("assets/Triggers/Kill.asset.json",
                  R"({"type": "Zorbel.Triggers.SpecificEnemiesDefeatedAsset", "guid": "kill-guid", "fields": {
                      "m_goalIcon": {"asset": "Icons/Goal"}, "m_numEnemiesToDefeat": 4, "m_enemyTypes": 1088}})");
    files.AddFile("assets/Triggers/Alien.asset.json",
                  R"({"type": "Zorbel.Triggers.EnemiesDefeatedAsAlienAsset", "guid": "alien-guid", "fields": {
                      "m_numEnemiesToDefeat": 6, "m_alien": 2}})");
    files.AddFile(
        "assets/Triggers/Timed.asset.json",
        R"({"type": "Zorbel.Triggers.TimedAsset", "guid": "timed-guid", "fields": {"m_duration": 90}})");
    // The third entry is null on purpose: Make must skip it with a warning and still build the
    // other two children.
    files.AddFile("assets/Triggers/Both.asset.json",
                  R"({"type": "Zorbel.Triggers.AndAsset", "guid": "both-guid", "fields": {"m_triggers": [
                      {"asset": "Triggers/Kill"}, {"asset": "Triggers/Timed"}, null]}})");
    // Refers to another combinator, so one Make call has to build a tree two levels deep.
    files.AddFile("assets/Triggers/Either.asset.json",
                  R"({"type": "Zorbel.Triggers.OrAsset", "guid": "either-guid", "fields": {"m_triggers": [
                      {"asset": "Triggers/Alien"}, {"asset": "Triggers/Both"}]}})");

    auto* kill = files.LoadAsset<SpecificEnemiesDefeatedAsset>("Triggers/Kill");
    ASSERT_NE(kill, nullptr);
    EXPECT_EQ(kill->Guid(), "kill-guid");
    ASSERT_NE(kill->GoalIcon(), nullptr);
    // Comparing pointers shows that the reference inside the asset and a direct load by path lead
    // to the same sprite object.
    EXPECT_EQ(kill->GoalIcon(), files.LoadAsset<engine::Sprite>("Icons/Goal"));

    auto made = kill->Make();
    ASSERT_NE(made, nullptr);
    // Stops the test on a wrong type, because the static_cast below does no check of its own.
    ASSERT_EQ(made->Type(), TriggerType::SPECIFIC_ENEMIES_DEFEATED);
    EXPECT_EQ(static_cast<SpecificEnemiesDefeatedTrigger&>(*made).EnemyTypes(), EntityType::RANGED_ENEMIES);
    EXPECT_EQ(made->GetGoalAsString(), "0 / 4");
    // The first condition is still alive here, so the second cannot reuse its address and the
    // pointers differ only if Make built a new object.
    EXPECT_NE(kill->Make(), made) << "a new condition each time";

    auto* either = files.LoadAsset<OrAsset>("Triggers/Either");
    ASSERT_NE(either, nullptr);
    // Clears earlier messages, so the warning count below covers only what Make logs.
    world.Logs().Clear();
    auto tree = either->Make();
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->Type(), TriggerType::OR);
    // Nested texts are joined without brackets: 0 / 6 comes from the alien asset, 0 / 4 from the
    // kill asset, and a duration of 90 seconds reads 01:30.
    EXPECT_EQ(tree->GetGoalAsString(), "0 / 6 || 0 / 4 && 01:30");
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 1u) << "the empty entry of the AND asset";
    const auto& children = static_cast<OrTrigger&>(*tree).m_triggers;
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(static_cast<EnemiesDefeatedAsAlienTrigger&>(*children[0]).Alien(), AlienFormType::PYRANT);
    // Two children, not three: the null entry is left out and not kept as an empty slot.
    EXPECT_EQ(static_cast<AndTrigger&>(*children[1]).m_triggers.size(), 2u);
}

TEST_F(TriggerSourcesTest, EachAssetKindMakesItsConditionKind) {
    // The names are the class names as they appear in asset files. They follow no single pattern,
    // as ComboTriggerAsset shows, so each is spelled out in full.
    const std::pair<std::string, TriggerType> cases[] = {
        {"FalseAsset", TriggerType::FALSE},
        {"TrueAsset", TriggerType::TRUE},
        {"AndAsset", TriggerType::AND},
        {"OrAsset", TriggerType::OR},
        {"ComboTriggerAsset", TriggerType::COMBO},
        {"EnemiesDefeatedAsset", TriggerType::ENEMIES_DEFEATED},
        {"SpecificEnemiesDefeatedAsset", TriggerType::SPECIFIC_ENEMIES_DEFEATED},
        {"EnemiesDefeatedAsAlienAsset", TriggerType::ENEMIES_DEFEATED_AS_ALIEN},
        {"TimedAsset", TriggerType::TIMED},
        {"TimeAttackAsset", TriggerType::TIME_ATTACK},
        {"PrismexTokenAsset", TriggerType::PRISMEX_TOKEN},
        {"DefeatEnemiesInWaveAsset", TriggerType::DEFEAT_ENEMIES_IN_WAVE},
    };
    for (const auto& [kind, type] : cases) {
        SCOPED_TRACE(kind);
        // The pieces join into one JSON text; for TrueAsset the type is Zorbel.Triggers.TrueAsset
        // and the guid is TrueAsset. With no fields given, Make has to work from the default
        // values, including combinators without children.
        Files().AddFile(
            "assets/Kinds/" + kind + ".asset.json",
            R"({"type": "Zorbel.Triggers.)" + kind + R"(", "guid": ")" + kind + R"(", "fields": {}})");
        // Loaded through the base class, so the type named in the file decides which Make runs.
        auto* asset = Files().LoadAsset<BaseTriggerAsset>("Kinds/" + kind);
        ASSERT_NE(asset, nullptr);
        auto trigger = asset->Make();
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->Type(), type);
    }
}

TEST_F(TriggerSourcesTest, CollectionFindsAssetsByTheirGuid) {
    Files().AddFile("assets/Triggers/A.asset.json",
                    R"({"type": "Zorbel.Triggers.TrueAsset", "guid": "a", "fields": {}})");
    Files().AddFile("assets/Triggers/B.asset.json",
                    R"({"type": "Zorbel.Triggers.FalseAsset", "guid": "b", "fields": {}})");
    // Shares the guid of the first file but is of another type, so the lookup by guid meets a
    // duplicate.
    Files().AddFile("assets/Triggers/A2.asset.json",
                    R"({"type": "Zorbel.Triggers.FalseAsset", "guid": "a", "fields": {}})");
    Files().AddFile("assets/Triggers/All.asset.json",
                    R"({"type": "Zorbel.Triggers.TriggerCollection", "guid": "all", "fields": {"m_triggers": [
                        {"asset": "Triggers/A"}, null, {"asset": "Triggers/B"}, {"asset": "Triggers/A2"}]}})");
    auto* collection = Files().LoadAsset<TriggerCollection>("Triggers/All");
    ASSERT_NE(collection, nullptr);

    // Drops anything logged while loading, so the single warning expected below comes from the two
    // lookups.
    world.Logs().Clear();
    BaseTriggerAsset* found = nullptr;
    // The match lies behind a null entry, so the search must step over it and go on.
    ASSERT_TRUE(collection->TryGetBaseTriggerAsset("b", found));
    EXPECT_EQ(found, Files().LoadAsset<BaseTriggerAsset>("Triggers/B"));
    ASSERT_TRUE(collection->TryGetBaseTriggerAsset("a", found));
    EXPECT_EQ(found, Files().LoadAsset<BaseTriggerAsset>("Triggers/A")) << "the first of two with one guid";
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 1u);
    // The variable still holds the asset from the previous lookup; a failed search must set it to
    // null and not leave the old result there.
    EXPECT_FALSE(collection->TryGetBaseTriggerAsset("missing", found));
    EXPECT_EQ(found, nullptr);

    auto* b = Files().LoadAsset<BaseTriggerAsset>("Triggers/B");
    // Builds a collection in code, without a file. It refers to the given asset and does not copy
    // it, as the pointer comparison shows.
    auto made = TriggerCollection::Make({b});
    ASSERT_TRUE(made->TryGetBaseTriggerAsset("b", found));
    EXPECT_EQ(found, b);
    // An empty collection is valid, and a lookup in it simply fails.
    auto empty = TriggerCollection::Make({});
    EXPECT_FALSE(empty->TryGetBaseTriggerAsset("b", found));
}

}  // namespace
