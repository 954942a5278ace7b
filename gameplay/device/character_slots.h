#pragma once
// The fixed mappings between loadout choices, forms and slot numberings, and `CharacterSlotInfo`,
// which tells a HUD element which loadout slot it shows.

#include "core/enums.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::Gameplay {

class SelectedAlienExtension {
  public:
    // The form of a loadout choice; false and JARN for NONE or any value outside the table.
    static bool TryGetAlienFormType(SelectedAlien alien, AlienFormType& type);
    static bool IsNone(SelectedAlien alien) { return alien == SelectedAlien::NONE; }
    static bool IsAlien(SelectedAlien alien) { return alien != SelectedAlien::NONE; }
};

class AlienFormTypeExtension {
  public:
    // The loadout choice of a form; false and NONE for JARN or any value outside the table.
    static bool TryGetSelectedAlien(AlienFormType type, SelectedAlien& alien);
};

class CharacterSlotExtension {
  public:
    // SLOT_ONE to 1, SLOT_TWO to 2, SLOT_THREE to 3; false and NONE for anything else.
    static bool TryGetUISlot(CharacterSlot slot, UI::AlienSelectCharacterSlot& uiSlot);
};

class CharacterSlotInfo : public engine::Component {
  public:
    CharacterSlot m_slot = CharacterSlot::SLOT_ONE;
    CharacterSlot Slot() const { return m_slot; }

    static void Reflect(engine::TypeBuilder<CharacterSlotInfo>& t) {
        t.Field("m_slot", &CharacterSlotInfo::m_slot);
    }
};

}  // namespace Zorbel::Gameplay
