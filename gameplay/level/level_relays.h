/*
 * Declares components that turn an event into something the player sees. They differ in how long
 * they listen: the wave text from Start() to OnDestroy(), the animator trigger from OnEnable() to
 * OnDisable(), so disabling the component silences only the latter.
 */
#pragma once
// Two small relays of a level: the wave-progress text ("{completed} / {to complete}") and an
// animator trigger fired by a game event.

#include <string>

#include "core/events/game_events.h"
#include "engine/anim/animator.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"
#include "gameplay/waves/wave_collections.h"

namespace Zorbel::Gameplay {

class SetTextFromWaveProgress : public engine::Component {
  public:
    // A reference to the text to set
    engine::Ref<engine::Text> m_text;

    static void Reflect(engine::TypeBuilder<SetTextFromWaveProgress>& t) {
        t.Field("m_text", &SetTextFromWaveProgress::m_text);
    }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void OnWaveCompleted(int completed, int toComplete);

    // Stays empty when Start() finds no manager, and OnDestroy() then has nothing to unsubscribe
    // from.
    engine::Ref<Waves::FiniteWaveManager> m_manager;
};

class SetTriggerOnMessageReceived : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Animator>;

    std::string m_trigger;
    // Read when the component is enabled; a change made later takes effect at the next enabling.
    Events::GameEvents m_messageType = Events::GameEvents::SPECIAL_ABILITY_BUTTON_DOWN;

    static void Reflect(engine::TypeBuilder<SetTriggerOnMessageReceived>& t) {
        t.Field("m_trigger", &SetTriggerOnMessageReceived::m_trigger)
            .Field("m_messageType", &SetTriggerOnMessageReceived::m_messageType);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnMessage(Events::Message message);

    engine::Ref<engine::Animator> m_animator;
    Events::GameEvents m_listeningTo = Events::GameEvents::SPECIAL_ABILITY_BUTTON_DOWN;
    // True between a subscription and its removal, so OnDisable() does not remove a listener that
    // was not added.
    bool m_listening = false;
};

}  // namespace Zorbel::Gameplay
