/*
 * Scrolls an overlay's texture offsets through a chain of one-frame routines. Update decides when
 * a chain starts, PlayEffect moves the offsets and starts its successor, and StopEffect ends the
 * run by clearing isPlaying. The timer is shared: it spaces out the starts and also ends the
 * running effect.
 */
#include "selfie/effects/scroll_normal_simple_nimbo.h"

#include "engine/core/clock.h"
#include "selfie/effects/effects_gate.h"
#include "selfie/screen/state_manager.h"

namespace TorqFramework {

void ScrollNormalSimpleNimbo::Start() {
    if (engine::Renderer* overlay = effectRenderer.Get()) overlay->GetSceneObject().SetActive(false);
}

void ScrollNormalSimpleNimbo::Update() {
    if (!Zorbel::SelfieMode::StateManager::IsSelecting() || !HeadShown()) return;
    // Time outside selection or with the head hidden isn't counted, neither towards the next start
    // nor towards the running effect's duration.
    timer += engine::Time::deltaTime();
    // HeadShown has already ruled out an empty mesh reference.
    const float weight = rend.Get()->GetBlendShapeWeight(kBlendShape);
    if (weight > threshold && Zorbel::SelfieMode::EffectsAllowed(transformEffect) && !isPlaying &&
        frameFinished && timer > duration) {
        timer = 0.0f;
        // Puts the offsets back to zero, so each run scrolls from the same place.
        StopEffect();
        if (engine::Renderer* overlay = effectRenderer.Get()) overlay->GetSceneObject().SetActive(true);
        StartRoutine(PlayEffect(++m_effect), "PlayEffect");
        if (Zorbel::SelfieMode::QuadfistScreenEffectController* wipe = screenEffect.Get())
            wipe->StartEffect();
    }
}

void ScrollNormalSimpleNimbo::OnDisable() {
    StopEffect();
    isPlaying = false;
    frameFinished = true;
}

void ScrollNormalSimpleNimbo::StopEffect() {
    // Cleared before the overlay check, so the chain ends even when there is no overlay.
    isPlaying = false;
    engine::Renderer* overlay = effectRenderer.Get();
    if (!overlay) return;
    engine::Material* material = overlay->material();
    if (material) {
        material->SetMainTextureOffset(engine::Vector2(0.0f));
        material->SetTextureOffset(kBumpMap, engine::Vector2(0.0f));
    }
    overlay->GetSceneObject().SetActive(false);
}

// One step of the scroll. The next step is started at the end of this frame and so first waits
// for the end of the next one; this step then marks its frame finished after the next one began.
engine::Routine ScrollNormalSimpleNimbo::PlayEffect(unsigned effect) {
    isPlaying = true;
    frameFinished = false;
    const float dt = engine::Time::deltaTime();
    const engine::Vector2 step(dt * _SpeedX, dt * _SpeedY);
    if (engine::Renderer* overlay = effectRenderer.Get()) {
        if (engine::Material* material = overlay->material()) {
            const engine::Vector2 offset = material->mainTextureOffset() + step;
            material->SetMainTextureOffset(offset);
            // The bump map runs one step ahead of the main texture: at speed 0.5 and a 0.02 s
            // frame, a main offset of 0.01 goes with a bump offset of 0.02.
            material->SetTextureOffset(kBumpMap, offset + step);
        }
    }
    if (timer > duration) StopEffect();
    co_await engine::WaitForEndOfFrame();
    // Returns without touching frameFinished, which by now belongs to the newer chain.
    if (effect != m_effect) co_return;
    if (isPlaying) {
        if (HeadShown()) {
            StartRoutine(PlayEffect(effect), "PlayEffect");
        } else {
            StopEffect();
        }
    }
    frameFinished = true;
}

bool ScrollNormalSimpleNimbo::HeadShown() const {
    const engine::SkinnedMeshRenderer* mesh = rend.Get();
    return mesh && mesh->GetSceneObject().ActiveInHierarchy();
}

}  // namespace TorqFramework
