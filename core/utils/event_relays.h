/*
 * Each relay is configured through public fields that Reflect lists by name, and works through its
 * lifecycle methods. Receivers register a private OnMessage for one kind and apply m_valueToSet
 * when it arrives. Most senders derive from a common base and differ only in the callback that
 * calls Send; the click and start dispatchers do their own dispatching.
 */
#pragma once
// The relay components between the game event bus and the scene: raise a kind at a lifecycle
// moment or on a click; switch an object, a component or a control when a kind arrives. The
// moments of registering decide whether a relay still listens while its object is inactive.

#include "core/events/game_events.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/selectable.h"

namespace Zorbel::Utils {

using Events::GameEvents;
using Events::Message;

// Registered from creation to destruction; applies m_initialValue when it starts.
class BehaviourEnabledByMessage : public engine::Component {
  public:
    // The component to switch. While this is empty, both the initial value and arriving messages
    // have no effect.
    engine::Ref<engine::Component> m_behaviour;
    // Read when registering in Awake and again when removing in OnDestroy. Changing it in between
    // would make the removal name another kind and leave the first registration in place.
    GameEvents m_messageToListenFor = GameEvents::SPECIAL_ABILITY_BUTTON_DOWN;
    // Applied on every arrival. With both flags false, the component starts disabled and a message
    // keeps it so; a visible change needs this to differ from m_initialValue.
    bool m_valueToSet = false;
    bool m_initialValue = false;

    static void Reflect(engine::TypeBuilder<BehaviourEnabledByMessage>& t) {
        t.Field("m_behaviour", &BehaviourEnabledByMessage::m_behaviour)
            .Field("m_messageToListenFor", &BehaviourEnabledByMessage::m_messageToListenFor)
            .Field("m_valueToSet", &BehaviourEnabledByMessage::m_valueToSet)
            .Field("m_initialValue", &BehaviourEnabledByMessage::m_initialValue);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnMessage(Message msg);
};

// Sends its kind on each click of the button on its own object. The click listener stays from
// start to destruction, so disabling this component does not remove it.
class DispatchMessageOnClick : public engine::Component {
  public:
    GameEvents m_messageToDispatch = GameEvents::SPECIAL_ABILITY_BUTTON_DOWN;
    // Awake replaces whatever was set here with the button found on the same object.
    engine::Ref<engine::Button> m_button;

    static void Reflect(engine::TypeBuilder<DispatchMessageOnClick>& t) {
        t.Field("m_messageToDispatch", &DispatchMessageOnClick::m_messageToDispatch)
            .Field("m_button", &DispatchMessageOnClick::m_button);
    }

  protected:
    // The lookup has to come before Start, which adds the click listener through this reference.
    void Awake() override { m_button = engine::Ref<engine::Button>(GetComponent<engine::Button>()); }
    void Start() override;
    void OnDestroy() override;

  private:
    void OnClick();
};

// Sends its kind when it starts. It does not derive from SendMessageRelay and names its field
// m_messageToDispatch, so the two are configured under different field names.
class DispatchMessageOnStart : public engine::Component {
  public:
    GameEvents m_messageToDispatch = GameEvents::SPECIAL_ABILITY_BUTTON_DOWN;
    static void Reflect(engine::TypeBuilder<DispatchMessageOnStart>& t) {
        t.Field("m_messageToDispatch", &DispatchMessageOnStart::m_messageToDispatch);
    }

  protected:
    void Start() override;
};

// Registered only while enabled.
class EnableOnMessageReceived : public engine::Component {
  public:
    GameEvents m_message = GameEvents::SPECIAL_ABILITY_BUTTON_DOWN;
    // Should be another object if it has to be switched on: this relay hears nothing while its own
    // object is inactive.
    engine::Ref<engine::SceneObject> m_objectToEnable;
    bool m_valueToSet = true;

    static void Reflect(engine::TypeBuilder<EnableOnMessageReceived>& t) {
        t.Field("m_message", &EnableOnMessageReceived::m_message)
            .Field("m_objectToEnable", &EnableOnMessageReceived::m_objectToEnable)
            .Field("m_valueToSet", &EnableOnMessageReceived::m_valueToSet);
    }

  protected:
    // Registers anew on every enable, so OnDisable must remove the listener each time or
    // registrations would pile up.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnMessage(Message msg);
};

// Base of the relays that raise m_eventToSend at one moment.
class SendMessageRelay : public engine::Component {
  public:
    // The base has no Reflect of its own, so each derived relay lists this field itself; one that
    // left it out would not expose the kind by name.
    GameEvents m_eventToSend = GameEvents::SPECIAL_ABILITY_BUTTON_DOWN;

  protected:
    // Builds a new message from the field on each call, so a changed kind applies from the next
    // send.
    void Send() const;
};

// Sends each time the pool's despawned message arrives. The handler is listed as a method in
// Reflect under that message's name, so renaming it means changing both places.
class SendMessageOnDespawn : public SendMessageRelay {
  public:
    void OnDespawned() { Send(); }
    static void Reflect(engine::TypeBuilder<SendMessageOnDespawn>& t) {
        t.Field("m_eventToSend", &SendMessageOnDespawn::m_eventToSend)
            .Method("OnDespawned", &SendMessageOnDespawn::OnDespawned);
    }
};

// Sends on destruction whatever the reason, with no test for a scene unload or for the application
// quitting.
class SendMessageOnDestroy : public SendMessageRelay {
  public:
    static void Reflect(engine::TypeBuilder<SendMessageOnDestroy>& t) {
        t.Field("m_eventToSend", &SendMessageOnDestroy::m_eventToSend);
    }

  protected:
    void OnDestroy() override { Send(); }
};

// Can send many times in one lifetime, once for each disable.
class SendMessageOnDisable : public SendMessageRelay {
  public:
    static void Reflect(engine::TypeBuilder<SendMessageOnDisable>& t) {
        t.Field("m_eventToSend", &SendMessageOnDisable::m_eventToSend);
    }

  protected:
    void OnDisable() override { Send(); }
};

// Counterpart of SendMessageOnDisable: sends on each enable, including the first.
class SendMessageOnEnable : public SendMessageRelay {
  public:
    static void Reflect(engine::TypeBuilder<SendMessageOnEnable>& t) {
        t.Field("m_eventToSend", &SendMessageOnEnable::m_eventToSend);
    }

  protected:
    void OnEnable() override { Send(); }
};

// Sends on every spawn from the pool, so a reused object sends again, which SendMessageOnStart
// does not do.
class SendMessageOnSpawn : public SendMessageRelay {
  public:
    void OnSpawned() { Send(); }
    static void Reflect(engine::TypeBuilder<SendMessageOnSpawn>& t) {
        t.Field("m_eventToSend", &SendMessageOnSpawn::m_eventToSend)
            .Method("OnSpawned", &SendMessageOnSpawn::OnSpawned);
    }
};

// Sends from Start, so reuse by the pool does not repeat it.
class SendMessageOnStart : public SendMessageRelay {
  public:
    static void Reflect(engine::TypeBuilder<SendMessageOnStart>& t) {
        t.Field("m_eventToSend", &SendMessageOnStart::m_eventToSend);
    }

  protected:
    void Start() override { Send(); }
};

// Registered from start to destruction, so it reacts while its own object is inactive.
class SetActiveOnMessage : public engine::Component {
  public:
    GameEvents m_messageToListenFor = GameEvents::SPECIAL_ABILITY_BUTTON_DOWN;
    // May be the relay's own object: the listener outlasts deactivation, so a true m_valueToSet
    // can switch it back on.
    engine::Ref<engine::SceneObject> m_target;
    bool m_valueToSet = false;

    static void Reflect(engine::TypeBuilder<SetActiveOnMessage>& t) {
        t.Field("m_messageToListenFor", &SetActiveOnMessage::m_messageToListenFor)
            .Field("m_target", &SetActiveOnMessage::m_target)
            .Field("m_valueToSet", &SetActiveOnMessage::m_valueToSet);
    }

  protected:
    void Start() override;
    // Removal waits for destruction; doing it on disable would end the listening while inactive.
    void OnDestroy() override;

  private:
    void OnMessage(Message msg);
};

// Registered only while enabled.
class SetInteractableOnMessageReceived : public engine::Component {
  public:
    // The control whose interactable flag is written; while this is empty, messages are ignored.
    engine::Ref<engine::Selectable> m_selectable;
    GameEvents m_gameEventToWaitFor = GameEvents::SPECIAL_ABILITY_BUTTON_DOWN;
    // The default locks the control when the message arrives; set it to true to unlock the control
    // instead.
    bool m_valueToSet = false;

    static void Reflect(engine::TypeBuilder<SetInteractableOnMessageReceived>& t) {
        t.Field("m_selectable", &SetInteractableOnMessageReceived::m_selectable)
            .Field("m_gameEventToWaitFor", &SetInteractableOnMessageReceived::m_gameEventToWaitFor)
            .Field("m_valueToSet", &SetInteractableOnMessageReceived::m_valueToSet);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnMessage(Message msg);
};

}  // namespace Zorbel::Utils
