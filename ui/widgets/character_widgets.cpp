/*
 * Applies loadout and unlock state to scene objects, components, controls and canvas groups. In
 * the slot family the shared Start compares the slot with m_valueToSet and passes the finished
 * result to Apply. In the unlock family the overrides receive the raw unlocked state and do their
 * own comparison, or choose an alpha. Widgets that act on their own object find the target in
 * Awake, before Start applies a value.
 */
#include "ui/widgets/character_widgets.h"

#include "engine/scene/world.h"
#include "gameplay/device/character_data.h"
#include "gameplay/device/character_slots.h"

namespace Zorbel::UI {

using Gameplay::CharacterData;
using Gameplay::InstantiateOrGetCharacterData;

void CharacterInSlotWidget::Start() {
    engine::SceneObject* holder = GetWorld().FindWithTag(InstantiateOrGetCharacterData::CHARACTER_DATA_TAG);
    CharacterData* data = holder ? holder->GetComponent<CharacterData>() : nullptr;
    if (!data) return;
    const bool filled = Gameplay::SelectedAlienExtension::IsAlien(data->GetCharacterInSlot(m_slotToCheck));
    // Equality inverts the result when m_valueToSet is false: a filled slot then gives false and
    // an empty slot gives true.
    Apply(filled == m_valueToSet);
}

void SetActiveIfCharacterInSlot::Apply(bool value) {
    if (engine::SceneObject* object = m_objectToActive.Get()) object->SetActive(value);
}

void SetEnabledIfCharacterInSlot::Apply(bool value) {
    if (engine::Component* behaviour = m_behaviourToEnable.Get()) behaviour->SetEnabled(value);
}

void SetInteractableIfCharacterInSlot::Awake() {
    m_selectable = engine::Ref<engine::Selectable>(GetComponent<engine::Selectable>());
}

void SetInteractableIfCharacterInSlot::Apply(bool value) {
    if (engine::Selectable* selectable = m_selectable.Get()) selectable->interactable = value;
}

void SetActiveIfCharacterUnlocked::ApplyUnlocked(bool unlocked) {
    if (engine::SceneObject* object = m_objectToSetActive.Get()) object->SetActive(unlocked == m_valueToSet);
}

void SetEnabledIfCharacterUnlocked::ApplyUnlocked(bool unlocked) {
    if (engine::Component* behaviour = m_behaviour.Get()) behaviour->SetEnabled(unlocked == m_valueToSet);
}

void SetInteractableIfCharacterUnlocked::Awake() {
    m_selectable = engine::Ref<engine::Selectable>(GetComponent<engine::Selectable>());
}

void SetInteractableIfCharacterUnlocked::ApplyUnlocked(bool unlocked) {
    if (engine::Selectable* selectable = m_selectable.Get())
        selectable->interactable = (unlocked == m_valueToSet);
}

void SetAlphaIfCharacterUnlocked::Awake() {
    m_canvasGroup = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
}

void SetAlphaIfCharacterUnlocked::ApplyUnlocked(bool unlocked) {
    // The two alpha values already cover both states, so this widget has no m_valueToSet to
    // compare with.
    if (engine::CanvasGroup* group = m_canvasGroup.Get())
        group->SetAlpha(unlocked ? m_unlockedAlphaValue : m_lockedAlphaValue);
}

}  // namespace Zorbel::UI
