/*
 * Translates between loadout choices, forms and UI slots. One table serves both alien directions,
 * so a new row extends both look-ups at once; slots go through a switch. Every look-up writes its
 * output even on failure, so a value the caller preset is lost.
 */
#include "gameplay/device/character_slots.h"

#include <array>
#include <utility>

namespace Zorbel::Gameplay {

namespace {
// Loadout choice to form, in the choice's value order.
constexpr std::array<std::pair<SelectedAlien, AlienFormType>, 10> kAlienToForm{{
    {SelectedAlien::BOULDRON, AlienFormType::BOULDRON},
    {SelectedAlien::CRYSTAK, AlienFormType::CRYSTAK},
    {SelectedAlien::QUADFIST, AlienFormType::QUADFIST},
    {SelectedAlien::BRAINLET, AlienFormType::BRAINLET},
    {SelectedAlien::PYRANT, AlienFormType::PYRANT},
    {SelectedAlien::HYDRAX, AlienFormType::HYDRAX},
    {SelectedAlien::VOLTAGON, AlienFormType::VOLTAGON},
    {SelectedAlien::REEKWING, AlienFormType::REEKWING},
    {SelectedAlien::THORNLASH, AlienFormType::THORNLASH},
    {SelectedAlien::ZIPRA, AlienFormType::ZIPRA},
}};
}  // namespace

// Scans the table by choice: PYRANT matches the fifth row and yields the PYRANT form. JARN is in
// no row, so it never comes with a true result.
bool SelectedAlienExtension::TryGetAlienFormType(SelectedAlien alien, AlienFormType& type) {
    for (const auto& [choice, form] : kAlienToForm) {
        if (choice == alien) {
            type = form;
            return true;
        }
    }
    type = AlienFormType::JARN;
    return false;
}

// Scans the same rows by form. Each form appears once, so this exactly reverses the look-up above;
// a duplicate form would return the earlier row's choice.
bool AlienFormTypeExtension::TryGetSelectedAlien(AlienFormType type, SelectedAlien& alien) {
    for (const auto& [choice, form] : kAlienToForm) {
        if (form == type) {
            alien = choice;
            return true;
        }
    }
    alien = SelectedAlien::NONE;
    return false;
}

bool CharacterSlotExtension::TryGetUISlot(CharacterSlot slot, UI::AlienSelectCharacterSlot& uiSlot) {
    switch (slot) {
        case CharacterSlot::SLOT_ONE:
            uiSlot = UI::AlienSelectCharacterSlot::SLOT_ONE;
            return true;
        case CharacterSlot::SLOT_TWO:
            uiSlot = UI::AlienSelectCharacterSlot::SLOT_TWO;
            return true;
        case CharacterSlot::SLOT_THREE:
            uiSlot = UI::AlienSelectCharacterSlot::SLOT_THREE;
            return true;
    }
    // Reached only by a value outside the three named slots, such as one cast from an integer.
    uiSlot = UI::AlienSelectCharacterSlot::NONE;
    return false;
}

}  // namespace Zorbel::Gameplay
