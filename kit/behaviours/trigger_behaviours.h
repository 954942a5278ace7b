#pragma once
// Drop-in trigger and pointer reactions: raise a designer event on a trigger, open and close a door
// for characters, collect an object with an effect, forward pointer events to another object.

#include "engine/anim/animator.h"
#include "engine/content/template.h"
#include "engine/math/color.h"
#include "engine/physics/contact_listener.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_event.h"
#include "engine/ui/events/pointer_events.h"

class TriggerEnteredAction : public engine::Component, public engine::ContactListener {
  public:
    static void Reflect(engine::TypeBuilder<TriggerEnteredAction>& t) {
        t.Field("onTriggerEntered", &TriggerEnteredAction::onTriggerEntered);
    }

    engine::SceneEvent<> onTriggerEntered;

    void OnTriggerEnter(engine::Collider& other) override;
};

// A "Player", "Enemy" or "NPC" entering or leaving the trigger sets the animator trigger "Activate"
// unless it is already pending, so each crossing toggles the door's animation.
class DoorTriggerBehavior : public engine::Component, public engine::ContactListener {
  public:
    static void Reflect(engine::TypeBuilder<DoorTriggerBehavior>& t) {
        t.Field("_anim", &DoorTriggerBehavior::_anim);
    }

    engine::Ref<engine::Animator> _anim;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  protected:
    void Start() override;

  private:
    void Toggle(const engine::Collider& other);
    bool reported_ = false;
};

// Collected by the "Player": the object goes (at the end of the frame) and a copy of the effect
// template appears `_EffectHeightOffset` above it, its particles tinted.
class CollectableObjectBehavior : public engine::Component, public engine::ContactListener {
  public:
    static void Reflect(engine::TypeBuilder<CollectableObjectBehavior>& t) {
        t.Field("_EffectTemplate", &CollectableObjectBehavior::_EffectTemplate)
            .Field("_EffectHeightOffset", &CollectableObjectBehavior::_EffectHeightOffset)
            .Field("_EffectColorModifier", &CollectableObjectBehavior::_EffectColorModifier);
    }

    engine::TemplateRef<> _EffectTemplate;
    float _EffectHeightOffset = 0.0f;
    engine::Color _EffectColorModifier = engine::Color::White();

    void OnTriggerEnter(engine::Collider& other) override;
};

// Hands pointer events on to `target`, each kind at most once a frame. A handled kind is guarded
// until the frame's Update after one of enter, down, up or click was handled, which clears every
// guard; an exit alone does not, so a second exit waits for another kind. Forwarders that point at
// each other therefore stop after one round.
class EventForwarding : public engine::Component,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler {
  public:
    static void Reflect(engine::TypeBuilder<EventForwarding>& t) {
        t.Field("target", &EventForwarding::target)
            .Field("triggered", &EventForwarding::triggered)
            .Field("triggeredEnter", &EventForwarding::triggeredEnter)
            .Field("triggeredExit", &EventForwarding::triggeredExit)
            .Field("triggeredDown", &EventForwarding::triggeredDown)
            .Field("triggeredUp", &EventForwarding::triggeredUp)
            .Field("triggeredClick", &EventForwarding::triggeredClick);
    }

    engine::Ref<engine::SceneObject> target;
    bool triggered = false;
    bool triggeredEnter = false;
    bool triggeredExit = false;
    bool triggeredDown = false;
    bool triggeredUp = false;
    bool triggeredClick = false;

    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;

  protected:
    void Update() override;

  private:
    void Forward(bool& guard, engine::PointerEventKind kind, engine::PointerEventData& data);
};

// Takes pointer clicks and does nothing with them (scene data binds to it).
class OnRightClick : public engine::Component, public engine::IPointerClickHandler {
  public:
    static void Reflect(engine::TypeBuilder<OnRightClick>& t) { t.Method("Check", &OnRightClick::Check); }

    void Check() {}
    void OnPointerClick(engine::PointerEventData&) override {}
};
