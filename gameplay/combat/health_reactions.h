#pragma once
// Small components that react to a character's health: destroy or despawn the object when health
// is empty, raise a designer event on a large enough hit, refill on a game reset.

#include "core/events/game_events.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_event.h"
#include "gameplay/combat/health.h"

namespace Zorbel::Gameplay {

// Base of the reactions that follow the health stat's value from Start until destruction.
class HealthStatListener : public engine::Component {
  protected:
    void Start() override;
    void OnDestroy() override;
    virtual void OnHealthChanged(float newValue, float oldValue) = 0;

    StatRef m_subscribedStat;
};

class DestroyOnHealthEmpty : public HealthStatListener {
  protected:
    void OnHealthChanged(float newValue, float oldValue) override;
};

class TakeHitAnimation : public HealthStatListener {
  public:
    using RequiredComponents = engine::Requires<Health>;
    float m_dmgReactionThreshold = 1.0f;
    engine::SceneEvent<> OnTakeHit;

    static void Reflect(engine::TypeBuilder<TakeHitAnimation>& t) {
        t.Field("m_dmgReactionThreshold", &TakeHitAnimation::m_dmgReactionThreshold)
            .Field("OnTakeHit", &TakeHitAnimation::OnTakeHit);
    }

  protected:
    void OnHealthChanged(float newValue, float oldValue) override;
};

class ResetHealthOnGameReset : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<Health>;

  protected:
    void Awake() override { m_health = GetComponent<Health>(); }
    void Start() override;
    void OnDestroy() override;

  private:
    void OnGameReset(Events::Message msg);
    engine::Ref<Health> m_health;
};

}  // namespace Zorbel::Gameplay

namespace Zorbel::Utils {

// Returns its object to the pool when health is empty.
class DespawnOnHealthEmpty : public Gameplay::HealthStatListener {
  protected:
    void OnHealthChanged(float newValue, float oldValue) override;
};

}  // namespace Zorbel::Utils
