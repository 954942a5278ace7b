/*
 * Drives canvas groups from UI controls by choosing between two helper pairs: SetInteractive,
 * which changes opacity and input flags together, and the plain Show and Hide, which change
 * opacity alone. The matcher is pushed by its toggle's change event through MatchToggle, while the
 * toggler acts when called and reads the group's current opacity to decide which way to flip.
 */
#include "kit/canvas/canvas_group_toggles.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "kit/canvas/canvas_group_extensions.h"

// ---- CanvasGroupToggleMatcher ----------------------------------------------------------------

void CanvasGroupToggleMatcher::Awake() {
    // A group assigned in the scene data wins over the one on this object.
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    // The listener added in OnEnable hears only later changes, so the toggle's present state has
    // to be applied here.
    if (canvasGroup && toggleToMatch) MatchToggle(toggleToMatch->isOn());
}

void CanvasGroupToggleMatcher::OnEnable() {
    if (toggleToMatch)
        toggleToMatch->onValueChanged.AddListener(this, &CanvasGroupToggleMatcher::MatchToggle);
}

// Mirrors OnEnable with the same object and method, so repeated enabling does not pile up
// listeners.
void CanvasGroupToggleMatcher::OnDisable() {
    if (toggleToMatch)
        toggleToMatch->onValueChanged.RemoveListener(this, &CanvasGroupToggleMatcher::MatchToggle);
}

void CanvasGroupToggleMatcher::Show() {
    engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) {
        engine::LogWarning("CanvasGroupToggleMatcher on '{}' has no canvas group", GetSceneObject().Name());
        return;
    }
    if (isInteractive) {
        Extensions::SetInteractive(*group, true, fadeDuration);
    } else {
        // `fadeDuration` plays no part here: without `isInteractive` the change is immediate.
        Extensions::Show(*group);
    }
}

void CanvasGroupToggleMatcher::Hide() {
    engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) {
        engine::LogWarning("CanvasGroupToggleMatcher on '{}' has no canvas group", GetSceneObject().Name());
        return;
    }
    if (isInteractive) {
        Extensions::SetInteractive(*group, false, fadeDuration);
    } else {
        Extensions::Hide(*group);
    }
}

void CanvasGroupToggleMatcher::MatchToggle(bool on) {
    if (on) {
        Show();
    } else {
        Hide();
    }
}

// ---- CanvasGroupToggler ----------------------------------------------------------------------

void CanvasGroupToggler::Start() {
    canvasGroup = GetComponent<engine::CanvasGroup>();
}

// The group is looked up in Start, so a call made before that warns and does nothing unless
// `canvasGroup` was set by other means.
engine::CanvasGroup* CanvasGroupToggler::Group() {
    engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) engine::LogWarning("CanvasGroupToggler on '{}' has no canvas group", GetSceneObject().Name());
    return group;
}

void CanvasGroupToggler::Show() {
    engine::CanvasGroup* group = Group();
    if (!group) return;
    if (isInteractive) {
        // A duration of 0 makes SetInteractive skip the GameController and apply the end state
        // directly.
        Extensions::SetInteractive(*group, true, 0.0f);
    } else {
        Extensions::Show(*group);
    }
}

void CanvasGroupToggler::Hide() {
    engine::CanvasGroup* group = Group();
    if (!group) return;
    if (isInteractive) {
        Extensions::SetInteractive(*group, false, 0.0f);
    } else {
        Extensions::Hide(*group);
    }
}

void CanvasGroupToggler::Toggle() {
    engine::CanvasGroup* group = Group();
    if (!group) return;
    // A half-faded group counts as shown: at opacity 0.3 the toggle hides it.
    if (group->alpha() != 0.0f) {
        Hide();
    } else {
        Show();
    }
}

bool CanvasGroupToggler::OtherGroupVisible() const {
    // Empty references are skipped, and an empty list gives false.
    for (const auto& group : toggleGroups)
        if (group && group->alpha() > 0.0f) return true;
    return false;
}
