/*
 * Turns health reaching zero into a game-wide result: Jarn dispatches GAME_OVER_FAILURE, while
 * ChangeToJarnOnDeath has the device change to Jarn.
 */
#include "gameplay/device/jarn.h"

#include "core/globals.h"
#include "engine/math/mathf.h"
#include "engine/scene/world.h"
#include "gameplay/device/prismex.h"

namespace Zorbel::Gameplay {

void Jarn::Awake() {
    m_animator.Reset(GetComponent<engine::Animator>());
}

void Jarn::PlayPrismexAnimation() {
    // Without an Animator, the trigger is skipped.
    if (engine::Animator* animator = m_animator.Get()) animator->SetTrigger(PRISMEX_TRIGGER);
}

void Jarn::OnHealthChanged(float newValue, float) {
    if (engine::Approximately(newValue, 0.0f))
        Globals::EventDispatcher().DispatchEvent(Events::Message(Events::GameEvents::GAME_OVER_FAILURE));
}

}  // namespace Zorbel::Gameplay

void ChangeToJarnOnDeath::OnHealthChanged(float newValue, float) {
    if (!engine::Approximately(newValue, 0.0f)) return;
    // Searches the world by type, not by player tag; without a device, nothing happens.
    if (auto* device = GetWorld().FindObjectOfType<Zorbel::Gameplay::Prismex>()) device->ChangeToJarn();
}
