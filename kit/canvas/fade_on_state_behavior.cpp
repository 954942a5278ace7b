/*
 * Ties an object's visibility to the game state: each state change is tested against
 * `stateToMatch` and becomes a fade in or a fade out followed by deactivation. Start subscribes to
 * the shared state and OnDestroy unsubscribes, so changes still arrive while the object is
 * inactive and can bring it back.
 */
#include "kit/canvas/fade_on_state_behavior.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

void FadeOnStateBehavior::Awake() {
    fader = GetComponent<CanvasGroupFader>();
}

void FadeOnStateBehavior::Start() {
    GameController::state().OnChanged.AddListener<&FadeOnStateBehavior::EnableCheck>(this);
    // The event reports only changes, so the current state is applied by hand.
    EnableCheck(GameController::state().value());
    initialized_ = true;
}

void FadeOnStateBehavior::OnDestroy() {
    // Without a Start there is no listener to remove.
    if (initialized_)
        GameController::state().OnChanged.RemoveListener<&FadeOnStateBehavior::EnableCheck>(this);
}

void FadeOnStateBehavior::EnableCheck(State state) {
    const bool matches = StateFlags::PhaseMatches(state, stateToMatch);
    if (!fader) {
        engine::LogError(
            "FadeOnStateBehavior on '{}' has no CanvasGroupFader: the object is switched without a fade",
            GetSceneObject().Name());
        // An empty routine displaces a pending fade-out, which could otherwise deactivate the
        // object later.
        currentSequence.SetValue(engine::Routine());
        GetSceneObject().SetActive(matches);
        return;
    }
    currentSequence.SetValue(matches ? FadeInSequence(this) : FadeOutSequence(this));
}

engine::Routine FadeOnStateBehavior::FadeInSequence(engine::Ref<FadeOnStateBehavior> self) {
    if (!self) co_return;
    self->GetSceneObject().SetActive(true);
    if (CanvasGroupFader* fader = self->fader.Get()) fader->FadeIn();
}

engine::Routine FadeOnStateBehavior::FadeOutSequence(engine::Ref<FadeOnStateBehavior> self) {
    CanvasGroupFader* fader = self ? self->fader.Get() : nullptr;
    if (!fader) co_return;
    fader->FadeOut();
    co_await engine::WaitForSeconds(fader->fadeDuration);
    // The behaviour may have been destroyed during the wait.
    if (self) self->GetSceneObject().SetActive(false);
}
