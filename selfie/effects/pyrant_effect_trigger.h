#pragma once
// `PyrantEffectTrigger`: the Pyrant head's effect. While one blend-shape weight is above the
// threshold (and no transformation show bars effects) it raises the head animator's "Activated" and
// starts the Pyrant overlay; once the weight is below it clears the flag and ends the overlay, show
// or no show. The comparisons are strict. Being enabled clears the flag; being disabled clears it
// and ends the overlay. Without a mesh it is idle.

#include "engine/anim/animator.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "selfie/effects/pyrant_screen_effect_controller.h"
#include "selfie/show/transform_effect.h"

namespace Zorbel::SelfieMode {

class PyrantEffectTrigger : public engine::Component {
  public:
    engine::Ref<PyrantScreenEffectController> screenEffect;
    engine::Ref<engine::SkinnedMeshRenderer> rend;  // the mesh on the same object when empty
    int targetBlendShapeIndex = 0;
    float triggerThreshold = 120.0f;
    engine::Ref<TransformEffect> transformEffect;

    static void Reflect(engine::TypeBuilder<PyrantEffectTrigger>& t) {
        t.Field("screenEffect", &PyrantEffectTrigger::screenEffect)
            .Field("rend", &PyrantEffectTrigger::rend)
            .Field("targetBlendShapeIndex", &PyrantEffectTrigger::targetBlendShapeIndex)
            .Field("triggerThreshold", &PyrantEffectTrigger::triggerThreshold)
            .Field("transformEffect", &PyrantEffectTrigger::transformEffect);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void SetActivated(bool value);
    void EndScreenEffect();

    engine::Ref<engine::Animator> m_animator;
};

}  // namespace Zorbel::SelfieMode
