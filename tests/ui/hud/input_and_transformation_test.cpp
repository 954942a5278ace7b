/*
 * Simulates presses, releases and clicks on HUD elements, or dispatches a game event directly, and
 * checks what comes out: event numbers on the bus, the device's target form and charge, or scene
 * objects and effects switching on. The button tests compare the whole ordered log that a BusLog
 * has collected, so an extra, missing or misplaced event fails them. The transformation tests need
 * a loadout and a player first, because the widgets act on that player's device. Components and
 * their fields are set before an element is activated, and the transformation tests then step the
 * world once before acting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/particle_system.h"
#include "engine/ui/controls/button.h"
#include "gameplay/device/character_slots.h"
#include "tests/ui/hud/hud_fixture.h"
#include "ui/hud/input_buttons.h"
#include "ui/hud/transformation_widgets.h"

namespace {

using namespace hud_test;
using namespace Zorbel::UI::HUD;
using Zorbel::Gameplay::CharacterSlot;

using InputButtonsTest = HudTest;

// The release at (900, 1500) is far from the button centred on (200, 200), yet 34 must still
// follow 33. Without it, listeners would believe that attack is still held after the finger has
// slid away.
TEST_F(InputButtonsTest, AttackReleasedOffTheButtonStillSendsItsUp) {
    auto& button = MakeElement("attack", {200, 200});
    auto& image = button.AddComponent<engine::Image>();
    button.AddComponent<ManageManualAttackButton>();
    button.SetActive(true);
    BusLog bus({GameEvents::ATTACK_BUTTON_DOWN, GameEvents::ATTACK_BUTTON_UP});

    EXPECT_TRUE(ui.PointerDown(image).delivered);
    EXPECT_EQ(bus.seen, (std::vector<int>{33}));
    ui.PointerUp(900, 1500);
    EXPECT_EQ(bus.seen, (std::vector<int>{33, 34}));
}

TEST_F(InputButtonsTest, TwoFingersHoldAttackAndAbilityTogether) {
    auto& attack = MakeElement("attack", {200, 200});
    auto& attackImage = attack.AddComponent<engine::Image>();
    attack.AddComponent<ManageManualAttackButton>();
    attack.SetActive(true);
    auto& ability = MakeElement("ability", {800, 200});
    auto& abilityImage = ability.AddComponent<engine::Image>();
    ability.AddComponent<ManageSpecialAbilityButton>();
    ability.SetActive(true);
    BusLog bus({GameEvents::ATTACK_BUTTON_DOWN, GameEvents::ATTACK_BUTTON_UP,
                GameEvents::SPECIAL_ABILITY_BUTTON_DOWN, GameEvents::SPECIAL_ABILITY_BUTTON_UP});

    // The last argument tells the fingers apart. Attack is pressed by finger 0 and ability by
    // finger 1, then they lift in the opposite order, so the log must read 33, 0, 1, 34. If a
    // release went to the wrong element, 34 would come before 1.
    ui.PointerDown(attackImage, 0);
    ui.PointerDown(abilityImage, 1);
    EXPECT_EQ(bus.seen, (std::vector<int>{33, 0}));
    ui.PointerUp(800, 200, 1);
    ui.PointerUp(200, 200, 0);
    EXPECT_EQ(bus.seen, (std::vector<int>{33, 0, 1, 34}));
}

TEST_F(InputButtonsTest, DesignerEventGoesOutOnlyOnItsOwnPhase) {
    auto& down = MakeElement("down", {200, 200});
    auto& downImage = down.AddComponent<engine::Image>();
    // The event is set before SetActive, so the component already has its final value when it
    // first becomes active.
    down.AddComponent<DispatchMessageOnPointerDown>().m_gameEventToDispatch = GameEvents::GAME_RESET;
    down.SetActive(true);
    auto& up = MakeElement("up", {800, 200});
    auto& upImage = up.AddComponent<engine::Image>();
    up.AddComponent<engine::Button>();  // the element has to take the press to get its release
    up.AddComponent<DispatchMessageOnPointerUp>().m_gameEventToDispatch = GameEvents::GAME_OVER_QUIT;
    up.SetActive(true);
    BusLog bus({GameEvents::GAME_RESET, GameEvents::GAME_OVER_QUIT});

    ui.PointerDown(downImage);
    EXPECT_EQ(bus.seen, (std::vector<int>{26}));
    // This release and the press on the other element are checked together: the log must still
    // hold only 26, so neither component reacts to the phase it isn't meant for.
    ui.PointerUp(200, 200);
    ui.PointerDown(upImage);
    EXPECT_EQ(bus.seen, (std::vector<int>{26}));
    ui.PointerUp(800, 200);
    EXPECT_EQ(bus.seen, (std::vector<int>{26, 16}));
}

class TransformationButtonsTest : public HudTest {
  protected:
    // Returns the button on an element that has not been activated here, so that the caller can
    // add its click component and fill in the fields first. The caller then activates it through
    // GetSceneObject().
    engine::Button& MakeButton(const std::string& name, engine::Vector2 centre) {
        auto& object = MakeElement(name, centre);
        object.AddComponent<engine::Image>();
        return object.AddComponent<engine::Button>();
    }
};

TEST_F(TransformationButtonsTest, PortraitClickTransformsIntoItsForm) {
    // BOULDRON is left out of the loadout but is among the player's forms. The expected target can
    // therefore come only from m_alienForm on the clicked button, not from a slot.
    MakeLoadout(SelectedAlien::QUADFIST, SelectedAlien::PYRANT, SelectedAlien::NONE);
    MakePlayer({AlienFormType::QUADFIST, AlienFormType::PYRANT, AlienFormType::BOULDRON}, 0.25f);

    auto& fixed = MakeButton("fixed", {200, 200});
    fixed.GetSceneObject().AddComponent<BecomeAlienOnClick>().m_alienForm = AlienFormType::BOULDRON;
    fixed.GetSceneObject().SetActive(true);
    world.Step();

    ASSERT_TRUE(ui.Click(fixed)) << ui.LastFailure();
    EXPECT_EQ(device->TargetAlienFormType(), AlienFormType::BOULDRON);
    // One transformation takes the 0.25 given to MakePlayer from a full charge: 1.0 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(device->PrismexCharge(), 0.75f);
}

TEST_F(TransformationButtonsTest, SlotButtonTransformsIntoTheSlotsChoiceAndAnEmptySlotDoesNothing) {
    MakeLoadout(SelectedAlien::QUADFIST, SelectedAlien::PYRANT, SelectedAlien::NONE);
    MakePlayer({AlienFormType::QUADFIST, AlienFormType::PYRANT}, 0.25f);

    auto& second = MakeButton("second", {200, 200});
    second.GetSceneObject().AddComponent<TransformOnClick>();
    // The test never adds CharacterSlotInfo itself; it relies on the component being there once
    // TransformOnClick has been added. The default slot is replaced before activation.
    second.GetComponent<Zorbel::Gameplay::CharacterSlotInfo>()->m_slot = CharacterSlot::SLOT_TWO;
    second.GetSceneObject().SetActive(true);
    auto& third = MakeButton("third", {600, 200});
    third.GetSceneObject().AddComponent<TransformOnClick>();
    third.GetComponent<Zorbel::Gameplay::CharacterSlotInfo>()->m_slot = CharacterSlot::SLOT_THREE;
    third.GetSceneObject().SetActive(true);
    world.Step();

    // The empty slot is clicked first, while the charge is still full, so an unchanged 1.0 shows
    // that nothing was spent. The assertion on Click matters too: it rules out a click that simply
    // missed the button.
    ASSERT_TRUE(ui.Click(third)) << ui.LastFailure();
    EXPECT_FLOAT_EQ(device->PrismexCharge(), 1.0f);
    ASSERT_TRUE(ui.Click(second)) << ui.LastFailure();
    EXPECT_EQ(device->TargetAlienFormType(), AlienFormType::PYRANT);
    EXPECT_FLOAT_EQ(device->PrismexCharge(), 0.75f);
}

// Event 12 after a draw with each outcome: the failure object follows failures, the success object
// successes, and neither is ever hidden again.
TEST_F(TransformationButtonsTest, OutcomeObjectsShowOnlyForTheirOwnOutcome) {
    // A draw fails when it is at least the charge: a charge of 0 always fails, 1 succeeds.
    MakeLoadout(SelectedAlien::QUADFIST, SelectedAlien::NONE, SelectedAlien::NONE);
    MakePlayer({AlienFormType::QUADFIST, AlienFormType::PYRANT});
    // With this on, a transformation can fail by the draw described above, which lets the test
    // choose the outcome through the charge alone.
    device->m_isRiskRewardMechanicEnabled = true;

    auto& failureObject = world.CreateObject("failure shown", nullptr, false);
    auto& successObject = world.CreateObject("success shown", nullptr, false);
    auto& widgets = world.CreateObject("widgets", nullptr, false);
    // Both widgets sit on one object and hear the same event, so each has to tell from the outcome
    // whether it is its turn. Their targets start inactive, which makes any activation visible.
    widgets.AddComponent<EnableObjectOnTransformationFailure>().m_objectToEnable.Reset(&failureObject);
    widgets.AddComponent<EnableObjectOnTransformationSuccessful>().m_objectToEnable.Reset(&successObject);
    widgets.SetActive(true);
    world.Step();

    device->SetPrismexCharge(0.0f);
    device->TransformToAlien(AlienFormType::QUADFIST);
    ASSERT_FALSE(device->WasLastTransformationSuccessful());
    // The exit event is sent by hand, right after the draw, and the message names only the event,
    // not the outcome. The checks follow without a world step, so the widgets must react during
    // the dispatch.
    Globals::EventDispatcher().DispatchEvent(Message(GameEvents::PRISMEX_TRANSFORMATION_EXIT));
    EXPECT_TRUE(failureObject.ActiveSelf());
    EXPECT_FALSE(successObject.ActiveSelf());

    // Hidden by hand, because the widget never hides it. Otherwise the check after the success
    // could not tell whether the failure object was shown again.
    failureObject.SetActive(false);
    device->SetPrismexCharge(1.0f);
    device->TransformToAlien(AlienFormType::QUADFIST);
    ASSERT_TRUE(device->WasLastTransformationSuccessful());
    Globals::EventDispatcher().DispatchEvent(Message(GameEvents::PRISMEX_TRANSFORMATION_EXIT));
    EXPECT_FALSE(failureObject.ActiveSelf());
    EXPECT_TRUE(successObject.ActiveSelf());

    // A later failure shows the failure object and leaves the success object as it is.
    device->SetPrismexCharge(0.0f);
    device->TransformToAlien(AlienFormType::QUADFIST);
    Globals::EventDispatcher().DispatchEvent(Message(GameEvents::PRISMEX_TRANSFORMATION_EXIT));
    EXPECT_TRUE(failureObject.ActiveSelf());
    EXPECT_TRUE(successObject.ActiveSelf());
}

TEST_F(TransformationButtonsTest, FormChangePlaysTheEffectsFoundAtCreationAndSetsTheTrigger) {
    engine::AnimatorController controller;
    std::string error;
    ASSERT_TRUE(engine::AnimatorController::TryFromText(
        R"({"parameters": [{"name": "ShouldTransform", "type": "trigger"}], "defaultState": "Idle",
            "states": [{"name": "Idle", "length": 1.0, "loop": true}]})",
        controller, error))
        << error;
    MakeLoadout(SelectedAlien::QUADFIST, SelectedAlien::NONE, SelectedAlien::NONE);
    MakePlayer({AlienFormType::QUADFIST});

    // Sibling systems, so that playing one does not play the other as its child.
    auto& effect = world.CreateObject("effect", nullptr, false);
    auto& child = world.CreateObject("child", &effect.GetTransform());
    auto& childSystem = child.AddComponent<engine::ParticleSystem>();
    // With playOnAwake off, a system that is playing later can only have been started by the form
    // change.
    childSystem.playOnAwake = false;
    auto& hidden = world.CreateObject("hidden", &effect.GetTransform(), false);
    auto& hiddenSystem = hidden.AddComponent<engine::ParticleSystem>();
    hiddenSystem.playOnAwake = false;
    effect.AddComponent<engine::Animator>().SetController(&controller);
    effect.AddComponent<ManageTransformationVFX>();
    effect.SetActive(true);
    world.Step();
    // This object was inactive when the effect was created and stepped, and it is activated only
    // now. That way a silent hiddenSystem shows that the list of effects was not gathered again at
    // the form change, rather than that its object was still inactive.
    hidden.SetActive(true);
    ASSERT_FALSE(childSystem.IsPlaying());

    device->SetCurrentAlienType(AlienFormType::QUADFIST);
    EXPECT_TRUE(childSystem.IsPlaying());
    EXPECT_FALSE(hiddenSystem.IsPlaying());
    // The trigger is read back like a bool. The controller has a single state and no transitions,
    // so nothing in it uses the trigger up before this check.
    EXPECT_TRUE(effect.GetComponent<engine::Animator>()->GetBool("ShouldTransform"));
}

}  // namespace
