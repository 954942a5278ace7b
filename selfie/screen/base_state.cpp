/*
 * Shows and hides a screen state's canvas group and switches its input along with it. The
 * component's Start hides the group, whereas `OnStart`, `OnUpdate` and `OnStop` are the state's
 * own callbacks, run from outside.
 */
#include "selfie/screen/base_state.h"

#include "engine/core/log.h"
#include "engine/tween/ui_tweens.h"

namespace Zorbel::SelfieMode {

void BaseState::Start() {
    engine::CanvasGroup* group = myCG.Get();
    if (!group) return;
    group->SetAlpha(0.0f);
    ToggleCanvasGroup(group, false);
}

void BaseState::OnStart() {
    FadeIn();
}

void BaseState::OnUpdate() {}

void BaseState::OnStop() {
    engine::CanvasGroup* group = myCG.Get();
    if (!group) {
        WarnMissing("myCG");
        return;
    }
    // Input goes off before the fade, the reverse of `FadeIn`, so a group on its way out takes no
    // clicks.
    ToggleCanvasGroup(group, false);
    engine::TweenAlpha(*group, 0.0f, 0.0f);
}

void BaseState::FadeIn() {
    engine::CanvasGroup* group = myCG.Get();
    if (!group) {
        WarnMissing("myCG");
        return;
    }
    engine::Ref<engine::CanvasGroup> target(group);
    // The callback holds a reference rather than the raw pointer; if the group is gone by then,
    // `ToggleCanvasGroup` gets null and returns.
    engine::TweenAlpha(*group, 1.0f, 0.0f).OnComplete([target] { ToggleCanvasGroup(target.Get(), true); });
}

void BaseState::FadeOut() {
    // The qualified call skips overrides: on a `SelectState` this hides the group but leaves the
    // tracking assist and sub mask as they are.
    BaseState::OnStop();
}

void BaseState::ToggleCanvasGroup(engine::CanvasGroup* group, bool state) {
    if (!group) return;
    group->interactable = state;
    group->blocksRaycasts = state;
}

void BaseState::WarnMissing(const char* field) {
    if (!warned_.insert(field).second) return;
    engine::LogWarning("Selfie screen on '{}': no {}; that step is skipped", GetSceneObject().Name(), field);
}

}  // namespace Zorbel::SelfieMode
