/*
 * Checks the upgrade shop: tiles that show and sell a character's next upgrade, the panel that
 * confirms a purchase, and the pager that shows one store page at a time. Tiles and panel share
 * the save data: balance and upgrade level are written there, and the tile's widgets follow each
 * change without a further step. A click on an ordinary tile puts a copy of it in the panel, and
 * tokens are spent only on confirming; a tile with the affordability gate buys on the click
 * itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/method.h"
#include "progression/rewards/purchases.h"
#include "progression/upgrades/upgrades.h"
#include "tests/ui/widgets/screen_test.h"
#include "ui/upgrade_shop/purchase_confirmation.h"
#include "ui/upgrade_shop/store_pager.h"
#include "ui/upgrade_shop/upgrade_tiles.h"

namespace {

using namespace Zorbel::UI::UpgradeShop;
using Zorbel::Gameplay::AlienFormType;
using Zorbel::Rewards::BoosterPurchase;
using Zorbel::Upgrades::UpgradeLevel;

// One alien's tile: its buy button on the root, with the cost and level labels below it.
struct Tile {
    engine::SceneObject* object = nullptr;
    engine::Button* button = nullptr;
    engine::Text* cost = nullptr;
    engine::Text* level = nullptr;
    PurchaseAssetInfo* info = nullptr;
};

class UpgradeShopTest : public ui_screen_test::ScreenTest {
  protected:
    // An upgrade purchase of Crystak to `level` for `cost` tokens.
    UpgradePurchase* MakeUpgrade(int level, int cost) {
        // Both asset paths are built from the level alone, so a test should make only one upgrade
        // per level.
        const std::string name = "Crystak" + std::to_string(level);
        auto upgrade = std::make_unique<Zorbel::Upgrades::CrystakUpgrade>();
        upgrade->m_type = AlienFormType::CRYSTAK;
        upgrade->m_level = static_cast<UpgradeLevel>(level);
        auto& asset = Files().AddAsset("Upgrades/" + name, std::move(upgrade));
        auto purchase = std::make_unique<UpgradePurchase>();
        purchase->m_cost = cost;
        // The purchase refers to the upgrade asset, which is therefore registered first; the asset
        // store owns both and callers hold borrowed pointers.
        purchase->m_upgradeAsset.Reset(static_cast<Zorbel::Upgrades::UpgradeAsset*>(&asset));
        return static_cast<UpgradePurchase*>(&Files().AddAsset("Purchases/" + name, std::move(purchase)));
    }

    // Purchases of levels 1, 2, ... with the given costs.
    std::vector<UpgradePurchase*> MakeUpgrades(const std::vector<int>& costs) {
        std::vector<UpgradePurchase*> out;
        // Entry i sells level i + 1, so the saved level is also the index of the next purchase: at
        // saved level 0, `upgrades[0]` sells level 1.
        for (std::size_t i = 0; i < costs.size(); ++i)
            out.push_back(MakeUpgrade(static_cast<int>(i) + 1, costs[i]));
        return out;
    }

    // Upgradeable: the button opens the confirmation and follows the top-level rule. Affordable: the
    // button buys at once and follows the affordability rule.
    enum class Gate { Upgradeable, Affordable };

    // A Crystak tile at `centre`.
    Tile MakeTile(engine::Vector2 centre, const std::vector<UpgradePurchase*>& upgrades,
                  Gate gate = Gate::Upgradeable) {
        Tile tile;
        tile.object = &MakeElement("Tile", centre, nullptr, false);
        tile.object->AddComponent<engine::Image>();
        tile.button = &tile.object->AddComponent<engine::Button>();
        tile.info = &tile.object->AddComponent<PurchaseAssetInfo>();
        tile.object->AddComponent<Zorbel::Gameplay::AlienFormInfo>().m_type = AlienFormType::CRYSTAK;
        auto& manage = tile.object->AddComponent<ManageUpgradesForCharacter>();
        for (UpgradePurchase* upgrade : upgrades) manage.m_allUpgrades.emplace_back(upgrade);
        // The labels are children of the tile, so a copy of the tile carries them along and a test
        // can find "Cost" below the copy by name.
        tile.cost = &MakeText("Cost", {100, -40}, "cost", tile.object);
        tile.level = &MakeText("Level", {100, -80}, "level", tile.object);
        tile.object->AddComponent<SetTextWithCost>().m_textMesh.Reset(tile.cost);
        tile.object->AddComponent<SetTextWithLevel>().m_textMesh.Reset(tile.level);
        if (gate == Gate::Affordable) {
            tile.object->AddComponent<SetInteractableIfAffordable>();
            tile.object->AddComponent<PurchaseOnClick>();
        } else {
            tile.object->AddComponent<SetInteractableIfUpgradeable>();
            // The call is bound to the panel and passes this tile as its argument. `confirmation`
            // is read here, so MakePanel has to run before MakeTile.
            tile.button->onClick.AddPersistentCall(confirmation, "Purchase",
                                                   engine::MethodArg::ObjectRef(tile.object));
        }
        tile.object->SetActive(true);
        return tile;
    }

    // The confirmation panel, below the tiles, and the balance label.
    void MakePanel() {
        engine::SceneObject& panel = MakeElement("Panel", {540, 700}, nullptr, false, {1080, 800});
        confirmation = &panel.AddComponent<PurchaseConfirmation>();
        upgradeParent = &MakeElement("UpgradeParent", {540, 600}, &panel);
        cancel = &MakeButton("Cancel", {300, 150}, &panel);
        confirm = &MakeButton("Confirm", {800, 150}, &panel);
        confirmation->m_upgradeParent.Reset(upgradeParent);
        confirmation->m_cancelButton.Reset(cancel);
        confirmation->m_confirmButton.Reset(confirm);
        panel.SetActive(true);
        balance = &MakeText("Balance", {540, 1800}, "balance");
        balance->GetSceneObject().AddComponent<SetNumPrismexTokens>();
    }

    void SetUpShop(int tokens, const std::vector<int>& costs, int savedLevel = 0) {
        // The save is filled in before the widgets start, so the first step already applies their
        // rules to the intended balance and level.
        Save().SetNumPrismexTokens(tokens);
        Save().SetUpgradeLevelForCharacter(AlienFormType::CRYSTAK, static_cast<UpgradeLevel>(savedLevel));
        upgrades = MakeUpgrades(costs);
        MakePanel();
        tile = MakeTile({540, 1500}, upgrades);
        world.Step();  // Start: every widget subscribes and applies its rule
    }

    // A removed copy is expected to be gone only after a step, whereas `Clone()` turns null at
    // once; tests that expect zero step the world first.
    std::size_t CopiesShown() const { return upgradeParent->GetTransform().Children().size(); }
    UpgradeLevel SavedLevel() { return Save().GetUpgradeLevelForCharacter(AlienFormType::CRYSTAK); }

    PurchaseConfirmation* confirmation = nullptr;
    engine::SceneObject* upgradeParent = nullptr;
    engine::Button* cancel = nullptr;
    engine::Button* confirm = nullptr;
    engine::Text* balance = nullptr;
    std::vector<UpgradePurchase*> upgrades;
    Tile tile;
};

TEST_F(UpgradeShopTest, TileShowsTheUpgradeOfTheSavedLevel) {
    SetUpShop(100, {50, 80});
    EXPECT_EQ(tile.info->Asset(), upgrades[0]);
    EXPECT_EQ(tile.cost->text, "50");
    EXPECT_EQ(tile.level->text, "1");
    EXPECT_EQ(balance->text, "100");
    EXPECT_TRUE(tile.button->interactable);
}

TEST_F(UpgradeShopTest, CancelRemovesTheCopyAndBuysNothing) {
    SetUpShop(100, {50, 80});
    ASSERT_TRUE(ui.Click(*tile.button)) << ui.LastFailure();
    engine::SceneObject* copy = confirmation->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(CopiesShown(), 1u);
    EXPECT_EQ(&copy->GetTransform().Parent()->GetSceneObject(), upgradeParent);
    EXPECT_EQ(copy->GetTransform().Position(), upgradeParent->GetTransform().Position());
    world.Step();  // the copy's widgets start
    engine::Transform* copyCost = copy->GetTransform().Find("Cost");
    ASSERT_NE(copyCost, nullptr);
    EXPECT_EQ(copyCost->GetSceneObject().GetComponent<engine::Text>()->text, "50")
        << "the copy shows the chosen upgrade";

    auto* copyButton = copy->GetComponent<engine::Button>();
    ASSERT_NE(copyButton, nullptr);
    // The component as a whole is disabled on the copy, a different switch from the `interactable`
    // flag that the tile's rules set.
    EXPECT_FALSE(copyButton->Enabled());
    ui.Click(*copyButton);  // the copy only shows: its click opens nothing
    EXPECT_EQ(confirmation->Clone(), copy);
    EXPECT_EQ(CopiesShown(), 1u);

    ASSERT_TRUE(ui.Click(*cancel)) << ui.LastFailure();
    EXPECT_EQ(confirmation->Clone(), nullptr);
    world.Step();
    EXPECT_EQ(CopiesShown(), 0u);
    // The button itself can still be clicked, so the unchanged balance shows that cancelling
    // dropped the pending purchase.
    ASSERT_TRUE(ui.Click(*confirm)) << ui.LastFailure();  // no longer listened to
    EXPECT_EQ(Save().NumPrismexTokens(), 100);
    EXPECT_EQ(SavedLevel(), UpgradeLevel::LEVEL_ZERO);
}

TEST_F(UpgradeShopTest, ConfirmBuysOnceAndTheTileMovesToTheNextUpgrade) {
    SetUpShop(100, {50, 80});
    ASSERT_TRUE(ui.Click(*tile.button)) << ui.LastFailure();
    ASSERT_TRUE(ui.Click(*confirm)) << ui.LastFailure();

    // No step lies between the click and these checks: the purchase, the saved level and the
    // labels all change within the click. 100 - 50 leaves 50, and the tile moves on to the entry
    // costing 80.
    EXPECT_EQ(Save().NumPrismexTokens(), 50);
    EXPECT_EQ(SavedLevel(), UpgradeLevel::LEVEL_ONE);
    EXPECT_EQ(tile.info->Asset(), upgrades[1]);
    EXPECT_EQ(tile.cost->text, "80");
    EXPECT_EQ(tile.level->text, "2");
    EXPECT_EQ(balance->text, "50");
    EXPECT_FALSE(tile.button->interactable) << "50 tokens do not cover 80";
    EXPECT_EQ(confirmation->Clone(), nullptr);
    world.Step();
    EXPECT_EQ(CopiesShown(), 0u);

    ASSERT_TRUE(ui.Click(*confirm)) << ui.LastFailure();
    EXPECT_EQ(Save().NumPrismexTokens(), 50) << "a confirm after the purchase buys nothing";
}

TEST_F(UpgradeShopTest, TwoOpeningsAndOneConfirmMakeOnePurchase) {
    // The balance covers both upgrades, so a doubled purchase would go through and show: 1000 - 50
    // - 80 is 870 instead of 950.
    SetUpShop(1000, {50, 80});
    ASSERT_TRUE(ui.Click(*tile.button)) << ui.LastFailure();
    ASSERT_TRUE(ui.Click(*tile.button)) << ui.LastFailure();  // the tile stays reachable
    world.Step();
    EXPECT_EQ(CopiesShown(), 1u) << "the first copy went with the second opening";

    ASSERT_TRUE(ui.Click(*confirm)) << ui.LastFailure();
    EXPECT_EQ(Save().NumPrismexTokens(), 950);
    EXPECT_EQ(SavedLevel(), UpgradeLevel::LEVEL_ONE);
    world.Step();
    EXPECT_EQ(CopiesShown(), 0u);
}

TEST_F(UpgradeShopTest, BuyButtonFollowsTheBalanceAndTheTopLevel) {
    struct Case {
        const char* name;
        int tokens;
        int savedLevel;
        // Index into `upgrades`, not a level; the label shows one more than it.
        std::size_t shownEntry;
        bool interactable;
    };
    // The entry shown is the saved level, held at the last entry: 4 shows entry 4 and can be
    // bought, while 5 and 6 also show entry 4 but turn the button off, though 1000 tokens would
    // pay for it.
    const Case cases[] = {
        {"one token short", 49, 0, 0, false},
        {"balance equal to the cost", 50, 0, 0, true},
        {"last level below the top", 1000, 4, 4, true},
        {"top level", 1000, 5, 4, false},
        {"edited save above the top", 1000, 6, 4, false},
    };
    // One tile serves all cases; only the save changes between them, which also tests that the
    // widgets follow the save without a step.
    SetUpShop(0, {50, 80, 110, 140, 170});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Save().SetNumPrismexTokens(c.tokens);
        Save().SetUpgradeLevelForCharacter(AlienFormType::CRYSTAK, static_cast<UpgradeLevel>(c.savedLevel));
        EXPECT_EQ(tile.info->Asset(), upgrades[c.shownEntry]);
        EXPECT_EQ(tile.level->text, std::to_string(c.shownEntry + 1));
        EXPECT_EQ(tile.button->interactable, c.interactable);
    }
}

TEST_F(UpgradeShopTest, BuyingWithTheBalanceEqualToTheCostLeavesNothing) {
    // The rule is cost at most balance, so 50 against 50 is enough and the balance ends at exactly
    // 0.
    SetUpShop(50, {50, 80});
    ASSERT_TRUE(tile.button->interactable);
    ASSERT_TRUE(ui.Click(*tile.button)) << ui.LastFailure();
    ASSERT_TRUE(ui.Click(*confirm)) << ui.LastFailure();
    EXPECT_EQ(Save().NumPrismexTokens(), 0);
    EXPECT_EQ(SavedLevel(), UpgradeLevel::LEVEL_ONE);
}

TEST_F(UpgradeShopTest, TileWithoutUpgradesIsNotInteractableAndBuysNothing) {
    // With no entries there is no purchase to show, so the labels keep their authored text and the
    // button is off.
    SetUpShop(100, {});
    EXPECT_EQ(tile.info->Asset(), nullptr);
    EXPECT_FALSE(tile.button->interactable);
    EXPECT_EQ(tile.cost->text, "cost");
    EXPECT_EQ(tile.level->text, "level");

    // The button is not interactable, so the panel is opened by a direct call. A tile without a
    // purchase still gets a copy, and confirming it changes nothing.
    confirmation->Purchase(tile.object);
    ASSERT_NE(confirmation->Clone(), nullptr);
    ASSERT_TRUE(ui.Click(*confirm)) << ui.LastFailure();
    EXPECT_EQ(Save().NumPrismexTokens(), 100);
    EXPECT_EQ(SavedLevel(), UpgradeLevel::LEVEL_ZERO);
}

TEST_F(UpgradeShopTest, OpeningForAnObjectThatIsNoTileClosesTheLastOpening) {
    SetUpShop(100, {50, 80});
    ASSERT_TRUE(ui.Click(*tile.button)) << ui.LastFailure();
    ASSERT_NE(confirmation->Clone(), nullptr);
    // The balance label is given no PurchaseAssetInfo. Neither it nor a null object opens
    // anything, and the earlier opening from the tile must not survive to be confirmed.
    confirmation->Purchase(balance->GetSceneObjectPtr());
    confirmation->Purchase(nullptr);
    EXPECT_EQ(confirmation->Clone(), nullptr);
    world.Step();
    EXPECT_EQ(CopiesShown(), 0u);
    ASSERT_TRUE(ui.Click(*confirm)) << ui.LastFailure();
    EXPECT_EQ(Save().NumPrismexTokens(), 100);
}

TEST_F(UpgradeShopTest, DirectPurchaseBuysAtOnceAndTheAffordabilityRuleFollows) {
    // Set up by hand because SetUpShop builds a tile with the other gate. 130 pays for 50 and then
    // 80, leaving 0 against a third cost of 90.
    Save().SetNumPrismexTokens(130);
    upgrades = MakeUpgrades({50, 80, 90});
    MakePanel();
    tile = MakeTile({540, 1500}, upgrades, Gate::Affordable);
    world.Step();
    ASSERT_TRUE(tile.button->interactable);

    ASSERT_TRUE(ui.Click(*tile.button)) << ui.LastFailure();
    EXPECT_EQ(confirmation->Clone(), nullptr) << "no confirmation on this tile";
    EXPECT_EQ(Save().NumPrismexTokens(), 80);
    EXPECT_EQ(SavedLevel(), UpgradeLevel::LEVEL_ONE);
    EXPECT_TRUE(tile.button->interactable) << "80 tokens cover the next upgrade's 80";

    ASSERT_TRUE(ui.Click(*tile.button)) << ui.LastFailure();
    EXPECT_EQ(Save().NumPrismexTokens(), 0);
    EXPECT_EQ(SavedLevel(), UpgradeLevel::LEVEL_TWO);
    EXPECT_EQ(tile.cost->text, "90");
    EXPECT_FALSE(tile.button->interactable);
}

TEST_F(UpgradeShopTest, PurchaseThatIsNoUpgradeShowsItsCostAndLeavesTheLevelText) {
    // The tile starts empty and switched off, and setting the booster updates it at once: 30 is
    // within the balance of 100, while the level label has no upgrade to take a level from.
    SetUpShop(100, {});
    auto booster = std::make_unique<BoosterPurchase>();
    booster->m_cost = 30;
    auto& purchase = Files().AddAsset("Purchases/Booster", std::move(booster));
    tile.info->SetAsset(static_cast<BoosterPurchase*>(&purchase));
    EXPECT_EQ(tile.cost->text, "30");
    EXPECT_EQ(tile.level->text, "level");
    EXPECT_TRUE(tile.button->interactable) << "the top-level rule follows the tile's purchase";
}

class StorePagerTest : public ui_screen_test::ScreenTest {
  protected:
    StorePager& MakePager(int pages) {
        engine::SceneObject& object = world.CreateObject("Pager", nullptr, false);
        pager = &object.AddComponent<StorePager>();
        left = &MakeButton("Left", {100, 100});
        right = &MakeButton("Right", {980, 100});
        pager->m_pageLeft.Reset(left);
        pager->m_pageRight.Reset(right);
        for (int i = 0; i < pages; ++i) {
            engine::SceneObject& page = MakeElement("Page" + std::to_string(i), {540, 900});
            page.SetActive(i == 0);  // the first page is shown as authored
            pager->m_pages.emplace_back(&page);
            // `this->` is needed because the parameter `pages` hides the member. Both lists are
            // filled in the same order, so an index from Shown() is the pager's index too.
            this->pages.push_back(&page);
        }
        object.SetActive(true);
        world.Step();
        return *pager;
    }
    // The index of the one page shown, or -1 when none or several are.
    int Shown() const {
        // Doubles as the "nothing found yet" marker: a second active page finds it already set and
        // makes the result -1, so overlapping pages are never reported as a valid index.
        int shown = -1;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (!pages[i]->ActiveSelf()) continue;
            if (shown != -1) return -1;
            shown = static_cast<int>(i);
        }
        return shown;
    }

    StorePager* pager = nullptr;
    engine::Button* left = nullptr;
    engine::Button* right = nullptr;
    std::vector<engine::SceneObject*> pages;
};

TEST_F(StorePagerTest, ButtonsStepThroughThePagesAndTheEdgesStayPut) {
    MakePager(3);
    EXPECT_FALSE(left->interactable);
    EXPECT_TRUE(right->interactable);

    ASSERT_TRUE(ui.Click(*right)) << ui.LastFailure();
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(left->interactable);
    EXPECT_TRUE(right->interactable);
    ASSERT_TRUE(ui.Click(*right)) << ui.LastFailure();
    EXPECT_EQ(Shown(), 2);
    EXPECT_FALSE(right->interactable);
    // The button is off here, so the step is made directly to test the pager's own bound at index
    // 2.
    pager->PageRight();  // bound in the scene too: at the last page it keeps that page
    EXPECT_EQ(Shown(), 2);

    ASSERT_TRUE(ui.Click(*left)) << ui.LastFailure();
    EXPECT_EQ(Shown(), 1);
    ASSERT_TRUE(ui.Click(*left)) << ui.LastFailure();
    EXPECT_EQ(Shown(), 0);
    EXPECT_FALSE(left->interactable);
    // The same check at the lower bound: the index must stay at 0, not become -1.
    pager->PageLeft();
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(pager->CurrentIndex(), 0);
}

// First and last page are the same one, so both edge rules apply together from the start.
TEST_F(StorePagerTest, SinglePageKeepsBothButtonsOffAndStaysShown) {
    MakePager(1);
    EXPECT_FALSE(left->interactable);
    EXPECT_FALSE(right->interactable);
    pager->PageLeft();
    EXPECT_EQ(Shown(), 0);
    pager->PageRight();
    EXPECT_EQ(Shown(), 0);
    EXPECT_FALSE(left->interactable);
    EXPECT_FALSE(right->interactable);
}

TEST_F(StorePagerTest, NoPagesKeepBothButtonsOffAndStepsDoNothing) {
    MakePager(0);
    EXPECT_FALSE(left->interactable);
    EXPECT_FALSE(right->interactable);
    pager->PageLeft();
    pager->PageRight();
    // With an empty list the index stays at 0, which then names no page.
    EXPECT_EQ(pager->CurrentIndex(), 0);
    EXPECT_FALSE(left->interactable);
    EXPECT_FALSE(right->interactable);
}

}  // namespace
