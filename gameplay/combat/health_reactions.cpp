/*
 * Turns changes of the health stat into destroying, despawning or a hit event, and refills health
 * on a game reset. HealthStatListener subscribes in Start and unsubscribes in OnDestroy, and its
 * subclasses supply only the reaction, which runs inside Stat::SetValue.
 */
#include "gameplay/combat/health_reactions.h"

#include "core/globals.h"
#include "engine/pool/object_pool.h"
#include "engine/scene/world.h"

namespace Zorbel::Gameplay {

void HealthStatListener::Start() {
    auto* health = GetComponent<Health>();
    if (!health || !health->Stat()) return;
    // Holding the shared stat keeps it alive, so OnDestroy can unsubscribe without looking Health
    // up again.
    m_subscribedStat = health->Stat();
    m_subscribedStat->OnValueChanged().AddListener(this, &HealthStatListener::OnHealthChanged);
}

void HealthStatListener::OnDestroy() {
    if (m_subscribedStat)
        m_subscribedStat->OnValueChanged().RemoveListener(this, &HealthStatListener::OnHealthChanged);
    m_subscribedStat.reset();
}

void DestroyOnHealthEmpty::OnHealthChanged(float newValue, float) {
    if (newValue <= 0.0f) engine::Destroy(&GetSceneObject());
}

void TakeHitAnimation::OnHealthChanged(float newValue, float oldValue) {
    // Compares stored, clamped values, strictly: with a threshold of 1, 50 to 49 stays silent and
    // 50 to 48 fires. Healing gives a negative difference.
    if (oldValue - newValue > m_dmgReactionThreshold) OnTakeHit.Invoke();
}

void ResetHealthOnGameReset::Start() {
    Globals::EventDispatcher().AddListener(Events::GameEvents::GAME_RESET, this,
                                           &ResetHealthOnGameReset::OnGameReset);
}

void ResetHealthOnGameReset::OnDestroy() {
    Globals::EventDispatcher().RemoveListener(Events::GameEvents::GAME_RESET, this,
                                              &ResetHealthOnGameReset::OnGameReset);
}

void ResetHealthOnGameReset::OnGameReset(Events::Message) {
    if (Health* h = m_health.Get()) h->ResetHealth();
}

}  // namespace Zorbel::Gameplay

namespace Zorbel::Utils {

void DespawnOnHealthEmpty::OnHealthChanged(float newValue, float) {
    if (newValue <= 0.0f) engine::ObjectPool::Get(GetWorld()).Despawn(GetSceneObject());
}

}  // namespace Zorbel::Utils
