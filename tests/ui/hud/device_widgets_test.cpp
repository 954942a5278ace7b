/*
 * Checks the HUD widgets that mirror the transforming device, the loadout, the current level and
 * the chosen booster. A test builds the loadout and player first, then an inactive widget whose
 * fields it fills in, then activates it and steps the world so that it starts. After that it
 * changes the device, a health stat or a slot and reads the image, button or active flag, often
 * without another step because the widgets react to the change itself. Cooldowns are the
 * exception, since they run down frame by frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/levels/level_data.h"
#include "engine/core/clock.h"
#include "engine/math/gradient.h"
#include "engine/ui/controls/button.h"
#include "gameplay/device/character_slots.h"
#include "gameplay/level/level_data_container.h"
#include "progression/upgrades/boosters.h"
#include "tests/ui/hud/hud_fixture.h"
#include "ui/hud/device_widgets.h"
#include "ui/hud/level_badges.h"
#include "ui/hud/portrait_cooldown.h"

namespace {

using namespace hud_test;
using Zorbel::Gameplay::CharacterSlot;

// ---- Health bar

class HealthBarTest : public HudTest {
  protected:
    // The bar with its six objects, each an image, under the canvas.
    Zorbel::UI::HUD::Health& MakeBar() {
        // The two maximum fills differ, so a fill shows which form's scale was used. A health
        // fraction is multiplied by that maximum.
        auto& object = MakeElement("health");
        auto& bar = object.AddComponent<Zorbel::UI::HUD::Health>();
        bar.m_jarnMaxFill = 0.8f;
        bar.m_alienMaxFill = 0.5f;
        for (auto [field, name] : {std::pair{&bar.m_jarnBacking, "jarn backing"},
                                   {&bar.m_jarnHealth, "jarn fill"},
                                   {&bar.m_jarnHealthBoosted, "jarn boosted"},
                                   {&bar.m_alienBacking, "alien backing"},
                                   {&bar.m_alienHealth, "alien fill"},
                                   {&bar.m_alienHealthBoosted, "alien boosted"}}) {
            auto& part = MakeElement(name);
            // 0.1 is a fill none of the health values in these tests produce, so it marks a bar
            // the widget has not touched.
            part.AddComponent<engine::Image>().SetFillAmount(0.1f);
            part.SetActive(true);
            field->Reset(&part);
        }
        object.SetActive(true);
        return bar;
    }
    static float Fill(const engine::Ref<engine::SceneObject>& object) {
        return object->GetComponent<engine::Image>()->fillAmount();
    }
    static bool Shown(const engine::Ref<engine::SceneObject>& object) { return object->ActiveSelf(); }
};

// The human form's bars fill to 0.8 and the alien's to 0.5. Boosted parts stay hidden for both.
TEST_F(HealthBarTest, ShowsTheActiveFormsBarsFullAndFollowsItsHealth) {
    MakeLoadout(SelectedAlien::QUADFIST, SelectedAlien::NONE, SelectedAlien::NONE);
    MakePlayer({AlienFormType::QUADFIST});
    auto& bar = MakeBar();
    world.Step();

    EXPECT_TRUE(Shown(bar.m_jarnBacking));
    EXPECT_TRUE(Shown(bar.m_jarnHealth));
    EXPECT_FALSE(Shown(bar.m_jarnHealthBoosted));
    EXPECT_FALSE(Shown(bar.m_alienBacking));
    EXPECT_FALSE(Shown(bar.m_alienHealth));
    EXPECT_FLOAT_EQ(Fill(bar.m_jarnBacking), 0.8f);
    EXPECT_FLOAT_EQ(Fill(bar.m_jarnHealth), 0.8f);
    HealthOf(AlienFormType::JARN).SetValue(25.0f);
    // 25 of 100 health times the maximum fill of 0.8.
    EXPECT_FLOAT_EQ(Fill(bar.m_jarnHealth), 0.2f);

    device->SetCurrentAlienType(AlienFormType::QUADFIST);
    EXPECT_FALSE(Shown(bar.m_jarnBacking));
    EXPECT_FALSE(Shown(bar.m_jarnHealth));
    EXPECT_TRUE(Shown(bar.m_alienBacking));
    EXPECT_TRUE(Shown(bar.m_alienHealth));
    EXPECT_FALSE(Shown(bar.m_alienHealthBoosted));
    EXPECT_FLOAT_EQ(Fill(bar.m_alienHealth), 0.5f);

    // The form left is no longer followed; the new one is.
    HealthOf(AlienFormType::JARN).SetValue(100.0f);
    EXPECT_FLOAT_EQ(Fill(bar.m_jarnHealth), 0.2f);
    EXPECT_FLOAT_EQ(Fill(bar.m_alienHealth), 0.5f);
    HealthOf(AlienFormType::QUADFIST).SetValue(50.0f);
    // 50 of 100 health times the maximum fill of 0.5.
    EXPECT_FLOAT_EQ(Fill(bar.m_alienHealth), 0.25f);
}

TEST_F(HealthBarTest, AFormWithoutHealthOrObjectHidesEveryBarAndAnEmptyMaximumReadsAsEmpty) {
    MakeLoadout(SelectedAlien::QUADFIST, SelectedAlien::NONE, SelectedAlien::NONE);
    MakePlayer({AlienFormType::QUADFIST, AlienFormType::PYRANT});
    // Taken away before the bar starts, so the bar never sees a health stat for this form.
    forms[AlienFormType::PYRANT]->GetComponent<Zorbel::Gameplay::CharacterStats>()->SetStat("HEALTH",
                                                                                            nullptr);
    auto& bar = MakeBar();
    world.Step();

    device->SetCurrentAlienType(AlienFormType::PYRANT);
    for (const auto* part : {&bar.m_jarnBacking, &bar.m_jarnHealth, &bar.m_alienBacking, &bar.m_alienHealth})
        EXPECT_FALSE(Shown(*part));

    // A form the device has no object for.
    device->SetCurrentAlienType(AlienFormType::QUADFIST);
    ASSERT_TRUE(Shown(bar.m_alienHealth));
    device->SetCurrentAlienType(AlienFormType::ZIPRA);
    for (const auto* part : {&bar.m_jarnBacking, &bar.m_jarnHealth, &bar.m_alienBacking, &bar.m_alienHealth})
        EXPECT_FALSE(Shown(*part));

    device->SetCurrentAlienType(AlienFormType::QUADFIST);
    // With value and maximum both zero the fraction would be 0 / 0; the bar has to read 0 instead.
    HealthOf(AlienFormType::QUADFIST).SetMax(0.0f);
    HealthOf(AlienFormType::QUADFIST).SetValue(0.0f);
    EXPECT_FLOAT_EQ(Fill(bar.m_alienHealth), 0.0f);
}

// No player is made here. The boosted part, hidden once a device is found, is still shown, and the
// fill keeps its 0.1.
TEST_F(HealthBarTest, WithoutADeviceTheBarStaysAsAuthored) {
    auto& bar = MakeBar();
    world.Step();
    EXPECT_TRUE(Shown(bar.m_alienHealth));
    EXPECT_TRUE(Shown(bar.m_jarnHealthBoosted));
    EXPECT_FLOAT_EQ(Fill(bar.m_jarnHealth), 0.1f);
}

// ---- Charge meter

TEST_F(HudTest, ChargeMeterTakesTheGradientColourAndTheChargeAsFill) {
    MakeLoadout(SelectedAlien::QUADFIST, SelectedAlien::NONE, SelectedAlien::NONE);
    MakePlayer();
    auto& fill = MakeElement("fill");
    auto& image = fill.AddComponent<engine::Image>();
    fill.SetActive(true);
    auto& object = MakeElement("meter");
    auto& meter = object.AddComponent<Zorbel::UI::HUD::Prismex>();
    meter.m_prismexMeterFill.Reset(&image);
    meter.m_prismexGradient.SetKeys({{engine::Color::Red(), 0.0f}, {engine::Color::Blue(), 1.0f}}, {});
    object.SetActive(true);
    // The charge changes before the meter has started, so the image keeps its full fill. The first
    // step then picks up the current 0.4, and later changes arrive without a step.
    device->SetPrismexCharge(0.4f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f) << "applied only once the meter starts";

    world.Step();
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.4f);
    EXPECT_EQ(image.color, meter.m_prismexGradient.Evaluate(0.4f));
    device->SetPrismexCharge(0.75f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.75f);
    EXPECT_EQ(image.color, meter.m_prismexGradient.Evaluate(0.75f));
}

// ---- Pictures

class PortraitPicturesTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        MakeLoadout(SelectedAlien::QUADFIST, SelectedAlien::PYRANT, SelectedAlien::NONE);
        MakePlayer({AlienFormType::QUADFIST, AlienFormType::PYRANT});
    }
};

// Portraits pair with characters by index. PYRANT has index 2 but there are only two pictures, so
// the previous one stays, and this is not logged as an error.
TEST_F(PortraitPicturesTest, ActiveFormPortraitFollowsTheFormAndKeepsThePictureForAFormWithoutOne) {
    auto& object = MakeElement("portrait");
    auto& portrait = object.AddComponent<Zorbel::UI::HUD::SelectedAlien>();
    engine::Sprite* human = NewSprite();
    engine::Sprite* quadfist = NewSprite();
    portrait.m_characters = {AlienFormType::JARN, AlienFormType::QUADFIST, AlienFormType::PYRANT};
    portrait.m_characterPortraits = {human, quadfist};  // PYRANT is left without a pair
    object.SetActive(true);
    world.Step();
    auto& image = *object.GetComponent<engine::Image>();

    EXPECT_EQ(image.sprite.Get(), human);
    device->SetCurrentAlienType(AlienFormType::QUADFIST);
    EXPECT_EQ(image.sprite.Get(), quadfist);
    device->SetCurrentAlienType(AlienFormType::PYRANT);
    EXPECT_EQ(image.sprite.Get(), quadfist);
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

// The lists differ in length by default, so the twelfth icon has no form to go with it. Unlike a
// form without a picture in the portrait above, a form missing from the list is logged.
TEST_F(PortraitPicturesTest, AbilityIconPairsElevenOfTwelveAndLogsAMissingForm) {
    auto& object = MakeElement("ability icon");
    auto& icon = object.AddComponent<Zorbel::UI::HUD::SetSpecialAbilityIcon>();
    ASSERT_EQ(icon.m_characters.size(), 11u);
    ASSERT_EQ(icon.m_specialAbilityIcons.size(), 12u);
    std::vector<engine::Sprite*> authored;
    for (auto& slot : icon.m_specialAbilityIcons) {
        authored.push_back(NewSprite());
        slot.Reset(authored.back());
    }
    object.SetActive(true);
    world.Step();
    auto& image = *object.GetComponent<engine::Image>();
    EXPECT_EQ(image.sprite.Get(), authored[0]);  // JARN is first
    device->SetCurrentAlienType(AlienFormType::PYRANT);
    EXPECT_EQ(image.sprite.Get(), authored[5]);  // PYRANT is sixth in the authored order

    // A scene that leaves a form out.
    auto& partial = MakeElement("partial icon");
    // PYRANT is the current form at this point, so the partial icon starts on the one picture it
    // has.
    auto& partialIcon = partial.AddComponent<Zorbel::UI::HUD::SetSpecialAbilityIcon>();
    partialIcon.m_characters = {AlienFormType::PYRANT};
    partialIcon.m_specialAbilityIcons = {authored[5]};
    partial.SetActive(true);
    world.Step();
    auto& partialImage = *partial.GetComponent<engine::Image>();
    ASSERT_EQ(partialImage.sprite.Get(), authored[5]);
    device->SetCurrentAlienType(AlienFormType::QUADFIST);
    EXPECT_EQ(partialImage.sprite.Get(), authored[5]);
    // Both icons hear the change, and the single error comes from the partial one. It keeps its
    // old picture.
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Error, "QUADFIST"), 1u);
}

TEST_F(PortraitPicturesTest, SlotPortraitFollowsOnlyItsOwnSlot) {
    auto& object = MakeElement("slot portrait");
    auto& icon = object.AddComponent<Zorbel::UI::HUD::SetCharacterIcon>();
    // The slot component is not added by the test: it arrives with the icon widget. The slot is
    // set before activation, so the first picture is already the right one.
    object.GetComponent<Zorbel::Gameplay::CharacterSlotInfo>()->m_slot = CharacterSlot::SLOT_TWO;
    std::vector<engine::Sprite*> authored;
    for (auto& slot : icon.m_characterPortraits) {
        authored.push_back(NewSprite());
        slot.Reset(authored.back());
    }
    object.SetActive(true);
    world.Step();
    auto& image = *object.GetComponent<engine::Image>();

    // The ten choices in value order: PYRANT is 5, so its picture is the fifth.
    EXPECT_EQ(image.sprite.Get(), authored[4]);
    // A change to another slot must leave this picture alone.
    loadout->SetCharacterInSlot(CharacterSlot::SLOT_ONE, SelectedAlien::ZIPRA);
    EXPECT_EQ(image.sprite.Get(), authored[4]);
    loadout->SetCharacterInSlot(CharacterSlot::SLOT_TWO, SelectedAlien::BOULDRON);
    // A choice with value v takes picture v - 1, so BOULDRON takes the first.
    EXPECT_EQ(image.sprite.Get(), authored[0]);
    // NONE has no picture, so an emptied slot keeps the last one shown.
    loadout->SetCharacterInSlot(CharacterSlot::SLOT_TWO, SelectedAlien::NONE);
    EXPECT_EQ(image.sprite.Get(), authored[0]);
}

// ---- Portrait cooldown

class PortraitCooldownTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        MakeLoadout(SelectedAlien::QUADFIST, SelectedAlien::PYRANT, SelectedAlien::NONE);
        MakePlayer({AlienFormType::QUADFIST, AlienFormType::PYRANT});
    }

    // The maximum is the cooldown for a form left with no health; more health left shortens it in
    // proportion. The portrait starts on the next world step.
    engine::Button& MakePortrait(CharacterSlot slot, float maximum = 8.0f) {
        auto& object = MakeElement("portrait " + std::to_string(static_cast<int>(slot)));
        object.AddComponent<engine::Image>();
        auto& button = object.AddComponent<engine::Button>();
        object.AddComponent<Zorbel::UI::HUD::SetPortraitInteractable>().m_maximumCooldownDuration = maximum;
        object.GetComponent<Zorbel::Gameplay::CharacterSlotInfo>()->m_slot = slot;
        object.SetActive(true);
        return button;
    }

    // Becomes the form, takes it down to `health`, and goes back to the human form.
    void LeaveFormAt(AlienFormType form, float health) {
        device->SetCurrentAlienType(form);
        HealthOf(form).SetValue(health);
        device->SetCurrentAlienType(AlienFormType::JARN);
    }
};

// The cooldown is the missing share of health times the maximum: (1 - 25 / 100) * 8 = 6 seconds.
// The check at 5.75 falls one quarter-second frame short of that.
TEST_F(PortraitCooldownTest, LeavingAFormAtAQuarterHealthLocksItsPortraitForThreeQuartersOfTheMaximum) {
    auto& quadfist = MakePortrait(CharacterSlot::SLOT_ONE);
    world.Step();
    ASSERT_TRUE(quadfist.interactable);

    LeaveFormAt(AlienFormType::QUADFIST, 25.0f);
    EXPECT_FALSE(quadfist.interactable);
    world.StepSeconds(5.75f, 0.25f);
    EXPECT_FALSE(quadfist.interactable);

    // 100 frames of 0.25 would be 25 seconds of unscaled time, far more than the 0.25 still to
    // run.
    engine::Time::SetTimeScale(0.0f);
    world.StepFrames(100, 0.25f);
    EXPECT_FALSE(quadfist.interactable) << "the cooldown runs on scaled time";
    engine::Time::SetTimeScale(1.0f);

    // Brings the scaled time to exactly 6 seconds. Quarter seconds are exact in floating point, so
    // no rounding moves the end to another frame.
    world.Step(0.25f);
    EXPECT_TRUE(quadfist.interactable);
}

// Full health gives a cooldown of 0, yet the portrait locks on leaving and is only released by the
// next frame. The other slot's portrait is not affected.
TEST_F(PortraitCooldownTest, LeavingAFormAtFullHealthUnlocksOnTheNextFrame) {
    auto& quadfist = MakePortrait(CharacterSlot::SLOT_ONE);
    auto& pyrant = MakePortrait(CharacterSlot::SLOT_TWO);
    world.Step();

    LeaveFormAt(AlienFormType::QUADFIST, 100.0f);
    EXPECT_FALSE(quadfist.interactable);
    EXPECT_TRUE(pyrant.interactable);
    world.Step();
    EXPECT_TRUE(quadfist.interactable);
}

// The device costs nothing to use here, so charge is not what locks these two portraits.
TEST_F(PortraitCooldownTest, ActiveFormAndEmptySlotAreNeverInteractable) {
    auto& quadfist = MakePortrait(CharacterSlot::SLOT_ONE);
    auto& pyrant = MakePortrait(CharacterSlot::SLOT_TWO);
    auto& empty = MakePortrait(CharacterSlot::SLOT_THREE);
    world.Step();
    EXPECT_TRUE(quadfist.interactable);
    EXPECT_FALSE(empty.interactable);

    device->SetCurrentAlienType(AlienFormType::QUADFIST);
    EXPECT_FALSE(quadfist.interactable);
    EXPECT_TRUE(pyrant.interactable);
    // A charge change makes portraits work out their state again, and the following frames do the
    // same for the cooldown; neither may unlock the active form or the empty slot.
    device->SetPrismexCharge(0.5f);
    world.StepFrames(3);
    EXPECT_FALSE(quadfist.interactable);
    EXPECT_FALSE(empty.interactable);
}

TEST_F(PortraitCooldownTest, PortraitFollowsWhetherTheDeviceCanPay) {
    device->m_transformationCost = 0.5f;
    auto& quadfist = MakePortrait(CharacterSlot::SLOT_ONE);
    world.Step();
    EXPECT_TRUE(quadfist.interactable);
    device->SetPrismexCharge(0.25f);
    EXPECT_FALSE(quadfist.interactable);
    device->SetPrismexCharge(0.5f);
    EXPECT_TRUE(quadfist.interactable);
}

// A maximum of zero leaves no health fraction to compute, so it counts as no health left and gives
// the full 2 seconds.
TEST_F(PortraitCooldownTest, AnEmptyHealthMaximumGivesTheWholeCooldown) {
    auto& quadfist = MakePortrait(CharacterSlot::SLOT_ONE, 2.0f);
    world.Step();
    device->SetCurrentAlienType(AlienFormType::QUADFIST);
    HealthOf(AlienFormType::QUADFIST).SetMax(0.0f);
    device->SetCurrentAlienType(AlienFormType::JARN);
    auto* widget = quadfist.GetComponent<Zorbel::UI::HUD::SetPortraitInteractable>();
    EXPECT_FLOAT_EQ(widget->CurrentCooldownDuration(), 2.0f);
    world.StepSeconds(2.0f, 0.25f);
    // One frame beyond the 2 seconds, so the check does not depend on which frame the cooldown
    // ends in.
    world.Step(0.25f);
    EXPECT_TRUE(quadfist.interactable);
}

// The slot holds a usable alien, so the missing device alone is what keeps the button locked.
TEST_F(HudTest, WithoutADevicePortraitIsNotInteractable) {
    MakeLoadout(SelectedAlien::QUADFIST, SelectedAlien::NONE, SelectedAlien::NONE);
    auto& object = MakeElement("portrait");
    object.AddComponent<engine::Image>();
    auto& button = object.AddComponent<engine::Button>();
    object.AddComponent<Zorbel::UI::HUD::SetPortraitInteractable>();
    object.SetActive(true);
    world.Step();
    EXPECT_FALSE(button.interactable);
}

// ---- Chapter artwork and booster badge

TEST_F(HudTest, ChapterArtworkShowsTheCurrentLevelsChapterPicture) {
    Zorbel::Levels::LevelData level;
    level.m_chapter = Zorbel::Levels::Chapter::THREE;
    Zorbel::Levels::LevelDataContainer::UpdatePersistentObject(&level);
    auto& object = MakeElement("artwork");
    auto& artwork = object.AddComponent<Zorbel::UI::HUD::SetImageFromChapter>();
    std::vector<engine::Sprite*> pictures = {NewSprite(), NewSprite(), NewSprite()};
    for (engine::Sprite* p : pictures) artwork.m_sprites.emplace_back(p);
    object.SetActive(true);
    world.Step();
    EXPECT_EQ(object.GetComponent<engine::Image>()->sprite.Get(), pictures[2]);

    // A chapter past the pictures keeps the authored one.
    level.m_chapter = Zorbel::Levels::Chapter::FIVE;
    auto& other = MakeElement("artwork 2");
    auto& otherArtwork = other.AddComponent<Zorbel::UI::HUD::SetImageFromChapter>();
    for (engine::Sprite* p : pictures) otherArtwork.m_sprites.emplace_back(p);
    engine::Sprite* authored = NewSprite();
    other.GetComponent<engine::Image>()->sprite.Reset(authored);
    other.SetActive(true);
    world.Step();
    EXPECT_EQ(other.GetComponent<engine::Image>()->sprite.Get(), authored);
}

// The widget looks at the booster when it is enabled, so each case switches it off, changes the
// booster and switches it on again. The expected states alternate, so from the second case on the
// badge has to change to pass.
TEST_F(HudTest, BoosterBadgeShowsOnlyForItsChosenType) {
    auto& badge = world.CreateObject("badge", nullptr, true);
    auto& widgetObject = world.CreateObject("badge widget", nullptr, false);
    auto& widget = widgetObject.AddComponent<Zorbel::UI::HUD::SetActiveIfBooster>();
    widget.m_objectToEnable.Reset(&badge);
    widget.m_type = Zorbel::Upgrades::BoosterType::DEFENSE;

    widgetObject.SetActive(true);
    EXPECT_TRUE(badge.ActiveSelf()) << "no booster holder: nothing changes";
    widgetObject.SetActive(false);

    // The holder is found by its tag. Without a booster chosen it hides the badge, whereas no
    // holder at all leaves the badge as it was.
    auto& holder = world.CreateObject("booster holder");
    holder.SetTag("Booster");
    auto& data = holder.AddComponent<Zorbel::Upgrades::BoosterData>();
    widgetObject.SetActive(true);
    EXPECT_FALSE(badge.ActiveSelf()) << "no booster chosen";
    widgetObject.SetActive(false);

    Zorbel::Upgrades::DefenseBoosterAsset defense;
    defense.m_type = Zorbel::Upgrades::BoosterType::DEFENSE;
    data.SetBooster(&defense);
    widgetObject.SetActive(true);
    EXPECT_TRUE(badge.ActiveSelf());
    widgetObject.SetActive(false);

    // A booster is chosen, but its type is not the widget's, so the badge hides again.
    Zorbel::Upgrades::DamageBoosterAsset damage;
    damage.m_type = Zorbel::Upgrades::BoosterType::DAMAGE;
    data.SetBooster(&damage);
    widgetObject.SetActive(true);
    EXPECT_FALSE(badge.ActiveSelf());
}

}  // namespace
