#pragma once
// `Jarn`, on the human form object: plays the device animation and loses the level when its
// health reaches 0 (every time it is set to 0). `ChangeToJarnOnDeath`, on each alien form object:
// turns the hero back into the human form when the alien's health reaches 0.

#include "engine/anim/animator.h"
#include "engine/reflect/type_builder.h"
#include "gameplay/combat/health.h"
#include "gameplay/combat/health_reactions.h"

namespace Zorbel::Gameplay {

class Jarn : public HealthStatListener {
  public:
    using RequiredComponents = engine::Requires<Health, engine::Animator>;
    static constexpr const char* PRISMEX_TRIGGER = "Prismex";

    // Sets the animator trigger "Prismex".
    void PlayPrismexAnimation();

    static void Reflect(engine::TypeBuilder<Jarn>& t) {
        t.Method("PlayPrismexAnimation", &Jarn::PlayPrismexAnimation);
    }

  protected:
    void Awake() override;
    // Dispatches GAME_OVER_FAILURE whenever the new value is (approximately) 0.
    void OnHealthChanged(float newValue, float oldValue) override;

  private:
    engine::Ref<engine::Animator> m_animator;
};

}  // namespace Zorbel::Gameplay

class ChangeToJarnOnDeath : public Zorbel::Gameplay::HealthStatListener {
  public:
    static void Reflect(engine::TypeBuilder<ChangeToJarnOnDeath>&) {}

  protected:
    // Finds the device in the scene and calls ChangeToJarn when the new value is (approximately) 0.
    void OnHealthChanged(float newValue, float oldValue) override;
};
