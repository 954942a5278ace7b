#pragma once
// The reticle's two widgets. Both read the player's target finder (on the object tagged
// "MainCamera") and the damage falloff of the active form, which they take again at every form
// change of the device. A falloff below kEffectiveDamage means the target is gone or out of
// effective range.

#include "engine/anim/animator.h"
#include "engine/core/lifetime.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "gameplay/device/prismex.h"
#include "gameplay/targeting/damage_falloff.h"
#include "gameplay/targeting/find_target_in_reticle.h"

namespace Zorbel::UI::HUD {

// What the reticle widgets share: the finder and the active form's falloff, found when they start.
class ReticleWidget : public engine::Component {
  public:
    static constexpr float kEffectiveDamage = 0.1f;

  protected:
    void Start() override;
    void OnDestroy() override;
    // A falloff is held and reads below kEffectiveDamage.
    bool IsOutOfRange() const;

    engine::Ref<Gameplay::FindTargetInReticle> m_findTargetInReticle;
    engine::Ref<Gameplay::DamageFalloff> m_damageFalloff;

  private:
    void OnAlienChanged(engine::SceneObject* current, engine::SceneObject* previous);

    engine::Ref<Gameplay::Prismex> m_prismex;
};

// Drives the animator bool "IsEnemyInReticle": on as soon as a target is under the reticle, off
// when the falloff says it is gone or out of range. A form without a falloff (the human form)
// shows simply whether there is a target.
class ManageReticleAnimator : public ReticleWidget {
  public:
    using RequiredComponents = engine::Requires<engine::Animator>;
    static constexpr const char* IS_ENEMY_IN_RETICLE = "IsEnemyInReticle";

    static void Reflect(engine::TypeBuilder<ManageReticleAnimator>&) {}

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Ref<engine::Animator> m_animator;
};

// Colours the reticle by the target's health, or with the empty colour when there is no target
// with health or it is out of range.
class SetReticleColor : public ReticleWidget {
  public:
    engine::Gradient m_enemyHealthGradient;
    engine::Color m_emptyReticleColor = engine::Color::White();
    engine::Ref<engine::Image> m_reticleImage;

    static void Reflect(engine::TypeBuilder<SetReticleColor>& t) {
        t.Field("m_enemyHealthGradient", &SetReticleColor::m_enemyHealthGradient)
            .Field("m_emptyReticleColor", &SetReticleColor::m_emptyReticleColor)
            .Field("m_reticleImage", &SetReticleColor::m_reticleImage);
    }

  protected:
    void Update() override;
};

// The share of a character's health left, 0 to 1, from its "HEALTH" stat; false without one. A
// maximum of 0 or less reads as empty.
bool TryGetHealthShare(const engine::SceneObject* character, float& share);

}  // namespace Zorbel::UI::HUD
