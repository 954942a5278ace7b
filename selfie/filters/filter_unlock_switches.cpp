/*
 * Three start-up switches compare a filter's saved unlock flag with a wanted value and write the
 * result to an object, a component or a control. All go through FilterUnlockedIs, and a missing
 * target gives a warning and no change.
 */
#include "selfie/filters/filter_unlock_switches.h"

#include "core/globals.h"
#include "engine/core/log.h"

namespace Zorbel::SelfieMode {

bool FilterUnlockedIs(SelfieModeFilters filter, bool valueToSet) {
    // Equality lets one switch work both ways: with `valueToSet` false a locked filter gives true,
    // so the target is on while the filter is locked; with true it is on once unlocked.
    return Globals::SaveData().GetIsFilterUnlocked(filter) == valueToSet;
}

void SetActiveIfFilterUnlocked::Start() {
    engine::SceneObject* target = m_objectToActivate.Get();
    if (!target) {
        engine::LogWarning("SetActiveIfFilterUnlocked on '{}': no object to activate",
                           GetSceneObject().Name());
        return;
    }
    // Both outcomes are written, so the active state set in the scene is overwritten either way.
    target->SetActive(FilterUnlockedIs(m_filter, m_valueToSet));
}

void SetEnabledIfFilterUnlocked::Start() {
    engine::Component* target = m_behaviourToEnable.Get();
    if (!target) {
        engine::LogWarning("SetEnabledIfFilterUnlocked on '{}': no component to enable",
                           GetSceneObject().Name());
        return;
    }
    target->SetEnabled(FilterUnlockedIs(m_filter, m_valueToSet));
}

void SetInteractableIfFilterUnlocked::Awake() {
    // The control is not a reflected field; it is taken from this object here, ahead of its use in
    // Start.
    m_selectable.Reset(GetComponent<engine::Selectable>());
}

void SetInteractableIfFilterUnlocked::Start() {
    engine::Selectable* target = m_selectable.Get();
    if (!target) {
        engine::LogWarning("SetInteractableIfFilterUnlocked on '{}': no control on the object",
                           GetSceneObject().Name());
        return;
    }
    target->interactable = FilterUnlockedIs(m_filter, m_valueToSet);
}

}  // namespace Zorbel::SelfieMode
