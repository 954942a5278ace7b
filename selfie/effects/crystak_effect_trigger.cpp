/*
 * Polls one blend-shape weight each frame and turns it into two animator flags, one on the head
 * and one on the screen overlay. The setters look their reference up on each call and skip an
 * empty one, so a head without an overlay or spikes still runs the rest.
 */
#include "selfie/effects/crystak_effect_trigger.h"

#include "selfie/effects/effects_gate.h"

namespace Zorbel::SelfieMode {

void CrystakEffectTrigger::Start() {
    m_animator.Reset(GetComponent<engine::Animator>());
    if (!rend.Get()) rend.Reset(GetComponent<engine::SkinnedMeshRenderer>());
    ToggleSpikeGroup(false);
}

void CrystakEffectTrigger::OnEnable() {
    SetHeadActivated(false);
    ToggleSpikeGroup(false);
}

void CrystakEffectTrigger::OnDisable() {
    SetHeadActivated(false);
    SetScreenActive(false);
}

void CrystakEffectTrigger::Update() {
    const engine::SkinnedMeshRenderer* mesh = rend.Get();
    if (!mesh) return;
    const float weight = mesh->GetBlendShapeWeight(targetBlendShapeIndex);
    if (weight > triggerThreshold) {
        // Leaves without clearing, so flags raised before a show barred effects stay up until the
        // weight falls below the threshold.
        if (!EffectsAllowed(transformEffect)) return;
        SetHeadActivated(true);
        SetScreenActive(true);
    } else if (weight < triggerThreshold) {
        SetHeadActivated(false);
        SetScreenActive(false);
    }
}

void CrystakEffectTrigger::ToggleSpikeGroup(bool state) {
    if (engine::SceneObject* spikes = spikeGroup.Get()) spikes->SetActive(state);
}

void CrystakEffectTrigger::SetHeadActivated(bool value) {
    if (engine::Animator* animator = m_animator.Get()) animator->SetBool("Activated", value);
}

void CrystakEffectTrigger::SetScreenActive(bool value) {
    if (engine::Animator* overlay = screenEffect.Get()) overlay->SetBool("Active", value);
}

}  // namespace Zorbel::SelfieMode
