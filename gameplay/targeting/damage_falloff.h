#pragma once
// `DamageFalloff` (on each form object): the damage share of the target under the reticle, read
// from a designer curve over the target's horizontal distance from the player at the origin:
// ring 1 (radius 10) reads the curve at 0, ring 2 at 0.5, ring 3 (radius 30) and beyond at 1.
// Without a target the share is 0.

#include "engine/math/animation_curve.h"
#include "engine/reflect/json_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "gameplay/targeting/find_target_in_reticle.h"

namespace Zorbel::Gameplay {

class DamageFalloff : public engine::Component {
  public:
    engine::Ref<FindTargetInReticle> m_findTargetInReticle;
    engine::AnimationCurve m_damageFalloff;

    float DamagePercentage() const;
    engine::SceneObject* Target() const { return m_target.Get(); }

    static void Reflect(engine::TypeBuilder<DamageFalloff>& t) {
        t.Field("m_findTargetInReticle", &DamageFalloff::m_findTargetInReticle)
            .Field("m_damageFalloff", &DamageFalloff::m_damageFalloff);
    }

  protected:
    // Takes the finder's current target as well as its later changes, so that a form activated
    // over an enemy has that enemy as its target at once.
    void Start() override;
    void OnDestroy() override;

  private:
    void OnTargetChanged(engine::SceneObject* current, engine::SceneObject* previous);

    engine::Ref<engine::SceneObject> m_target;
    engine::Ref<FindTargetInReticle> m_subscribedTo;
};

}  // namespace Zorbel::Gameplay
