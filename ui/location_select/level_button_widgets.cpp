/*
 * Turns saved progress into the look of a level button. The unlock widgets cache their neighbours
 * in Awake and on each OnEnable take the same two steps: from container to level key, then from
 * key to the save record's unlocked flag. If no level is found, a warning is logged and the target
 * stays as it was. The star widget shares the key step but reads a rating instead, once, in Start.
 */
#include "ui/location_select/level_button_widgets.h"

#include <algorithm>
#include <string>

#include "core/globals.h"
#include "core/levels/level_data.h"
#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace Zorbel::UI::LocationSelection {

namespace {

// The level key of the container's level; false (logged) when the widget has no level to ask about.
bool TryGetLevelKey(const engine::Component& widget, const LevelDataContainer* container, std::string& key) {
    const Levels::LevelData* level = container ? container->Data() : nullptr;
    // Covers both a missing container and a container without data, so callers can pass an unset
    // reference straight in.
    if (!level) {
        engine::LogWarning("The level button '{}' has no level to show", widget.GetSceneObject().Name());
        return false;
    }
    key = Levels::LevelUtils::ChapterAndLevelToString(level->Chapter(), level->LevelType());
    return true;
}

// Writes `unlocked` only when it returns true; the callers return early on false, before they
// touch their target.
bool TryGetIsLevelUnlocked(const engine::Component& widget, const LevelDataContainer* container,
                           bool& unlocked) {
    std::string key;
    if (!TryGetLevelKey(widget, container, key)) return false;
    unlocked = Globals::SaveData().GetIsLevelUnlocked(key);
    return true;
}

}  // namespace

void SetBehaviourEnabledIfLevelUnlocked::Awake() {
    m_levelDataContainer.Reset(GetComponent<LevelDataContainer>());
}

// Asking here and not in Awake means that hiding and showing the button again picks up a level
// unlocked in between.
void SetBehaviourEnabledIfLevelUnlocked::OnEnable() {
    bool unlocked = false;
    if (!TryGetIsLevelUnlocked(*this, m_levelDataContainer.Get(), unlocked)) return;
    if (engine::Component* behaviour = m_behaviourToEnable.Get()) behaviour->SetEnabled(unlocked);
}

void SetCanvasGroupAlphaIfLevelUnlocked::Awake() {
    m_canvasGroup.Reset(GetComponent<engine::CanvasGroup>());
    m_levelDataContainer.Reset(GetComponent<LevelDataContainer>());
}

void SetCanvasGroupAlphaIfLevelUnlocked::OnEnable() {
    bool unlocked = false;
    if (!TryGetIsLevelUnlocked(*this, m_levelDataContainer.Get(), unlocked)) return;
    if (engine::CanvasGroup* group = m_canvasGroup.Get())
        group->SetAlpha(unlocked ? m_unlockedAlphaValue : m_lockedAlphaValue);
}

void SetObjectActiveIfLevelUnlocked::Awake() {
    m_levelDataContainer.Reset(GetComponent<LevelDataContainer>());
}

void SetObjectActiveIfLevelUnlocked::OnEnable() {
    bool unlocked = false;
    if (!TryGetIsLevelUnlocked(*this, m_levelDataContainer.Get(), unlocked)) return;
    if (engine::SceneObject* object = m_objectToEnable.Get()) object->SetActive(unlocked);
}

void SetInteractableIfLevelUnlocked::Awake() {
    m_selectable.Reset(GetComponent<engine::Selectable>());
    m_levelDataContainer.Reset(GetComponent<LevelDataContainer>());
}

// Writes the flag both ways, so a control set interactable in the scene is still switched off for
// a locked level.
void SetInteractableIfLevelUnlocked::OnEnable() {
    bool unlocked = false;
    if (!TryGetIsLevelUnlocked(*this, m_levelDataContainer.Get(), unlocked)) return;
    if (engine::Selectable* selectable = m_selectable.Get()) selectable->interactable = unlocked;
}

void SetLevelRating::Start() {
    std::string key;
    // This container is a reflected field, not fetched in an Awake as in the other widgets; left
    // unassigned, no star is laid out.
    if (!TryGetLevelKey(*this, m_levelDataContainer.Get(), key)) return;
    // An edited save may hold any number; three stars are laid out whatever it says.
    const int filled = std::clamp(static_cast<int>(Globals::SaveData().GetLevelRating(key)), 0, 3);
    engine::Transform& self = GetTransform();
    // A rating of 2 gives filled, filled, empty; 0 gives three empty stars and 7 is clamped to
    // three filled. A star that fails to instantiate is logged and the loop goes on.
    for (int i = 0; i < 3; ++i) {
        const engine::TemplateRef<>& star = i < filled ? m_filledStarTemplate : m_emptyStarTemplate;
        if (!engine::Instantiate(star, self.Position(), self.Rotation(), &self))
            engine::LogWarning("SetLevelRating on '{}' has no {} star template", GetSceneObject().Name(),
                               i < filled ? "filled" : "empty");
    }
}

}  // namespace Zorbel::UI::LocationSelection
