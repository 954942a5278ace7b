/*
 * Turns game events, save changes and trigger contacts into condition results. The event and save
 * listeners register in OnEnable and are removed in OnDisable, or in the destructor if still
 * registered. Callbacks either set a flag that OnCheck reads or raise the result at once. Each
 * listener remembers the event type or record it subscribed to, so removal matches even if the
 * parameter or current record has changed since.
 */
#include "flowtasks/conditionals/event_conditions.h"

#include "core/globals.h"

namespace Zorbel::GraphTasks::Conditionals {

void HasRecievedEvent::Parameters(engine::TaskParams<HasRecievedEvent>& p) {
    p.In("gameEventParameter", &HasRecievedEvent::gameEventParameter);
}

HasRecievedEvent::~HasRecievedEvent() {
    if (m_subscribed)
        Globals::EventDispatcher().RemoveListener(m_subscribedTo, this, &HasRecievedEvent::OnGameEvent);
}

void HasRecievedEvent::OnEnable() {
    m_received = false;
    m_subscribedTo = gameEventParameter.Value();
    Globals::EventDispatcher().AddListener(m_subscribedTo, this, &HasRecievedEvent::OnGameEvent);
    m_subscribed = true;
}

void HasRecievedEvent::OnDisable() {
    if (!m_subscribed) return;
    m_subscribed = false;
    Globals::EventDispatcher().RemoveListener(m_subscribedTo, this, &HasRecievedEvent::OnGameEvent);
}

void HasRecievedEvent::OnGameEvent(Events::Message message) {
    if (message.Type() == m_subscribedTo) m_received = true;
}

SaveWatchingCondition::~SaveWatchingCondition() {
    Unsubscribe();
}

void SaveWatchingCondition::OnEnable() {
    // Enabling again without a disable would otherwise leave a listener behind on the earlier
    // record.
    Unsubscribe();
    // Shared ownership keeps this record alive, so the listener can still be removed after Globals
    // has moved on to another one.
    m_watched = Globals::SaveDataPtr();
    if (m_watched) m_watched->OnSaveDataModified().AddListener(this, &SaveWatchingCondition::Forward);
}

void SaveWatchingCondition::OnDisable() {
    Unsubscribe();
}

void SaveWatchingCondition::Unsubscribe() {
    if (!m_watched) return;
    m_watched->OnSaveDataModified().RemoveListener(this, &SaveWatchingCondition::Forward);
    m_watched.reset();
}

void WasSaveModified::OnEnable() {
    // Cleared before subscribing, so a change reported from then on is not wiped out.
    m_modified = false;
    SaveWatchingCondition::OnEnable();
}

void CheckTriggerTarget::Parameters(engine::TaskParams<CheckTriggerTarget>& p) {
    p.In("target", &CheckTriggerTarget::target).In("checkType", &CheckTriggerTarget::checkType);
}

bool CheckTriggerTarget::OnCheck() {
    // Enter and Exit answer false when polled; they are reported only through RaiseTrue in the
    // callbacks below.
    return checkType.Value() == engine::TriggerCheckType::Stay && m_stay;
}

void CheckTriggerTarget::OnTriggerEnter(engine::SceneObject& other) {
    m_stay = true;
    const engine::TriggerCheckType kind = checkType.Value();
    if ((kind == engine::TriggerCheckType::Enter || kind == engine::TriggerCheckType::Stay) &&
        &other == target.Value())
        RaiseTrue();
}

void CheckTriggerTarget::OnTriggerExit(engine::SceneObject& other) {
    m_stay = false;
    if (checkType.Value() == engine::TriggerCheckType::Exit && &other == target.Value()) RaiseTrue();
}

}  // namespace Zorbel::GraphTasks::Conditionals
