/*
 * Compares a head's unlock flag in the save data with a wanted value and writes the result to a
 * target when the component starts. The three components share that test and differ in the target:
 * a referenced object, a referenced component, or the `Selectable` that Awake finds on the
 * component's own object. With an empty target they log a warning and change nothing.
 */
#include "selfie/heads/head_unlock_switches.h"

#include "core/globals.h"
#include "engine/core/log.h"

namespace Zorbel::SelfieMode {

bool HeadUnlockedIs(SelfieModeHeads head, bool valueToSet) {
    // Equality lets one setting serve both senses: with `valueToSet` false, a locked head gives
    // true and an unlocked head gives false.
    return Globals::SaveData().GetIsHeadUnlocked(head) == valueToSet;
}

void SetActiveIfHeadUnlocked::Start() {
    engine::SceneObject* target = m_objectToActivate.Get();
    if (!target) {
        engine::LogWarning("SetActiveIfHeadUnlocked on '{}': no object to activate", GetSceneObject().Name());
        return;
    }
    target->SetActive(HeadUnlockedIs(m_selfieModeHead, m_valueToSet));
}

void SetEnabledIfHeadUnlocked::Start() {
    engine::Component* target = m_behaviourToEnable.Get();
    if (!target) {
        engine::LogWarning("SetEnabledIfHeadUnlocked on '{}': no component to enable",
                           GetSceneObject().Name());
        return;
    }
    target->SetEnabled(HeadUnlockedIs(m_selfieModeHead, m_valueToSet));
}

void SetInteractableIfHeadUnlocked::Awake() {
    m_selectable.Reset(GetComponent<engine::Selectable>());
}

void SetInteractableIfHeadUnlocked::Start() {
    engine::Selectable* target = m_selectable.Get();
    if (!target) {
        engine::LogWarning("SetInteractableIfHeadUnlocked on '{}': no control on the object",
                           GetSceneObject().Name());
        return;
    }
    target->interactable = HeadUnlockedIs(m_selfieModeHead, m_valueToSet);
}

}  // namespace Zorbel::SelfieMode
