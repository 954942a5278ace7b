/*
 * Switches canvas groups to a shown or hidden state, at once or through coroutines that move the
 * opacity frame by frame. SetInteractive chooses between FadeIn or FadeOut, run by the
 * GameController, and the immediate SetShown. FadeOut drops the interaction flags before its first
 * frame, while FadeIn raises them only at its end.
 */
#include "kit/canvas/canvas_group_extensions.h"

#include "engine/core/clock.h"
#include "kit/app/game_controller.h"

namespace Extensions {

namespace {
// Amount by which the helper fades run ahead of their clock.
constexpr float kFadeLead = 0.135f;

void SetShown(engine::CanvasGroup& group, bool shown) {
    group.SetAlpha(shown ? 1.0f : 0.0f);
    group.interactable = shown;
    group.blocksRaycasts = shown;
}
}  // namespace

void Show(engine::CanvasGroup& group) {
    group.SetAlpha(1.0f);
}

void Hide(engine::CanvasGroup& group) {
    group.SetAlpha(0.0f);
}

void SetInteractive(engine::CanvasGroup& group, bool value, float duration) {
    if (duration != 0.0f) {
        GameController* controller = GameController::instance();
        if (controller && controller->GetSceneObject().ActiveInHierarchy()) {
            controller->StartRoutine(value ? FadeIn(group, duration) : FadeOut(group, duration));
            return;
        }
    }
    SetShown(group, value);
}

engine::Routine FadeIn(engine::Ref<engine::CanvasGroup> group, float duration) {
    if (!group) co_return;
    if (!(duration > 0.0f)) {
        SetShown(*group, true);
        co_return;
    }
    // Starting partway shortens the fade: at opacity 0.25 with a duration of 2, t begins at 0.5
    // and 1.5 seconds remain.
    float t = group->alpha() * duration;
    while (t <= duration) {
        // The lead pushes this value past 1 near the end (1.135 at t == duration), so the closing
        // SetShown is what settles the opacity on exactly 1.
        group->SetAlpha(kFadeLead + t / duration);
        t += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
        if (!group) co_return;
    }
    SetShown(*group, true);
}

engine::Routine FadeOut(engine::Ref<engine::CanvasGroup> group, float duration) {
    if (!group) co_return;
    group->interactable = false;
    group->blocksRaycasts = false;
    if (!(duration > 0.0f)) {
        group->SetAlpha(0.0f);
        co_return;
    }
    float t = (1.0f - group->alpha()) * duration;
    while (t <= duration) {
        group->SetAlpha(1.0f - (kFadeLead + t / duration));
        t += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
        if (!group) co_return;
    }
    group->SetAlpha(0.0f);
}

}  // namespace Extensions
