/*
 * Moves a canvas group's opacity over time through the range `alpha`, which clamps what is
 * written. FadeIn and FadeOut put a new coroutine into `fadeSequence`; each coroutine reads its
 * start from the group itself, so a fade that replaces another continues from the opacity on
 * screen.
 */
#include "kit/canvas/canvas_group_fader.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

void CanvasGroupFader::Awake() {
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (fadeOutOnAwake && canvasGroup) canvasGroup->SetAlpha(0.0f);
}

engine::CanvasGroup* CanvasGroupFader::Group() {
    engine::CanvasGroup* group = canvasGroup.Get();
    if (!group)
        engine::LogWarning("CanvasGroupFader on '{}' has no canvas group to fade", GetSceneObject().Name());
    return group;
}

void CanvasGroupFader::FadeIn() {
    fadeSequence.SetValue(FadeInSequence(this));
}

void CanvasGroupFader::FadeOut() {
    fadeSequence.SetValue(FadeOutSequence(this));
}

// Writes to the group only: the value held in `alpha` and a running sequence stay as they are.
void CanvasGroupFader::SetToMax() {
    if (engine::CanvasGroup* group = Group()) group->SetAlpha(alpha.max());
}

void CanvasGroupFader::SetToMin() {
    if (engine::CanvasGroup* group = Group()) group->SetAlpha(alpha.min());
}

// Both sequences check the fader and its group after every frame: either may be destroyed while the
// sequence runs on the RoutineManager.
engine::Routine CanvasGroupFader::FadeInSequence(engine::Ref<CanvasGroupFader> self) {
    engine::CanvasGroup* group = self ? self->Group() : nullptr;
    if (!group) co_return;
    if (self->setsInteractability) {
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    const float a0 = group->alpha();
    self->alpha.SetValue(a0);
    if (!(self->fadeDuration > 0.0f)) {
        // The range clamps this, so with a maximum of 0.8 the group ends at 0.8.
        self->alpha.SetValue(1.0f);
        group->SetAlpha(self->alpha.value());
        co_return;
    }
    const float duration = self->fadeDuration * (1.0f - self->alpha.percentage());
    float t = 0.0f;
    // At a percentage of 1 the duration is 0, so the loop and its division are skipped.
    while (t < duration) {
        t += engine::Time::unscaledDeltaTime();
        // From a0 = 0.25 with the default range and a `fadeDuration` of 0.5, the duration is
        // 0.375; at t = 0.1875 this gives 0.625. The last step can overshoot, and the clamp
        // absorbs it.
        self->alpha.SetValue(a0 + (1.0f - a0) * t / duration);
        group->SetAlpha(self->alpha.value());
        co_await engine::NextFrame();
        // The raw group pointer must be fetched again after each wait, since the group may have
        // gone meanwhile.
        if (!self || !(group = self->canvasGroup.Get())) co_return;
    }
}

engine::Routine CanvasGroupFader::FadeOutSequence(engine::Ref<CanvasGroupFader> self) {
    engine::CanvasGroup* group = self ? self->Group() : nullptr;
    if (!group) co_return;
    if (self->setsInteractability) {
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    const float a0 = group->alpha();
    self->alpha.SetValue(a0);
    if (!(self->fadeDuration > 0.0f)) {
        self->alpha.SetToMin();
        group->SetAlpha(self->alpha.value());
        co_return;
    }
    const float duration = self->fadeDuration * self->alpha.percentage();
    float t = 0.0f;
    while (t < duration) {
        t += engine::Time::unscaledDeltaTime();
        // From a0 = 0.5 with the default range and a `fadeDuration` of 0.5, the duration is 0.25
        // and the value reaches 0 at t = 0.125.
        self->alpha.SetValue(a0 - t / duration);
        group->SetAlpha(self->alpha.value());
        co_await engine::NextFrame();
        if (!self || !(group = self->canvasGroup.Get())) co_return;
    }
}
