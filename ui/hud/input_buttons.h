#pragma once
// The HUD's input buttons: each turns a press or a release on its own UI element into one bus
// event, dispatched at once. The UI sends a release to the element that took the press, also when
// the finger slid off it, and keeps one pointer per finger, so the attack and the ability buttons
// can be held together. The element needs a graphic that catches the pointer.

#include "core/events/game_events.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/events/pointer_events.h"

namespace Zorbel::UI::HUD {

// Sends `type` through the game bus.
void DispatchGameEvent(Events::GameEvents type);

// ATTACK_BUTTON_DOWN on a press, ATTACK_BUTTON_UP on its release.
class ManageManualAttackButton : public engine::Component,
                                 public engine::IPointerDownHandler,
                                 public engine::IPointerUpHandler {
  public:
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

    static void Reflect(engine::TypeBuilder<ManageManualAttackButton>&) {}
};

// SPECIAL_ABILITY_BUTTON_DOWN on a press, SPECIAL_ABILITY_BUTTON_UP on its release.
class ManageSpecialAbilityButton : public engine::Component,
                                   public engine::IPointerDownHandler,
                                   public engine::IPointerUpHandler {
  public:
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

    static void Reflect(engine::TypeBuilder<ManageSpecialAbilityButton>&) {}
};

// The designer's event on a press.
class DispatchMessageOnPointerDown : public engine::Component, public engine::IPointerDownHandler {
  public:
    Events::GameEvents m_gameEventToDispatch = Events::GameEvents::SPECIAL_ABILITY_BUTTON_DOWN;

    void OnPointerDown(engine::PointerEventData& data) override;

    static void Reflect(engine::TypeBuilder<DispatchMessageOnPointerDown>& t) {
        t.Field("m_gameEventToDispatch", &DispatchMessageOnPointerDown::m_gameEventToDispatch);
    }
};

// The designer's event on a release. Like every release handler it hears a release only when its
// element took the press, so the element needs a press or click handler too (a button).
class DispatchMessageOnPointerUp : public engine::Component, public engine::IPointerUpHandler {
  public:
    Events::GameEvents m_gameEventToDispatch = Events::GameEvents::SPECIAL_ABILITY_BUTTON_DOWN;

    void OnPointerUp(engine::PointerEventData& data) override;

    static void Reflect(engine::TypeBuilder<DispatchMessageOnPointerUp>& t) {
        t.Field("m_gameEventToDispatch", &DispatchMessageOnPointerUp::m_gameEventToDispatch);
    }
};

}  // namespace Zorbel::UI::HUD
