/*
 * Carries signals both ways between the shared game event dispatcher and the scene. Senders wrap
 * their configured kind in a message and dispatch it; receivers ignore the message's content and
 * apply a preset value to their target, or do nothing if the target is empty. Each registration is
 * undone in the paired callback with the same object and method.
 */
#include "core/utils/event_relays.h"

#include "core/globals.h"
#include "engine/scene/messages.h"

namespace Zorbel::Utils {

namespace {
Events::EventDispatcher& Bus() {
    return Globals::EventDispatcher();
}
}  // namespace

void BehaviourEnabledByMessage::Awake() {
    Bus().AddListener(m_messageToListenFor, this, &BehaviourEnabledByMessage::OnMessage);
}
void BehaviourEnabledByMessage::Start() {
    // Registration happened earlier, in Awake, so the effect of a message that arrives before this
    // point is overwritten by the initial value.
    if (auto* b = m_behaviour.Get()) b->SetEnabled(m_initialValue);
}
void BehaviourEnabledByMessage::OnDestroy() {
    Bus().RemoveListener(m_messageToListenFor, this, &BehaviourEnabledByMessage::OnMessage);
}
void BehaviourEnabledByMessage::OnMessage(Message) {
    // Sets a fixed value instead of toggling, so a repeated message changes nothing further.
    if (auto* b = m_behaviour.Get()) b->SetEnabled(m_valueToSet);
}

void DispatchMessageOnClick::Start() {
    // Awake has already looked for the button; without one, no click is ever heard and OnDestroy
    // has nothing to undo.
    if (auto* b = m_button.Get()) b->onClick.AddListener(this, &DispatchMessageOnClick::OnClick);
}
void DispatchMessageOnClick::OnDestroy() {
    if (auto* b = m_button.Get()) b->onClick.RemoveListener(this, &DispatchMessageOnClick::OnClick);
}
void DispatchMessageOnClick::OnClick() {
    Bus().DispatchEvent(Message(m_messageToDispatch));
}

void DispatchMessageOnStart::Start() {
    Bus().DispatchEvent(Message(m_messageToDispatch));
}

void EnableOnMessageReceived::OnEnable() {
    Bus().AddListener(m_message, this, &EnableOnMessageReceived::OnMessage);
}
void EnableOnMessageReceived::OnDisable() {
    Bus().RemoveListener(m_message, this, &EnableOnMessageReceived::OnMessage);
}
void EnableOnMessageReceived::OnMessage(Message) {
    // If the target is this relay's own object, a message cannot switch it back on, because
    // OnDisable has removed the listener.
    if (auto* o = m_objectToEnable.Get()) o->SetActive(m_valueToSet);
}

void SendMessageRelay::Send() const {
    Bus().DispatchEvent(Message(m_eventToSend));
}

void SetActiveOnMessage::Start() {
    // Nothing is applied at start, so the target keeps its scene state until a message arrives.
    Bus().AddListener(m_messageToListenFor, this, &SetActiveOnMessage::OnMessage);
}
void SetActiveOnMessage::OnDestroy() {
    Bus().RemoveListener(m_messageToListenFor, this, &SetActiveOnMessage::OnMessage);
}
void SetActiveOnMessage::OnMessage(Message) {
    if (auto* o = m_target.Get()) o->SetActive(m_valueToSet);
}

void SetInteractableOnMessageReceived::OnEnable() {
    Bus().AddListener(m_gameEventToWaitFor, this, &SetInteractableOnMessageReceived::OnMessage);
}
void SetInteractableOnMessageReceived::OnDisable() {
    Bus().RemoveListener(m_gameEventToWaitFor, this, &SetInteractableOnMessageReceived::OnMessage);
}
void SetInteractableOnMessageReceived::OnMessage(Message) {
    if (auto* s = m_selectable.Get()) s->interactable = m_valueToSet;
}

}  // namespace Zorbel::Utils
