#pragma once
// `CrystakEffectTrigger`: the Crystak head's effect. While one blend-shape weight is above the
// threshold (and no transformation show bars effects) it raises the head animator's "Activated" and
// the screen overlay's "Active"; once the weight is below it clears both, show or no show. The
// comparisons are strict. The head's spike group starts hidden and is shown or hidden by scene
// data through `ToggleSpikeGroup` (a control that passes a bool). Being enabled clears the head's
// flag and hides the spikes; being disabled clears both flags. Without a mesh it is idle.

#include "engine/anim/animator.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "selfie/show/transform_effect.h"

namespace Zorbel::SelfieMode {

class CrystakEffectTrigger : public engine::Component {
  public:
    engine::Ref<engine::Animator> screenEffect;     // the overlay's animator
    engine::Ref<engine::SkinnedMeshRenderer> rend;  // the mesh on the same object when empty
    engine::Ref<engine::SceneObject> spikeGroup;
    int targetBlendShapeIndex = 0;
    float triggerThreshold = 120.0f;
    engine::Ref<TransformEffect> transformEffect;

    void ToggleSpikeGroup(bool state);

    static void Reflect(engine::TypeBuilder<CrystakEffectTrigger>& t) {
        t.Field("screenEffect", &CrystakEffectTrigger::screenEffect)
            .Field("rend", &CrystakEffectTrigger::rend)
            .Field("spikeGroup", &CrystakEffectTrigger::spikeGroup)
            .Field("targetBlendShapeIndex", &CrystakEffectTrigger::targetBlendShapeIndex)
            .Field("triggerThreshold", &CrystakEffectTrigger::triggerThreshold)
            .Field("transformEffect", &CrystakEffectTrigger::transformEffect)
            .Method("ToggleSpikeGroup", &CrystakEffectTrigger::ToggleSpikeGroup);
    }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void SetHeadActivated(bool value);
    void SetScreenActive(bool value);

    engine::Ref<engine::Animator> m_animator;
};

}  // namespace Zorbel::SelfieMode
