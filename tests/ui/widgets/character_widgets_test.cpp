/*
 * Runs widgets that switch something by loadout slot or by unlock record, and checks when they
 * act. One builder makes the object, component and control variants and hands back a reader of the
 * switched state, so the same cases run over the three targets. The slot widgets act once, in the
 * frame they start, while the unlock widgets also follow later changes in the save record. The
 * tests compare the state before and after the world step that starts a widget.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/canvas_group.h"
#include "gameplay/device/character_data.h"
#include "tests/ui/widgets/screen_test.h"
#include "ui/widgets/character_widgets.h"

namespace {

using namespace Zorbel::UI;
using Zorbel::Gameplay::AlienFormType;
using Zorbel::Gameplay::CharacterData;
using Zorbel::Gameplay::CharacterSlot;
using Zorbel::Gameplay::InstantiateOrGetCharacterData;
using Zorbel::Gameplay::SelectedAlien;

// What a widget switches.
enum class Target { OBJECT_ACTIVE, BEHAVIOUR_ENABLED, CONTROL_INTERACTABLE };

// Fixture for widgets that come in three kinds. MakeWidget takes the three widget types and adds
// only the one its target asks for, yet every branch is compiled, which is why SetTarget needs an
// overload for each type that holds a reference.
class CharacterWidgetsTest : public ui_screen_test::ScreenTest {
  protected:
    // Makes a widget of `target`'s kind with its target in state `initial`, and returns a reader of
    // that state. `configure` sets the widget's fields; the widget starts in the next frame.
    template <class ActiveWidget, class EnabledWidget, class InteractableWidget, class Configure>
    std::function<bool()> MakeWidget(Target target, bool initial, Configure configure) {
        // Built inactive: the target, its initial state and the widget's fields must be in place
        // before activation wakes the components.
        engine::SceneObject& object = MakeElement("Widget", {540, 960}, nullptr, false);
        object.AddComponent<engine::Image>();
        auto& button = object.AddComponent<engine::Button>();
        switch (target) {
            case Target::OBJECT_ACTIVE: {
                engine::SceneObject& badge = MakeElement("Badge", {0, 0}, &object);
                badge.SetActive(initial);
                auto& widget = object.AddComponent<ActiveWidget>();
                SetTarget(widget, &badge);
                configure(widget);
                object.SetActive(true);
                return [&badge] { return badge.ActiveSelf(); };
            }
            case Target::BEHAVIOUR_ENABLED: {
                auto& highlight = MakeElement("Highlight", {0, 0}, &object).AddComponent<engine::Image>();
                highlight.SetEnabled(initial);
                auto& widget = object.AddComponent<EnabledWidget>();
                SetTarget(widget, &highlight);
                configure(widget);
                object.SetActive(true);
                return [&highlight] { return highlight.Enabled(); };
            }
            case Target::CONTROL_INTERACTABLE: {
                button.interactable = initial;
                // No SetTarget here: the widget is given no reference, and the control it switches
                // is the button already on its own object.
                configure(object.AddComponent<InteractableWidget>());
                object.SetActive(true);
                return [&button] { return button.interactable; };
            }
        }
        // Only a value outside the enum gets here; calling the empty function would throw
        // std::bad_function_call.
        return {};
    }

    static void SetTarget(SetActiveIfCharacterInSlot& w, engine::SceneObject* o) {
        w.m_objectToActive.Reset(o);
    }
    static void SetTarget(SetEnabledIfCharacterInSlot& w, engine::Component* c) {
        w.m_behaviourToEnable.Reset(c);
    }
    static void SetTarget(SetActiveIfCharacterUnlocked& w, engine::SceneObject* o) {
        w.m_objectToSetActive.Reset(o);
    }
    static void SetTarget(SetEnabledIfCharacterUnlocked& w, engine::Component* c) { w.m_behaviour.Reset(c); }

    CharacterData& MakeLoadout() {
        engine::SceneObject& object = world.CreateObject("Character Data");
        // The object carries the tag that InstantiateOrGetCharacterData defines for the loadout.
        // One empty slot between two filled ones gives the cases both kinds to check.
        object.SetTag(InstantiateOrGetCharacterData::CHARACTER_DATA_TAG);
        auto& data = object.AddComponent<CharacterData>();
        data.SetCharacterInSlot(CharacterSlot::SLOT_ONE, SelectedAlien::BOULDRON);
        data.SetCharacterInSlot(CharacterSlot::SLOT_TWO, SelectedAlien::NONE);
        data.SetCharacterInSlot(CharacterSlot::SLOT_THREE, SelectedAlien::ZIPRA);
        return data;
    }
};

const char* TargetName(Target target) {
    switch (target) {
        case Target::OBJECT_ACTIVE:
            return "active";
        case Target::BEHAVIOUR_ENABLED:
            return "enabled";
        case Target::CONTROL_INTERACTABLE:
            return "interactable";
    }
    return "?";
}

TEST_F(CharacterWidgetsTest, SlotWidgetsApplyWhetherTheSlotHoldsAnAlienWhenTheyStart) {
    struct Case {
        CharacterSlot slot;
        bool valueToSet;
        bool expected;
    };
    // The target ends up on when "the slot holds an alien" equals valueToSet. SLOT_TWO is empty,
    // so valueToSet false turns it on; SLOT_THREE holds ZIPRA, so false turns it off.
    const Case cases[] = {
        {CharacterSlot::SLOT_ONE, true, true},
        {CharacterSlot::SLOT_TWO, true, false},
        {CharacterSlot::SLOT_TWO, false, true},
        {CharacterSlot::SLOT_THREE, false, false},
    };
    CharacterData& loadout = MakeLoadout();
    for (Target target : {Target::OBJECT_ACTIVE, Target::BEHAVIOUR_ENABLED, Target::CONTROL_INTERACTABLE}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(TargetName(target)) + " slot " +
                         std::to_string(static_cast<int>(c.slot)) +
                         (c.valueToSet ? " value true" : " value false"));
            // Starts in the opposite of the expected state, so a widget that writes nothing fails.
            auto state = MakeWidget<SetActiveIfCharacterInSlot, SetEnabledIfCharacterInSlot,
                                    SetInteractableIfCharacterInSlot>(target, !c.expected, [&](auto& widget) {
                widget.m_slotToCheck = c.slot;
                widget.m_valueToSet = c.valueToSet;
            });
            EXPECT_EQ(state(), !c.expected) << "nothing before it starts";
            world.Step();
            EXPECT_EQ(state(), c.expected);
            // Flips the slot: expected equal to valueToSet means it was filled, so it is emptied,
            // otherwise HYDRAX goes in. A widget that kept listening would now switch back.
            loadout.SetCharacterInSlot(
                c.slot, c.expected == c.valueToSet ? SelectedAlien::NONE : SelectedAlien::HYDRAX);
            world.Step();
            EXPECT_EQ(state(), c.expected) << "applied when it starts only";
            // The loadout is shared by the whole loop, so the slot is filled or emptied again for
            // later passes. HYDRAX may replace the first alien, as the cases depend only on
            // whether the slot holds one.
            loadout.SetCharacterInSlot(
                c.slot, c.expected == c.valueToSet ? SelectedAlien::HYDRAX : SelectedAlien::NONE);
        }
    }
}

TEST_F(CharacterWidgetsTest, SlotWidgetsWithoutALoadoutChangeNothing) {
    for (Target target : {Target::OBJECT_ACTIVE, Target::BEHAVIOUR_ENABLED, Target::CONTROL_INTERACTABLE}) {
        SCOPED_TRACE(TargetName(target));
        auto state = MakeWidget<SetActiveIfCharacterInSlot, SetEnabledIfCharacterInSlot,
                                SetInteractableIfCharacterInSlot>(target, false, [](auto& widget) {
            widget.m_valueToSet = false;  // an empty slot would turn it on
        });
        // The widget acts when it starts, so without this step the check would pass without having
        // tested it.
        world.Step();
        EXPECT_FALSE(state());
    }
}

TEST_F(CharacterWidgetsTest, UnlockedWidgetsFollowTheSaveRecord) {
    Save().SetIsCharacterUnlocked(AlienFormType::HYDRAX, false);
    for (Target target : {Target::OBJECT_ACTIVE, Target::BEHAVIOUR_ENABLED, Target::CONTROL_INTERACTABLE}) {
        for (bool valueToSet : {true, false}) {
            SCOPED_TRACE(std::string(TargetName(target)) +
                         (valueToSet ? " shown while unlocked" : " lock badge"));
            // Starts at valueToSet, the unlocked result, so the start itself has to switch it to
            // the locked one.
            auto state =
                MakeWidget<SetActiveIfCharacterUnlocked, SetEnabledIfCharacterUnlocked,
                           SetInteractableIfCharacterUnlocked>(target, valueToSet, [&](auto& widget) {
                    widget.m_alienFormType = AlienFormType::HYDRAX;
                    widget.m_valueToSet = valueToSet;
                });
            world.Step();
            EXPECT_EQ(state(), !valueToSet) << "locked";
            // No step follows the change: the widget must react inside the call that writes the
            // record.
            Save().SetIsCharacterUnlocked(AlienFormType::HYDRAX, true);
            EXPECT_EQ(state(), valueToSet) << "unlocked";
            // Writes false for a different alien; a widget that took the value without comparing
            // the form would turn to its locked state.
            Save().SetIsCharacterUnlocked(AlienFormType::QUADFIST, false);
            EXPECT_EQ(state(), valueToSet) << "another alien's change";
            Save().SetIsCharacterUnlocked(AlienFormType::HYDRAX, false);
            EXPECT_EQ(state(), !valueToSet) << "locked again";
        }
    }
}

TEST_F(CharacterWidgetsTest, AlphaFollowsTheUnlockedState) {
    Save().SetIsCharacterUnlocked(AlienFormType::PYRANT, false);
    engine::SceneObject& object = MakeElement("Portrait", {540, 960}, nullptr, false);
    auto& widget = object.AddComponent<SetAlphaIfCharacterUnlocked>();
    widget.m_alienFormType = AlienFormType::PYRANT;
    widget.m_unlockedAlphaValue = 1.0f;
    widget.m_lockedAlphaValue = 0.25f;
    object.SetActive(true);
    // The test adds no CanvasGroup itself, so the widget has to bring one. The assertion ends the
    // test before a null group is read.
    auto* group = object.GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha(), 1.0f) << "nothing before it starts";
    world.Step();
    EXPECT_EQ(group->alpha(), 0.25f);
    Save().SetIsCharacterUnlocked(AlienFormType::PYRANT, true);
    EXPECT_EQ(group->alpha(), 1.0f);

    world.DestroyImmediate(&object);
    Save().SetIsCharacterUnlocked(AlienFormType::PYRANT, false);  // a destroyed widget no longer listens
}

}  // namespace
