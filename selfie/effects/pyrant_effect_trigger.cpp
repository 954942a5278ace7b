/*
 * Polls one blend-shape weight each frame and drives the head's animator flag together with a
 * separate overlay controller. Both sides are skipped when their reference is empty, so either
 * works without the other.
 */
#include "selfie/effects/pyrant_effect_trigger.h"

#include "selfie/effects/effects_gate.h"

namespace Zorbel::SelfieMode {

void PyrantEffectTrigger::Awake() {
    m_animator.Reset(GetComponent<engine::Animator>());
    if (!rend.Get()) rend.Reset(GetComponent<engine::SkinnedMeshRenderer>());
}

void PyrantEffectTrigger::OnEnable() {
    SetActivated(false);
}

void PyrantEffectTrigger::OnDisable() {
    SetActivated(false);
    EndScreenEffect();
}

void PyrantEffectTrigger::Update() {
    const engine::SkinnedMeshRenderer* mesh = rend.Get();
    if (!mesh) return;
    const float weight = mesh->GetBlendShapeWeight(targetBlendShapeIndex);
    if (weight > triggerThreshold) {
        // A show that bars effects only blocks the raise; an effect already running goes on until
        // the weight drops.
        if (!EffectsAllowed(transformEffect)) return;
        SetActivated(true);
        // Repeated every frame while the weight stays high; StartEffect only sets the same flag
        // again.
        if (PyrantScreenEffectController* overlay = screenEffect.Get()) overlay->StartEffect();
    } else if (weight < triggerThreshold) {
        SetActivated(false);
        EndScreenEffect();
    }
}

void PyrantEffectTrigger::SetActivated(bool value) {
    if (engine::Animator* animator = m_animator.Get()) animator->SetBool("Activated", value);
}

void PyrantEffectTrigger::EndScreenEffect() {
    if (PyrantScreenEffectController* overlay = screenEffect.Get()) overlay->EndEffect();
}

}  // namespace Zorbel::SelfieMode
