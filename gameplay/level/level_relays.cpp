/*
 * Connects level events to their display. The wave text finds the wave manager by tag, shows its
 * current count and then follows its completion event; the trigger relay listens on the global
 * dispatcher while it is enabled. Each one remembers what it subscribed to, so that it can undo
 * exactly that.
 */
#include "gameplay/level/level_relays.h"

#include "core/events/event_dispatcher.h"
#include "core/globals.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "gameplay/enemies/enemy_trackers.h"

namespace Zorbel::Gameplay {

void SetTextFromWaveProgress::Start() {
    engine::SceneObject* object = GetWorld().FindWithTag(Waves::WAVE_MANAGER_TAG);
    Waves::FiniteWaveManager* manager = object ? object->GetComponent<Waves::FiniteWaveManager>() : nullptr;
    if (!manager) return;
    m_manager.Reset(manager);
    // Fills the text at once, for example with "0 / 5"; otherwise it would keep its old content
    // until a wave completes.
    OnWaveCompleted(manager->NumWavesCompleted(), manager->NumWavesToComplete());
    manager->OnWaveCompleted().AddListener(this, &SetTextFromWaveProgress::OnWaveCompleted);
}

void SetTextFromWaveProgress::OnDestroy() {
    if (Waves::FiniteWaveManager* manager = m_manager.Get())
        manager->OnWaveCompleted().RemoveListener(this, &SetTextFromWaveProgress::OnWaveCompleted);
}

void SetTextFromWaveProgress::OnWaveCompleted(int completed, int toComplete) {
    if (engine::Text* text = m_text.Get())
        text->SetText(std::to_string(completed) + " / " + std::to_string(toComplete));
}

void SetTriggerOnMessageReceived::Awake() {
    m_animator.Reset(GetComponent<engine::Animator>());
}

void SetTriggerOnMessageReceived::OnEnable() {
    // Remembered because m_messageType is an open field: if it changes while listening,
    // OnDisable() must still remove the listener from the old type.
    m_listeningTo = m_messageType;
    Globals::EventDispatcher().AddListener(m_listeningTo, this, &SetTriggerOnMessageReceived::OnMessage);
    m_listening = true;
}

void SetTriggerOnMessageReceived::OnDisable() {
    if (!m_listening) return;
    Globals::EventDispatcher().RemoveListener(m_listeningTo, this, &SetTriggerOnMessageReceived::OnMessage);
    m_listening = false;
}

void SetTriggerOnMessageReceived::OnMessage(Events::Message) {
    if (engine::Animator* animator = m_animator.Get()) animator->SetTrigger(m_trigger);
}

}  // namespace Zorbel::Gameplay
