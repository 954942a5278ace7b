#pragma once
// `CharacterData`: the persistent three-slot loadout chosen before a level, and
// `InstantiateOrGetCharacterData`, which finds it (or makes it) for the components that read it.

#include <map>

#include "core/enums.h"
#include "engine/core/event.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::Gameplay {

class CharacterData : public engine::Component {
  public:
    // (slot, new alien, previous alien).
    using CharacterChangedEvent = engine::Event<CharacterSlot, SelectedAlien, SelectedAlien>;

    // NONE for a slot that is not in the table.
    SelectedAlien GetCharacterInSlot(CharacterSlot slot) const;
    // Stores the alien, raises OnCharacterChanged(slot, new, previous) and returns the stored value.
    SelectedAlien SetCharacterInSlot(CharacterSlot slot, SelectedAlien alien);
    CharacterChangedEvent& OnCharacterChanged() { return m_onCharacterChanged; }

    static void Reflect(engine::TypeBuilder<CharacterData>&) {}

  protected:
    // Fills the slots from a shuffle bag over the unlocked aliens: two draws, and a third when at
    // least three are unlocked. With no unlocked alien every slot holds NONE.
    void Awake() override;

  private:
    CharacterChangedEvent m_onCharacterChanged;
    std::map<CharacterSlot, SelectedAlien> m_slotToCharacter;
};

class InstantiateOrGetCharacterData : public engine::Component {
  public:
    static constexpr const char* CHARACTER_DATA_TAG = "CharacterData";
    static constexpr const char* CHARACTER_DATA_NAME = "Character Data (Singleton)";

    // The cached loadout; else the one on the object tagged "CharacterData"; else a new object
    // "Character Data (Singleton)" with that tag and a CharacterData, kept across scene loads.
    CharacterData& Data();

    static void Reflect(engine::TypeBuilder<InstantiateOrGetCharacterData>&) {}

  private:
    engine::Ref<CharacterData> m_characterData;
};

}  // namespace Zorbel::Gameplay
