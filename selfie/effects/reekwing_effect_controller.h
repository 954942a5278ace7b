#pragma once
// `ReekwingEffectController`: the Reekwing head's effect, for the selecting screen only. While the
// watched weight is above `targetWeight` on a shown head, it raises the animator's "Active" at
// most once every `cooldown` seconds (and only while no transformation show bars effects), so a
// held expression keeps it raised; any other frame clears it at once. Outside selection (also
// before the screen has a state) it leaves the flag alone; its clock runs all the same. Without a
// mesh it is idle.

#include "engine/anim/animator.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "selfie/show/transform_effect.h"

namespace Zorbel::SelfieMode {

class ReekwingEffectController : public engine::Component {
  public:
    engine::Ref<engine::SkinnedMeshRenderer> rend;
    int blendShapeIndex = 0;
    int targetWeight = 110;
    float cooldown = 3.0f;
    float timer = 3.0f;
    bool delayHack = false;  // kept for scene data; nothing reads it
    engine::Ref<TransformEffect> transformEffect;

    static void Reflect(engine::TypeBuilder<ReekwingEffectController>& t) {
        t.Field("rend", &ReekwingEffectController::rend)
            .Field("blendShapeIndex", &ReekwingEffectController::blendShapeIndex)
            .Field("targetWeight", &ReekwingEffectController::targetWeight)
            .Field("cooldown", &ReekwingEffectController::cooldown)
            .Field("timer", &ReekwingEffectController::timer)
            .Field("delayHack", &ReekwingEffectController::delayHack)
            .Field("transformEffect", &ReekwingEffectController::transformEffect);
    }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void SetActive(bool value);

    engine::Ref<engine::Animator> anim;
};

}  // namespace Zorbel::SelfieMode
