/*
 * Raises an animator flag from a blend-shape weight, with a clock that spaces out the raises and a
 * screen state that gates all writes to the flag.
 */
#include "selfie/effects/reekwing_effect_controller.h"

#include "engine/core/clock.h"
#include "selfie/effects/effects_gate.h"
#include "selfie/screen/state_manager.h"

namespace Zorbel::SelfieMode {

void ReekwingEffectController::Awake() {
    anim.Reset(GetComponent<engine::Animator>());
}

void ReekwingEffectController::Update() {
    timer += engine::Time::deltaTime();
    if (!StateManager::IsSelecting()) return;
    const engine::SkinnedMeshRenderer* mesh = rend.Get();
    if (!mesh) return;
    if (mesh->GetBlendShapeWeight(blendShapeIndex) > static_cast<float>(targetWeight) &&
        mesh->GetSceneObject().ActiveInHierarchy()) {
        // A refusal here leaves the flag as it is, because the else belongs to the outer test.
        // Clearing doesn't reset the timer: an expression dropped and made again 1 s after a raise
        // waits until more than 3 s have passed.
        if (EffectsAllowed(transformEffect) && timer > cooldown) {
            SetActive(true);
            timer = 0.0f;
        }
    } else {
        SetActive(false);
    }
}

void ReekwingEffectController::SetActive(bool value) {
    if (engine::Animator* animator = anim.Get()) animator->SetBool("Active", value);
}

}  // namespace Zorbel::SelfieMode
