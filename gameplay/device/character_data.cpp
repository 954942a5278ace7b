/*
 * Draws a starting loadout from the unlocked aliens and hands the same CharacterData to whoever
 * asks. Awake fills the slot table, SetCharacterInSlot changes it and notifies listeners, and Data
 * caches whichever instance it finds or creates.
 */
#include "gameplay/device/character_data.h"

#include <algorithm>
#include <vector>

#include "core/globals.h"
#include "core/utils/shuffle_bag.h"
#include "engine/scene/world.h"
#include "gameplay/device/character_slots.h"

namespace Zorbel::Gameplay {

namespace {
SelectedAlien AsSelectedAlien(AlienFormType type) {
    SelectedAlien alien = SelectedAlien::NONE;
    // The result can be ignored because a failed look-up itself writes NONE.
    AlienFormTypeExtension::TryGetSelectedAlien(type, alien);
    return alien;
}
}  // namespace

void CharacterData::Awake() {
    m_slotToCharacter.clear();
    std::vector<AlienFormType> unlocked = Globals::SaveData().GetAllUnlockedCharacters();
    // JARN has no loadout choice, so drawing it would leave a slot at NONE.
    unlocked.erase(std::remove(unlocked.begin(), unlocked.end(), AlienFormType::JARN), unlocked.end());
    const std::size_t unlockedCount = unlocked.size();
    auto bag = Utils::ShuffleBag<AlienFormType>::Make(unlocked);
    if (!bag) {
        m_slotToCharacter[CharacterSlot::SLOT_ONE] = SelectedAlien::NONE;
        m_slotToCharacter[CharacterSlot::SLOT_TWO] = SelectedAlien::NONE;
        m_slotToCharacter[CharacterSlot::SLOT_THREE] = SelectedAlien::NONE;
        return;
    }
    m_slotToCharacter[CharacterSlot::SLOT_ONE] = AsSelectedAlien(bag->GetNext());
    m_slotToCharacter[CharacterSlot::SLOT_TWO] = AsSelectedAlien(bag->GetNext());
    // The count excludes JARN: with JARN, PYRANT and ZIPRA unlocked it is 2, and this slot stays
    // NONE.
    m_slotToCharacter[CharacterSlot::SLOT_THREE] =
        unlockedCount < 3 ? SelectedAlien::NONE : AsSelectedAlien(bag->GetNext());
}

SelectedAlien CharacterData::GetCharacterInSlot(CharacterSlot slot) const {
    auto it = m_slotToCharacter.find(slot);
    return it == m_slotToCharacter.end() ? SelectedAlien::NONE : it->second;
}

SelectedAlien CharacterData::SetCharacterInSlot(CharacterSlot slot, SelectedAlien alien) {
    // Must be read before the store below, or listeners would get the new alien as the previous
    // one.
    const SelectedAlien previous = GetCharacterInSlot(slot);
    m_slotToCharacter[slot] = alien;
    m_onCharacterChanged.Invoke(slot, alien, previous);
    // Read again after the event, so a listener that set this slot itself is reflected in the
    // result.
    return m_slotToCharacter[slot];
}

CharacterData& InstantiateOrGetCharacterData::Data() {
    if (CharacterData* cached = m_characterData.Get()) return *cached;
    engine::World& world = GetWorld();
    if (engine::SceneObject* tagged = world.FindWithTag(CHARACTER_DATA_TAG)) {
        if (auto* found = tagged->GetComponent<CharacterData>()) {
            m_characterData.Reset(found);
            return *found;
        }
    }
    // Also reached when a tagged object exists but carries no CharacterData. Tag, persistence and
    // component are in place before the holder is activated.
    engine::SceneObject& holder = world.CreateObject(CHARACTER_DATA_NAME, nullptr, false);
    holder.SetTag(CHARACTER_DATA_TAG);
    world.DontDestroyOnLoad(&holder);
    auto& made = holder.AddComponent<CharacterData>();
    holder.SetActive(true);
    m_characterData.Reset(&made);
    return made;
}

}  // namespace Zorbel::Gameplay
