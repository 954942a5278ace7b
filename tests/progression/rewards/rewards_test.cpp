/*
 * Checks how rewards and purchases change the global save data, and how the reward collection and
 * the shop item behave around them. Most tests drive one object directly through ApplyReward or
 * Purchase and read the outcome back from the save. The rating and shop item tests attach
 * components to objects in a test world, and the collection test loads assets from JSON text added
 * to that world's content. The save lives in global state, so it is reset before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "core/globals.h"
#include "core/register_core_types.h"
#include "core/save/save_data.h"
#include "engine/content/content.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "gameplay/level/level_results.h"
#include "gameplay/register_gameplay_types.h"
#include "progression/register_progression_types.h"
#include "progression/rewards/purchases.h"
#include "progression/rewards/rewards.h"

namespace {

using namespace Zorbel::Rewards;
using Zorbel::Gameplay::AlienFormType;
using Zorbel::SelfieMode::SelfieModeFilters;
using Zorbel::SelfieMode::SelfieModeHeads;
using Zorbel::Upgrades::BoosterType;
using Zorbel::Upgrades::UpgradeLevel;

class RewardsTest : public ::testing::Test {
  protected:
    // Runs once per test, so the registration calls repeat on the registry that Global() returns.
    // They must come before the collection test loads its assets, because that JSON names its
    // types by string.
    void SetUp() override {
        Globals::ResetForTests();
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        engine::RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        RegisterGameplayTypes(registry);
        RegisterProgressionTypes(registry);
    }
    void TearDown() override { Globals::ResetForTests(); }

    // Asks Globals each time instead of keeping a reference, so the reset inside the character
    // unlock loop cannot leave a stale one here.
    Zorbel::Save::SaveData& Save() { return Globals::SaveData(); }
    engine::Content& Files() { return engine::Content::Get(world); }

    // The loop ends because each unlock makes GetNextLockedHead move on to another head, until
    // none is locked and it returns false.
    void UnlockEveryHead() {
        SelfieModeHeads head{};
        while (Save().GetNextLockedHead(head)) Save().SetIsHeadUnlocked(head, true);
    }
    void UnlockEveryFilter() {
        SelfieModeFilters filter{};
        while (Save().GetNextLockedFilter(filter)) Save().SetIsFilterUnlocked(filter, true);
    }

    // As a member, the world is built before SetUp and destroyed after TearDown, so it outlives
    // the final reset of Globals.
    engine::testing::TestWorld world;
};

TEST_F(RewardsTest, HeadAndFilterRewardsUnlockTheNextOneAndPayTokensOnceAllAreUnlocked) {
    SelfieModeHeadReward headReward;
    headReward.m_numPrismexTokens = 7;
    SelfieModeFilterReward filterReward;
    filterReward.m_numPrismexTokens = 9;
    Save().SetNumPrismexTokens(10);

    // The next locked head is asked for before the reward is applied; afterwards the same question
    // would name a different head and the check would miss the one just unlocked.
    SelfieModeHeads head{};
    ASSERT_TRUE(Save().GetNextLockedHead(head));
    headReward.ApplyReward();
    EXPECT_TRUE(Save().GetIsHeadUnlocked(head));
    SelfieModeFilters filter{};
    ASSERT_TRUE(Save().GetNextLockedFilter(filter));
    filterReward.ApplyReward();
    EXPECT_TRUE(Save().GetIsFilterUnlocked(filter));
    EXPECT_EQ(Save().NumPrismexTokens(), 10) << "an unlock pays no tokens";

    // With nothing left to unlock, each reward pays its own token amount instead: 10 + 7 = 17 for
    // the head reward, then 17 + 9 = 26 for the filter reward.
    UnlockEveryHead();
    headReward.ApplyReward();
    EXPECT_EQ(Save().NumPrismexTokens(), 17);
    UnlockEveryFilter();
    filterReward.ApplyReward();
    EXPECT_EQ(Save().NumPrismexTokens(), 26);
}

TEST_F(RewardsTest, TokenAndBoosterRewardsSaturateInsteadOfWrapping) {
    Save().SetNumPrismexTokens(5);
    PrismexTokenReward tokens;
    tokens.m_numPrismexTokens = 3;
    tokens.ApplyReward();
    EXPECT_EQ(Save().NumPrismexTokens(), 8);
    // The balance is 8 here, so adding the largest int would overflow; the sum has to stop at that
    // largest value.
    tokens.m_numPrismexTokens = std::numeric_limits<int>::max();
    tokens.ApplyReward();
    EXPECT_EQ(Save().NumPrismexTokens(), std::numeric_limits<int>::max());

    BoosterReward boosters;
    boosters.m_boosterType = BoosterType::ENERGY;
    boosters.m_numBoosters = 2;
    // ENERGY is measured against the count at the start, so the check holds whatever a fresh save
    // contains.
    const int before = Save().GetNumPurchasedBoostersOfType(BoosterType::ENERGY);
    boosters.ApplyReward();
    EXPECT_EQ(Save().GetNumPurchasedBoostersOfType(BoosterType::ENERGY), before + 2);
    EXPECT_EQ(Save().GetNumPurchasedBoostersOfType(BoosterType::DAMAGE), 0);
    boosters.m_numBoosters = std::numeric_limits<int>::max();
    boosters.ApplyReward();
    EXPECT_EQ(Save().GetNumPurchasedBoostersOfType(BoosterType::ENERGY), std::numeric_limits<int>::max());
}

// The reward finds its rating through the tag, so each stage adds one more piece: no object, a
// rating without the tag, the tag without a rating, and finally both together.
TEST_F(RewardsTest, LevelRatingRewardAddsAStarOnlyThroughTheResultsObject) {
    LevelRatingReward reward;
    reward.ApplyReward();  // no "Results" object: nothing happens

    auto& other = world.CreateObject("not results");
    auto& ignored = other.AddComponent<Zorbel::Levels::IntermediateLevelRating>();
    reward.ApplyReward();
    EXPECT_EQ(ignored.Rating(), Zorbel::Levels::LevelRating::ZERO_STARS);

    auto& untagged = world.CreateObject("results without rating");
    untagged.SetTag(RESULTS_TAG);
    reward.ApplyReward();  // tagged but without the component: nothing happens
    // Removed at once, so that only one object carries the tag when the full results object is
    // made and the tag look-up has a single answer.
    world.DestroyImmediate(&untagged);

    auto& results = world.CreateObject("results");
    results.SetTag(RESULTS_TAG);
    auto& rating = results.AddComponent<Zorbel::Levels::IntermediateLevelRating>();
    // This is the fourth call but the first that finds a rating. Ending at one star shows that the
    // earlier calls were not stored up.
    reward.ApplyReward();
    EXPECT_EQ(rating.Rating(), Zorbel::Levels::LevelRating::ONE_STAR);
    EXPECT_EQ(ignored.Rating(), Zorbel::Levels::LevelRating::ZERO_STARS);
}

TEST_F(RewardsTest, CollectionFindsRewardsByGuidBuildingItsTableOnce) {
    Files().AddFile(
        "assets/Rewards/A.asset.json",
        R"({"type": "Zorbel.Rewards.PrismexTokenReward", "guid": "a", "fields": {"m_numPrismexTokens": 1}})");
    Files().AddFile("assets/Rewards/B.asset.json",
                    R"({"type": "Zorbel.Rewards.LevelRatingReward", "guid": "b", "fields": {}})");
    Files().AddFile(
        "assets/Rewards/A2.asset.json",
        R"({"type": "Zorbel.Rewards.PrismexTokenReward", "guid": "a", "fields": {"m_numPrismexTokens": 2}})");
    Files().AddFile("assets/Rewards/C.asset.json",
                    R"({"type": "Zorbel.Rewards.LevelRatingReward", "guid": "c", "fields": {}})");
    // A and A2 share the guid "a", and A comes first in the list. The null entry must be passed
    // over without ending the build, since B behind it still has to be found. C is left out of the
    // list on purpose for the later check.
    Files().AddFile(
        "assets/Rewards/All.asset.json",
        R"({"type": "Zorbel.Rewards.RewardCollection", "guid": "all", "fields": {"m_rewardAssets": [
                        {"asset": "Rewards/A"}, null, {"asset": "Rewards/B"}, {"asset": "Rewards/A2"}]}})");
    auto* collection = Files().LoadAsset<RewardCollection>("Rewards/All");
    ASSERT_NE(collection, nullptr);
    // The checks below compare pointers, so loading a path again has to give the same object that
    // the collection refers to.
    auto* first = Files().LoadAsset<RewardAsset>("Rewards/A");

    // Cleared after loading, so the count covers only the look-ups. The first look-up builds the
    // table, and the repeated guid gives the single warning.
    world.Logs().Clear();
    RewardAsset* found = nullptr;
    ASSERT_TRUE(collection->TryGetRewardAsset("a", found));
    EXPECT_EQ(found, first) << "the first of two with one guid";
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 1u);
    ASSERT_TRUE(collection->TryGetRewardAsset("b", found));
    EXPECT_EQ(found, Files().LoadAsset<RewardAsset>("Rewards/B"));
    // A miss also writes null to the out parameter: found still pointed at B before this call.
    EXPECT_FALSE(collection->TryGetRewardAsset("missing", found));
    EXPECT_EQ(found, nullptr);

    // The table is kept: an entry added after the first look-up is not seen, and no second warning.
    collection->m_rewardAssets.emplace_back(Files().LoadAsset<RewardAsset>("Rewards/C"));
    EXPECT_FALSE(collection->TryGetRewardAsset("c", found));
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 1u);

    auto made = RewardCollection::Make({first});
    ASSERT_TRUE(made->TryGetRewardAsset("a", found));
    EXPECT_EQ(found, first);
}

TEST_F(RewardsTest, PurchaseChargesTheCostOnlyWhenTheBalanceCoversIt) {
    Zorbel::Upgrades::DamageBoosterAsset booster;
    // The asset's class is for damage but its m_type is SPEED. The purchase is counted under
    // SPEED, so the field decides and not the class.
    booster.m_type = BoosterType::SPEED;
    BoosterPurchase purchase;
    purchase.m_cost = 40;
    purchase.m_boosterAsset.Reset(&booster);

    int changes = 0;
    [[maybe_unused]] auto subscription =
        Save().OnSaveDataModified().AddListener([&](auto&&...) { ++changes; });

    Save().SetNumPrismexTokens(39);
    // Setting the balance may raise the event too, so the counter is zeroed after it and covers
    // only the calls that follow.
    changes = 0;
    EXPECT_FALSE(purchase.CanAfford(Save()));
    EXPECT_FALSE(purchase.Purchase(Save()));
    EXPECT_EQ(Save().NumPrismexTokens(), 39);
    EXPECT_EQ(Save().GetNumPurchasedBoostersOfType(BoosterType::SPEED), 0);
    EXPECT_EQ(changes, 0) << "an unaffordable purchase raises no save change";

    // The boundary case: a balance equal to the cost is enough, and 40 - 40 leaves 0. One token
    // less was refused above.
    Save().SetNumPrismexTokens(40);
    EXPECT_TRUE(purchase.CanAfford(Save()));
    EXPECT_TRUE(purchase.Purchase(Save()));
    EXPECT_EQ(Save().NumPrismexTokens(), 0);
    EXPECT_EQ(Save().GetNumPurchasedBoostersOfType(BoosterType::SPEED), 1);
}

TEST_F(RewardsTest, UpgradePurchaseSetsTheLevelRatherThanAdding) {
    Zorbel::Upgrades::PyrantUpgrade upgrade;
    upgrade.m_type = AlienFormType::PYRANT;
    upgrade.m_level = UpgradeLevel::LEVEL_THREE;
    UpgradePurchase purchase;
    purchase.m_cost = 0;
    purchase.m_upgradeAsset.Reset(&upgrade);
    // The save starts above the purchased level. Ending at three shows that the purchase neither
    // adds levels nor keeps the higher of the two.
    Save().SetUpgradeLevelForCharacter(AlienFormType::PYRANT, UpgradeLevel::LEVEL_FIVE);

    EXPECT_TRUE(purchase.Purchase(Save()));
    EXPECT_EQ(Save().GetUpgradeLevelForCharacter(AlienFormType::PYRANT), UpgradeLevel::LEVEL_THREE);
}

TEST_F(RewardsTest, CharacterUnlockUnlocksTheFormAndItsTwoHeads) {
    using F = AlienFormType;
    using H = SelfieModeHeads;
    struct Case {
        F form;
        std::vector<H> heads;
    };
    // JARN brings no heads, and the second head of VOLTAGON is CLASSIC_MECHLUX, not one named
    // after the form. The other forms unlock their own head and its classic version.
    const Case cases[] = {
        {F::JARN, {}},
        {F::QUADFIST, {H::QUADFIST, H::CLASSIC_QUADFIST}},
        {F::PYRANT, {H::PYRANT, H::CLASSIC_PYRANT}},
        {F::REEKWING, {H::REEKWING, H::CLASSIC_REEKWING}},
        {F::BOULDRON, {H::BOULDRON, H::CLASSIC_BOULDRON}},
        {F::CRYSTAK, {H::CRYSTAK, H::CLASSIC_CRYSTAK}},
        {F::BRAINLET, {H::BRAINLET, H::CLASSIC_BRAINLET}},
        {F::HYDRAX, {H::HYDRAX, H::CLASSIC_HYDRAX}},
        {F::VOLTAGON, {H::VOLTAGON, H::CLASSIC_MECHLUX}},
        {F::THORNLASH, {H::THORNLASH, H::CLASSIC_THORNLASH}},
        {F::ZIPRA, {H::ZIPRA, H::CLASSIC_ZIPRA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.form));
        Globals::ResetForTests();
        // Heads are cleared by number, 0 to 19, so one that is already unlocked in a fresh save
        // cannot be mistaken for an effect of the purchase.
        for (int h = 0; h < 20; ++h) Save().SetIsHeadUnlocked(static_cast<H>(h), false);
        Save().SetIsCharacterUnlocked(c.form, false);
        // The cost keeps its default, so the purchase has to succeed with the balance of a fresh
        // save.
        CharacterUnlockPurchase purchase;
        purchase.m_type = c.form;
        ASSERT_TRUE(purchase.Purchase(Save()));
        EXPECT_TRUE(Save().GetIsCharacterUnlocked(c.form));
        // Every unlocked head is gathered, not just the expected pair, so an extra head fails the
        // test as a missing one does.
        std::vector<H> unlocked;
        for (int h = 0; h < 20; ++h)
            if (Save().GetIsHeadUnlocked(static_cast<H>(h))) unlocked.push_back(static_cast<H>(h));
        std::vector<H> expected = c.heads;
        // The unlocked heads were gathered in rising numeric order, while the table lists them by
        // form, so the expected list is sorted to match.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(unlocked, expected);
    }
}

TEST_F(RewardsTest, ChangingTheShopItemRaisesNewAndPrevious) {
    CharacterUnlockPurchase first;
    CharacterUnlockPurchase second;
    auto& item = world.CreateObject("item").AddComponent<PurchaseAssetInfo>();
    std::vector<std::pair<PurchaseAsset*, PurchaseAsset*>> raised;
    [[maybe_unused]] auto subscription = item.OnAssetChanged().AddListener(
        [&](PurchaseAsset* now, PurchaseAsset* before) { raised.emplace_back(now, before); });

    item.SetAsset(&first);
    item.SetAsset(&second);
    // Setting the same asset again still raises the event, with new and previous equal, so a
    // listener cannot assume that the two differ.
    item.SetAsset(&second);
    using P = std::pair<PurchaseAsset*, PurchaseAsset*>;
    EXPECT_EQ(raised, (std::vector<P>{{&first, nullptr}, {&second, &first}, {&second, &second}}));
    EXPECT_EQ(item.Asset(), &second);
}

}  // namespace
