/*
 * Sends a game event, waits for one, or waits for unscaled time. Dispatching ends within
 * OnExecute, while the waits keep the node running until a listener callback or a frame update
 * ends them. The event wait stays registered on the shared dispatcher from OnExecute until
 * Unsubscribe, which both OnStop and the destructor call.
 */
#include "flowtasks/actions/event_actions.h"

#include "core/globals.h"
#include "engine/graph/builtin_tasks.h"

namespace Zorbel::GraphTasks::Actions {

void DispatchGameEvent::Parameters(engine::TaskParams<DispatchGameEvent>& p) {
    p.In("gameEvent", &DispatchGameEvent::gameEvent);
}

void DispatchGameEvent::OnExecute() {
    Globals::EventDispatcher().DispatchEvent(Events::Message(gameEvent.Value()));
    EndAction(true);
}

void WaitForGameEvent::Parameters(engine::TaskParams<WaitForGameEvent>& p) {
    p.In("gameEvent", &WaitForGameEvent::gameEvent);
}

WaitForGameEvent::~WaitForGameEvent() {
    Unsubscribe();
}

void WaitForGameEvent::OnExecute() {
    // Kept apart from the parameter, which may change during the wait: removal must name the event
    // that was registered.
    m_subscribedTo = gameEvent.Value();
    Globals::EventDispatcher().AddListener(m_subscribedTo, this, &WaitForGameEvent::OnGameEvent);
    m_subscribed = true;
}

void WaitForGameEvent::OnStop() {
    Unsubscribe();
}

void WaitForGameEvent::OnGameEvent(Events::Message message) {
    if (message.Type() == m_subscribedTo) EndAction(true);
}

void WaitForGameEvent::Unsubscribe() {
    // Makes a second call harmless, as when the destructor follows OnStop.
    if (!m_subscribed) return;
    m_subscribed = false;
    Globals::EventDispatcher().RemoveListener(m_subscribedTo, this, &WaitForGameEvent::OnGameEvent);
}

void WaitForSecondsUnscaled::Parameters(engine::TaskParams<WaitForSecondsUnscaled>& p) {
    p.In("waitTimeParameter", &WaitForSecondsUnscaled::waitTimeParameter);
}

void WaitForSecondsUnscaled::OnExecute() {
    m_elapsed = 0.0;
    // The negated test also catches NaN, which would never satisfy the comparison in OnUpdate.
    if (!(waitTimeParameter.Value() > 0.0f)) EndAction(true);
}

void WaitForSecondsUnscaled::OnUpdate() {
    m_elapsed += UnscaledDeltaTime();
    if (m_elapsed + engine::kWaitTolerance >= waitTimeParameter.Value()) EndAction(true);
}

}  // namespace Zorbel::GraphTasks::Actions
