/*
 * Builds an ordered roster of the heads that have objects and steps a current index through it,
 * telling listeners of each change. Awake fills the roster and the head-to-object map together,
 * and the rest reads them. Outside an empty roster the index stays between 0 and the roster's size
 * minus one, which the unchecked vector accesses rely on.
 */
#include "selfie/heads/character_manager.h"

#include <algorithm>

#include "core/globals.h"
#include "engine/core/log.h"
#include "selfie/heads/head_slots.h"

namespace Zorbel::SelfieMode {

// Starts with one empty slot per head in the global list.
CharacterManager::CharacterManager() : m_alienHeadObjects(Globals::SelfieModeHeads().size()) {}

// Compares lock state alone, so two different heads can tie; the order within a tie is left to the
// sort.
int CharacterManager::CompareHeads(SelfieModeHeads lhs, SelfieModeHeads rhs) {
    const Save::SaveData& save = Globals::SaveData();
    const bool left = save.GetIsHeadUnlocked(lhs);
    const bool right = save.GetIsHeadUnlocked(rhs);
    if (left && !right) return -1;
    if (!left && right) return 1;
    return 0;
}

void CharacterManager::Awake() {
    m_currentIndex = 0;
    m_availableSelfieModeHeads.clear();
    m_selfieModeHeadToObject.clear();
    ForEachHeadSlot(m_alienHeadObjects, "CharacterManager", "m_alienHeadObjects",
                    [&](SelfieModeHeads head, const engine::Ref<engine::SceneObject>& object) {
                        // A head without an object enters neither container, so stepping through
                        // the roster passes over it.
                        if (!object) return;
                        m_availableSelfieModeHeads.push_back(head);
                        m_selfieModeHeadToObject.emplace(head, object);
                    });
    // Stable, so that heads of one lock state keep their value order.
    std::stable_sort(m_availableSelfieModeHeads.begin(), m_availableSelfieModeHeads.end(),
                     [](SelfieModeHeads a, SelfieModeHeads b) { return CompareHeads(a, b) < 0; });
    if (m_availableSelfieModeHeads.empty())
        engine::LogWarning("CharacterManager: no head has an object; the roster is empty");
}

void CharacterManager::Start() {
    HideCharacters();
}

void CharacterManager::OnDestroy() {
    m_onCharacterChanged.RemoveAllListeners();
}

bool CharacterManager::RosterEmpty(const char* what) const {
    if (!m_availableSelfieModeHeads.empty()) return false;
    engine::LogWarning("CharacterManager: {} with an empty roster", what);
    return true;
}

SelfieModeHeads CharacterManager::CurrentSelfieModeHead() const {
    if (RosterEmpty("CurrentSelfieModeHead")) return SelfieModeHeads::BOULDRON;
    return m_availableSelfieModeHeads[static_cast<std::size_t>(m_currentIndex)];
}

engine::SceneObject* CharacterManager::HeadObject(SelfieModeHeads head) const {
    auto it = m_selfieModeHeadToObject.find(head);
    // Null covers two cases: the head has no entry, or its object has been destroyed since Awake.
    return it == m_selfieModeHeadToObject.end() ? nullptr : it->second.Get();
}

engine::SceneObject* CharacterManager::CurrentSelfieModeHeadObject() const {
    // Tests the roster directly and not through RosterEmpty, so asking for the object of an empty
    // roster logs no warning.
    if (m_availableSelfieModeHeads.empty()) return nullptr;
    return HeadObject(m_availableSelfieModeHeads[static_cast<std::size_t>(m_currentIndex)]);
}

void CharacterManager::SetCurrentIndex(int value) {
    if (RosterEmpty("setting CurrentIndex")) return;
    // Taken before the index changes, as the event reports it as the second argument.
    const SelfieModeHeads previous = m_availableSelfieModeHeads[static_cast<std::size_t>(m_currentIndex)];
    const int length = static_cast<int>(m_availableSelfieModeHeads.size());
    m_currentIndex = value;
    // With 4 heads, 4 becomes 0 and -1 becomes 3. This is no modulo: 9 also gives 0, and -3 also
    // gives 3.
    if (value >= length)
        m_currentIndex = 0;
    else if (value < 0)
        m_currentIndex = length - 1;
    // Raised after the index is stored, so a listener that asks for the current head gets the new
    // one.
    m_onCharacterChanged.Invoke(m_availableSelfieModeHeads[static_cast<std::size_t>(m_currentIndex)],
                                previous);
}

void CharacterManager::HideCharacters() {
    for (SelfieModeHeads head : m_availableSelfieModeHeads)
        if (engine::SceneObject* object = HeadObject(head)) object->SetActive(false);
}

void CharacterManager::ShowCharacter() {
    if (RosterEmpty("ShowCharacter")) return;
    HideCharacters();
    if (engine::SceneObject* current = CurrentSelfieModeHeadObject()) current->SetActive(false);
}

void CharacterManager::NextCharacter() {
    // Checked here as well so that an empty roster logs one warning under this method's name, not
    // one from each of the two calls below.
    if (RosterEmpty("NextCharacter")) return;
    SetCurrentIndex(m_currentIndex + 1);
    ShowCharacter();
}

void CharacterManager::PreviousCharacter() {
    if (RosterEmpty("PreviousCharacter")) return;
    // From index 0 this passes -1, which SetCurrentIndex turns into the last entry. Listeners are
    // told of the change before ShowCharacter runs.
    SetCurrentIndex(m_currentIndex - 1);
    ShowCharacter();
}

}  // namespace Zorbel::SelfieMode
