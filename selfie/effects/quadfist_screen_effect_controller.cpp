/*
 * Plays a full-screen wipe as a chain of timed callbacks: delay, reveal, mask growth, then fade.
 * StartEffect is the only way in, and a timer advanced in Update limits how often it is accepted.
 */
#include "selfie/effects/quadfist_screen_effect_controller.h"

#include "engine/core/clock.h"
#include "engine/tween/ui_tweens.h"

namespace Zorbel::SelfieMode {

void QuadfistScreenEffectController::Awake() {
    if (engine::RectTransform* mask = maskRT.Get())
        engine::TweenSizeDelta(*mask, engine::Vector2(0.0f), 0.0f);
}

void QuadfistScreenEffectController::Update() {
    m_timer += engine::Time::deltaTime();
}

void QuadfistScreenEffectController::StartEffect() {
    // A refused call leaves the timer alone, so calling every frame can't push the next start
    // back. With the defaults a restart accepted at 3.0 s reveals at 4.0 s, after the previous
    // fade ended at 3.6 s.
    if (!(effectCooldown <= m_timer)) return;
    m_timer = 0.0f;
    EffectSequence();
}

// Each step is a callback of the one before; none runs once the controller is gone.
void QuadfistScreenEffectController::EffectSequence() {
    engine::NewTweenSequence().SetDelay(appendDelay).SetTarget(this).OnComplete([this] { Reveal(); });
}

void QuadfistScreenEffectController::GrowMask() {
    // The mask's tween is not given this controller as its target, so the callback checks a Ref
    // instead of holding a bare pointer.
    engine::Ref<QuadfistScreenEffectController> self(this);
    auto next = [self] {
        if (QuadfistScreenEffectController* controller = self.Get()) controller->FadeOut();
    };
    engine::RectTransform* mask = maskRT.Get();
    if (!mask) {
        // Without a mask the image still fades at the time it would have.
        engine::NewTweenSequence().SetDelay(kGrowSeconds).SetTarget(this).OnComplete(next);
        return;
    }
    mask->SetSizeDelta(engine::Vector2(0.0f));
    engine::TweenSizeDelta(*mask, engine::Vector2(kFullSize), kGrowSeconds)
        .SetEase(engine::Ease::InQuint)
        .OnComplete(next);
}

void QuadfistScreenEffectController::Reveal() {
    // The previous run's fade left the alpha at zero.
    if (engine::Image* image = effectImage.Get()) image->color.a = 1.0f;
    GrowMask();
}

void QuadfistScreenEffectController::FadeOut() {
    if (engine::Image* image = effectImage.Get())
        engine::TweenAlpha(*image, 0.0f, kFadeSeconds).SetDelay(kHoldSeconds).SetEase(engine::Ease::Linear);
}

}  // namespace Zorbel::SelfieMode
