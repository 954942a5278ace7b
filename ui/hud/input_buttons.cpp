/*
 * Turns pointer presses and releases into game events on the global dispatcher. Each handler picks
 * an event type, fixed in code for the attack and ability buttons and read from a field for the
 * two generic components, and passes it to DispatchGameEvent.
 */
#include "ui/hud/input_buttons.h"

#include "core/globals.h"

namespace Zorbel::UI::HUD {

using Events::GameEvents;

void DispatchGameEvent(GameEvents type) {
    // The message is built from the type alone; the handlers drop their pointer data.
    Globals::EventDispatcher().DispatchEvent(Events::Message(type));
}

void ManageManualAttackButton::OnPointerDown(engine::PointerEventData&) {
    DispatchGameEvent(GameEvents::ATTACK_BUTTON_DOWN);
}

void ManageManualAttackButton::OnPointerUp(engine::PointerEventData&) {
    DispatchGameEvent(GameEvents::ATTACK_BUTTON_UP);
}

void ManageSpecialAbilityButton::OnPointerDown(engine::PointerEventData&) {
    DispatchGameEvent(GameEvents::SPECIAL_ABILITY_BUTTON_DOWN);
}

void ManageSpecialAbilityButton::OnPointerUp(engine::PointerEventData&) {
    DispatchGameEvent(GameEvents::SPECIAL_ABILITY_BUTTON_UP);
}

void DispatchMessageOnPointerDown::OnPointerDown(engine::PointerEventData&) {
    DispatchGameEvent(m_gameEventToDispatch);
}

void DispatchMessageOnPointerUp::OnPointerUp(engine::PointerEventData&) {
    DispatchGameEvent(m_gameEventToDispatch);
}

}  // namespace Zorbel::UI::HUD
