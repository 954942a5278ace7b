/*
 * Maps screen slots to loadout slots, holds the one active slot and switches a component by it.
 * SetActiveSlot stores the slot and raises an event; EnableIfActiveSlot applies the current slot
 * when it starts, then follows that event until it is destroyed.
 */
#include "ui/alien_select/character_slot.h"

#include "engine/core/log.h"

namespace Zorbel::UI::AlienSelect {

bool CharacterSlotExtension::TryGetGameplaySlot(CharacterSlot uiSlot, Gameplay::CharacterSlot& gameplaySlot) {
    switch (uiSlot) {
        case CharacterSlot::SLOT_ONE:
            gameplaySlot = Gameplay::CharacterSlot::SLOT_ONE;
            return true;
        case CharacterSlot::SLOT_TWO:
            gameplaySlot = Gameplay::CharacterSlot::SLOT_TWO;
            return true;
        case CharacterSlot::SLOT_THREE:
            gameplaySlot = Gameplay::CharacterSlot::SLOT_THREE;
            return true;
        case CharacterSlot::NONE:
            break;
    }
    // The output is written on failure too, so callers must check the result or NONE would pass
    // for SLOT_ONE.
    gameplaySlot = Gameplay::CharacterSlot::SLOT_ONE;
    return false;
}

void CharacterSlotManager::SetActiveSlot(CharacterSlot slot) {
    const CharacterSlot previous = m_activeSlot;
    // Stored before the event, because listeners such as EnableIfSelectedCharacter read
    // ActiveSlot() instead of the arguments.
    m_activeSlot = slot;
    m_onActiveSlotChanged.Invoke(slot, previous);
}

void EnableIfActiveSlot::Awake() {
    m_characterSlotInfo.Reset(GetComponent<CharacterSlotInfo>());
}

void EnableIfActiveSlot::Start() {
    CharacterSlotManager* manager = m_manager.Get();
    if (!manager) {
        engine::LogWarning("EnableIfActiveSlot on '{}' has no slot manager", GetSceneObject().Name());
        return;
    }
    Apply(manager->ActiveSlot());
    manager->OnActiveSlotChanged().AddListener(this, &EnableIfActiveSlot::OnActiveSlotChanged);
}

void EnableIfActiveSlot::OnDestroy() {
    if (CharacterSlotManager* manager = m_manager.Get())
        manager->OnActiveSlotChanged().RemoveListener(this, &EnableIfActiveSlot::OnActiveSlotChanged);
}

void EnableIfActiveSlot::OnActiveSlotChanged(CharacterSlot current, CharacterSlot) {
    Apply(current);
}

void EnableIfActiveSlot::Apply(CharacterSlot active) {
    engine::Component* behaviour = m_behaviour.Get();
    const CharacterSlotInfo* info = m_characterSlotInfo.Get();
    // Two NONE values match as well, so an object whose own slot is NONE has its behaviour enabled
    // while no slot is active.
    if (behaviour && info) behaviour->SetEnabled(active == info->Slot());
}

}  // namespace Zorbel::UI::AlienSelect
