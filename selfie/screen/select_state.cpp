/*
 * Opens and closes the head selection screen and handles its two arrow buttons. `OnStart` and
 * `OnStop` mirror each other for the screen's group, the sub mask and the tracking assist. The
 * arrows go through `StepRoster`, which moves the shared `CharacterManager` and then reports the
 * new head's lock to the graph owner found in Awake. Optional scene references are skipped
 * silently, while the more important ones warn once by name.
 */
#include "selfie/screen/select_state.h"

#include <string>

#include "core/globals.h"
#include "engine/tween/ui_tweens.h"
#include "selfie/heads/character_manager.h"

namespace Zorbel::SelfieMode {

namespace {
constexpr float kSubMaskFadeSeconds = 0.5f;
}

void SelectState::Awake() {
    m_fsmOwner.Reset(GetComponent<engine::GraphOwner>());
}

void SelectState::OnStart() {
    FadeIn();
    for (const engine::Ref<engine::Button>& button : selectButtons) {
        if (engine::Button* b = button.Get()) b->interactable = true;
    }
    CharacterManager* roster = CharacterManager::Instance();
    if (roster) {
        // Characters are hidden first and the current one is shown at the end of the method, after
        // the assist has been enabled.
        roster->HideCharacters();
    } else {
        WarnMissing("CharacterManager");
    }
    if (engine::SceneObject* preview = videoPreview.Get()) preview->SetActive(true);
    if (engine::CanvasGroup* subMask = subMaskCG.Get())
        engine::TweenAlpha(*subMask, 0.0f, kSubMaskFadeSeconds);
    if (engine::CanvasGroup* emblem = prismexCG.Get()) {
        emblem->SetAlpha(1.0f);
        ToggleCanvasGroup(emblem, true);
    }
    if (UserTrackingAssist* assist = userTrackingAssist.Get()) {
        assist->systemEnabled = true;
    } else {
        WarnMissing("userTrackingAssist");
    }
    if (roster) roster->ShowCharacter();
}

void SelectState::OnUpdate() {
    // This runs on every update of the state, so a calibration object activated elsewhere is
    // switched off again while the state is active.
    if (engine::SceneObject* calibration = calibrationUI.Get()) calibration->SetActive(false);
}

void SelectState::OnStop() {
    if (UserTrackingAssist* assist = userTrackingAssist.Get()) {
        assist->systemEnabled = false;
    } else {
        WarnMissing("userTrackingAssist");
    }
    // The sub mask runs opposite to the screen: it fades to 0 on opening and back to 1 on closing.
    if (engine::CanvasGroup* subMask = subMaskCG.Get())
        engine::TweenAlpha(*subMask, 1.0f, kSubMaskFadeSeconds);
    engine::CanvasGroup* group = myCG.Get();
    // This check comes last so that a missing group does not keep the assist and sub mask from
    // being reset.
    if (!group) {
        WarnMissing("myCG");
        return;
    }
    ToggleCanvasGroup(group, false);
    engine::TweenAlpha(*group, 0.0f, 0.0f);
}

void SelectState::OnPreviousButton() {
    StepRoster(-1);
}

void SelectState::OnNextButton() {
    StepRoster(1);
}

void SelectState::StepRoster(int step) {
    CharacterManager* roster = CharacterManager::Instance();
    if (!roster) {
        WarnMissing("CharacterManager");
        return;
    }
    // The sum is passed on unclamped: from index 0 the previous button asks for -1, so range
    // handling rests with `SetCurrentIndex`.
    roster->SetCurrentIndex(roster->CurrentIndex() + step);
    roster->ShowCharacter();
    // The head is read back after the step, so the event describes the head landed on, not the one
    // left.
    const bool unlocked = Globals::SaveData().GetIsHeadUnlocked(roster->CurrentSelfieModeHead());
    engine::GraphOwner* owner = m_fsmOwner.Get();
    if (!owner) {
        WarnMissing("m_fsmOwner");
        return;
    }
    owner->SendEvent(std::string(unlocked ? CHARACTER_UNLOCKED : CHARACTER_LOCKED));
}

}  // namespace Zorbel::SelfieMode
