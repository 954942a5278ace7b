/*
 * Polls one blend-shape weight each frame and mirrors it in a single animator flag, with no check
 * for a transformation show and no overlay to drive.
 */
#include "selfie/effects/selfie_effect_trigger.h"

namespace Zorbel::SelfieMode {

void SelfieEffectTrigger::Start() {
    m_animator.Reset(GetComponent<engine::Animator>());
    if (!rend.Get()) rend.Reset(GetComponent<engine::SkinnedMeshRenderer>());
}

void SelfieEffectTrigger::OnEnable() {
    SetActivated(false);
}

void SelfieEffectTrigger::OnDisable() {
    SetActivated(false);
}

void SelfieEffectTrigger::Update() {
    const engine::SkinnedMeshRenderer* mesh = rend.Get();
    if (!mesh) return;
    const float weight = mesh->GetBlendShapeWeight(targetBlendShapeIndex);
    // With the default of 120, a weight of 121 raises the flag, 119 clears it and 120 keeps it.
    if (weight > triggerThreshold) {
        SetActivated(true);
    } else if (weight < triggerThreshold) {
        SetActivated(false);
    }
}

void SelfieEffectTrigger::SetActivated(bool value) {
    if (engine::Animator* animator = m_animator.Get()) animator->SetBool("Activated", value);
}

}  // namespace Zorbel::SelfieMode
