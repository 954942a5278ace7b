/*
 * Tests the screen where one booster is picked before a level. SelectedPowerup reads the purchased
 * counts from the save into a working stock, takes the selected booster off it, puts a copy of its
 * button under a separate parent and hands the asset to a carrier in the persistent scene. The
 * save changes only on commit, while outside changes to it flow back into the counts. The fixture
 * builds the screen in a function of its own so that a test can tear it down and open it again.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/globals.h"
#include "core/register_core_types.h"
#include "engine/math/quaternion.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/register_gameplay_types.h"
#include "progression/register_progression_types.h"
#include "progression/upgrades/boosters.h"
#include "ui/powerup_selection/booster_button.h"
#include "ui/powerup_selection/selected_powerup.h"
#include "ui/register_game_ui_types.h"

namespace {

using namespace Zorbel::UI::PowerupSelection;
using Zorbel::Upgrades::BoosterAsset;
using Zorbel::Upgrades::BoosterData;
using Zorbel::Upgrades::BoosterType;

// One booster button: its count text and its "selected" mark as children.
struct BoosterButton {
    engine::SceneObject* object = nullptr;
    engine::Button* button = nullptr;
    engine::Text* count = nullptr;
    engine::SceneObject* selected = nullptr;
};

class PowerupScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        engine::RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        RegisterGameplayTypes(registry);
        RegisterProgressionTypes(registry);
        RegisterGameUiTypes(registry);
        damageBooster.m_type = BoosterType::DAMAGE;
        defenseBooster.m_type = BoosterType::DEFENSE;
        speedBooster.m_type = BoosterType::SPEED;
        auto& save = Globals::SaveData();
        // DEFENSE is left out on purpose to give a button without stock, and ENERGY has stock but
        // no button.
        save.SetNumPurchasedBoostersOfType(BoosterType::DAMAGE, 2);
        save.SetNumPurchasedBoostersOfType(BoosterType::SPEED, 1);
        save.SetNumPurchasedBoostersOfType(BoosterType::ENERGY, 4);
        // The save must be filled first, because the screen takes its counts from it when it
        // opens.
        BuildScreen();
        world.Step();
    }
    void TearDown() override { Globals::ResetForTests(); }

    engine::SceneObject& MakeElement(engine::SceneObject& parent, const std::string& name,
                                     engine::Vector2 centre) {
        engine::SceneObject& o = world.CreateObject(name, &parent.GetTransform(), false);
        auto& rect = o.AddComponent<engine::RectTransform>();
        // Anchored to a single corner, so the centre passed in is a plain offset within the
        // parent.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta({200, 100});
        rect.SetAnchoredPosition(centre);
        return o;
    }

    BoosterButton MakeBooster(const std::string& name, BoosterAsset& asset, engine::Vector2 centre) {
        BoosterButton b;
        b.object = &MakeElement(*screen, name, centre);
        auto& image = b.object->AddComponent<engine::Image>();
        b.button = &b.object->AddComponent<engine::Button>();
        // Gives the original a target graphic, so that the check for none on the copy shows a
        // deliberate change.
        b.button->targetGraphic.Reset(&image);
        b.object->AddComponent<BoosterAssetInfo>().m_asset.Reset(&asset);
        auto& parts = b.object->AddComponent<BoosterComponents>();
        engine::SceneObject& count = MakeElement(*b.object, "Count", {100, 20});
        b.count = &count.AddComponent<engine::Text>();
        // A text that no count can produce, so a label the manager failed to fill in shows up.
        b.count->text = "authored";
        count.SetActive(true);
        engine::SceneObject& mark = MakeElement(*b.object, "Selected", {100, 80});
        mark.AddComponent<engine::Image>();
        mark.SetActive(false);
        b.selected = &mark;
        parts.m_boosterText.Reset(&count);
        parts.m_selected.Reset(&mark);
        // Activated last, when its asset, text and mark are all connected.
        b.object->SetActive(true);
        return b;
    }

    void BuildScreen() {
        screen = &world.CreateObject("Screen", nullptr, false);
        screen->AddComponent<engine::Canvas>();
        screen->SetActive(true);
        // The buttons are 200 wide and 300 apart, and the parent of the copy lies far from their
        // row, so a simulated click can hit only the intended one.
        damage = MakeBooster("Damage", damageBooster, {200, 1500});
        defense = MakeBooster("Defense", defenseBooster, {500, 1500});
        speed = MakeBooster("Speed", speedBooster, {800, 1500});
        chosenParent = &MakeElement(*screen, "Chosen", {540, 400});
        chosenParent->SetActive(true);
        engine::SceneObject& holder = world.CreateObject("Powerups", &screen->GetTransform(), false);
        // The manager sits below the screen, so destroying the screen takes it along. Its holder
        // stays inactive until the list of boosters and the parent are set.
        manager = &holder.AddComponent<SelectedPowerup>();
        for (const BoosterButton* b : {&damage, &defense, &speed})
            manager->m_boosters.emplace_back(b->object);
        manager->m_selectedBoosterParent.Reset(chosenParent);
        holder.SetActive(true);
    }

    // Gives null when no tagged object exists. Carried builds on it, so a null there means either
    // no carrier yet or a carrier that holds nothing.
    BoosterData* Carrier() const {
        engine::SceneObject* tagged = world.FindWithTag("Booster");
        return tagged ? tagged->GetComponent<BoosterData>() : nullptr;
    }
    BoosterAsset* Carried() const {
        BoosterData* carrier = Carrier();
        return carrier ? carrier->Booster() : nullptr;
    }
    // Asks the manager each time, because the copy is replaced or destroyed as the selection
    // changes.
    engine::Button* CopyButton() const {
        engine::SceneObject* copy = manager->SelectedBooster();
        return copy ? copy->GetComponent<engine::Button>() : nullptr;
    }

    engine::testing::TestWorld world;
    engine::testing::UiDriver ui{world};
    Zorbel::Upgrades::DamageBoosterAsset damageBooster;
    Zorbel::Upgrades::DefenseBoosterAsset defenseBooster;
    Zorbel::Upgrades::AttackSpeedBoosterAsset speedBooster;
    engine::SceneObject* screen = nullptr;
    engine::SceneObject* chosenParent = nullptr;
    SelectedPowerup* manager = nullptr;
    BoosterButton damage, defense, speed;
};

TEST_F(PowerupScreenTest, OpensWithTheSavedStockAndOnlyStockedButtonsUsable) {
    EXPECT_EQ(damage.count->text, "X2");
    EXPECT_EQ(defense.count->text, "X0");
    EXPECT_EQ(speed.count->text, "X1");
    EXPECT_TRUE(damage.button->interactable);
    EXPECT_FALSE(defense.button->interactable);
    EXPECT_TRUE(speed.button->interactable);
    EXPECT_EQ(manager->NumBoosters(BoosterType::ENERGY), 4);  // a type without a button is stocked too
    // The result is not asserted, since the button is locked; what matters is that nothing was
    // selected or carried.
    ui.Click(*defense.button);
    EXPECT_EQ(manager->SelectedBooster(), nullptr);
    EXPECT_EQ(Carried(), nullptr);
}

TEST_F(PowerupScreenTest, SelectingShowsACopyAndClickingTheCopyReturnsTheBooster) {
    ASSERT_TRUE(ui.Click(*damage.button)) << ui.LastFailure();
    // One of two is taken, so the label falls to X1. The button is locked although stock is left,
    // because its booster is the selected one.
    EXPECT_EQ(damage.count->text, "X1");
    EXPECT_FALSE(damage.button->interactable);
    EXPECT_EQ(Carried(), &damageBooster);
    EXPECT_EQ(Carrier()->GetSceneObject().Name(), "Booster Data (Singleton)");
    // The carrier lives outside the screen's scene so that the choice is still there once the
    // screen has gone.
    EXPECT_EQ(Carrier()->GetSceneObject().SceneId(), engine::World::kPersistentScene);

    engine::SceneObject* copy = manager->SelectedBooster();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), &chosenParent->GetTransform());
    EXPECT_LT(engine::Distance(copy->GetTransform().Position(), chosenParent->GetTransform().Position()),
              1e-3f);
    EXPECT_TRUE(engine::Approximately(copy->GetTransform().Rotation(), engine::Identity()));
    auto* copyParts = copy->GetComponent<BoosterComponents>();
    EXPECT_TRUE(copyParts->Selected()->ActiveSelf());
    EXPECT_FALSE(copyParts->BoosterText()->ActiveSelf());
    // If the copy still referred to the original's children, showing its mark and hiding its count
    // would change the button in the row.
    EXPECT_NE(copyParts->Selected(), damage.selected);  // the copy's own children
    EXPECT_EQ(CopyButton()->targetGraphic.Get(), nullptr);
    EXPECT_FALSE(damage.selected->ActiveSelf());

    world.Step();
    // The helper component on the copy must be gone after one frame; the test clicks the copy only
    // then.
    EXPECT_EQ(copy->GetComponent<SelectedPowerup::SetInteractable>(), nullptr);
    ASSERT_NE(CopyButton(), nullptr);
    ASSERT_TRUE(ui.Click(*CopyButton())) << ui.LastFailure();
    EXPECT_EQ(damage.count->text, "X2");
    EXPECT_TRUE(damage.button->interactable);
    EXPECT_EQ(Carried(), nullptr);
    // The manager lets go of the copy at once, but the object itself is counted as gone only after
    // the next step.
    EXPECT_EQ(manager->SelectedBooster(), nullptr);

    world.Step();
    EXPECT_EQ(chosenParent->GetTransform().ChildCount(), 0);
    EXPECT_FALSE(damage.selected->ActiveSelf());
    EXPECT_TRUE(damage.count->GetSceneObject().ActiveSelf());
}

TEST_F(PowerupScreenTest, SelectingAnotherReturnsTheFirstToTheStock) {
    ASSERT_TRUE(ui.Click(*damage.button));
    ASSERT_TRUE(ui.Click(*speed.button));
    // The first booster goes back before the second is taken: damage 1 + 1 = 2, speed 1 - 1 = 0.
    // With nothing to return, the order would not show.
    EXPECT_EQ(damage.count->text, "X2");
    EXPECT_EQ(speed.count->text, "X0");
    EXPECT_TRUE(damage.button->interactable);
    EXPECT_FALSE(speed.button->interactable);
    EXPECT_EQ(Carried(), &speedBooster);
    // Lets the first copy disappear, so that only the second one is left under the parent.
    world.Step();
    ASSERT_EQ(chosenParent->GetTransform().ChildCount(), 1);
    EXPECT_EQ(
        chosenParent->GetTransform().GetChild(0)->GetSceneObject().GetComponent<BoosterAssetInfo>()->Asset(),
        &speedBooster);
}

TEST_F(PowerupScreenTest, SaveChangeRefreshesTheStockLessTheSelectedOne) {
    ASSERT_TRUE(ui.Click(*damage.button));
    // The save's event reaches the screen without a step. The new count is 5 and the selected
    // booster is still out, which leaves 5 - 1 = 4.
    Globals::SaveData().SetNumPurchasedBoostersOfType(BoosterType::DAMAGE, 5);
    EXPECT_EQ(damage.count->text, "X4");
    EXPECT_EQ(speed.count->text, "X1");
    EXPECT_FALSE(damage.button->interactable);
}

TEST_F(PowerupScreenTest, CommitWritesTheWorkingStockOnce) {
    ASSERT_TRUE(ui.Click(*damage.button));
    manager->CommitBoosterCountToSave();
    auto& save = Globals::SaveData();
    // The working stock of 2 - 1 goes to the save. The types that were not touched are written
    // with the counts they had, including ENERGY, which has no button.
    EXPECT_EQ(save.GetNumPurchasedBoostersOfType(BoosterType::DAMAGE), 1);
    EXPECT_EQ(save.GetNumPurchasedBoostersOfType(BoosterType::DEFENSE), 0);
    EXPECT_EQ(save.GetNumPurchasedBoostersOfType(BoosterType::SPEED), 1);
    EXPECT_EQ(save.GetNumPurchasedBoostersOfType(BoosterType::ENERGY), 4);
    // The manager must ignore the save's events while it writes. Otherwise the new count of 1
    // would be read back less the selected one, and the label would show X0.
    EXPECT_EQ(damage.count->text, "X1");  // its own writes did not take the selection off again
    Globals::SaveData().SetNumPurchasedBoostersOfType(BoosterType::SPEED, 3);  // listening again
    EXPECT_EQ(speed.count->text, "X3");
    EXPECT_EQ(Carried(), &damageBooster);
}

TEST_F(PowerupScreenTest, LeavingWithoutCommitKeepsTheSaveAndReturningEmptiesTheCarrier) {
    ASSERT_TRUE(ui.Click(*damage.button));
    // Takes the manager along. It must give up its subscription to the save, or the write below
    // would call into a destroyed object.
    world.Destroy(screen);
    world.Step();
    // Without a commit the booster came off the working stock only, so the save still holds 2
    // while the carrier keeps the choice.
    EXPECT_EQ(Globals::SaveData().GetNumPurchasedBoostersOfType(BoosterType::DAMAGE), 2);
    EXPECT_EQ(Carried(), &damageBooster);
    Globals::SaveData().SetNumPurchasedBoostersOfType(BoosterType::DAMAGE, 2);  // nobody listens any more

    // Opening the screen again overwrites the fixture's pointers, which referred to destroyed
    // objects since the step above.
    BuildScreen();
    world.Step();
    EXPECT_EQ(Carried(), nullptr);
    EXPECT_EQ(damage.count->text, "X2");
    EXPECT_TRUE(damage.button->interactable);
    // The new screen empties the existing carrier and goes on using it; a second one with the same
    // tag would make the lookup ambiguous.
    EXPECT_EQ(world.FindGameObjectsWithTag("Booster").size(), 1u);
}

}  // namespace
