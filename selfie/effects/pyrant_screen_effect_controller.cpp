/*
 * Switches an overlay through one bool on the animator of the same object, with both public calls
 * sharing one null-checked setter.
 */
#include "selfie/effects/pyrant_screen_effect_controller.h"

namespace Zorbel::SelfieMode {

void PyrantScreenEffectController::Awake() {
    m_animator.Reset(GetComponent<engine::Animator>());
}

void PyrantScreenEffectController::StartEffect() {
    SetActivated(true);
}

void PyrantScreenEffectController::EndEffect() {
    SetActivated(false);
}

void PyrantScreenEffectController::SetActivated(bool value) {
    if (engine::Animator* animator = m_animator.Get()) animator->SetBool("Activated", value);
}

}  // namespace Zorbel::SelfieMode
