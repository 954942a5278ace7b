#pragma once
// `SelfieEffectTrigger`: raises the head animator's "Activated" while one blend-shape weight of the
// head is above a threshold, and clears it once the weight is below. Both comparisons are strict, so
// a weight exactly at the threshold leaves the flag as it is. Being enabled or disabled clears the
// flag. Without a mesh the trigger is idle.

#include "engine/anim/animator.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"

namespace Zorbel::SelfieMode {

class SelfieEffectTrigger : public engine::Component {
  public:
    engine::Ref<engine::SkinnedMeshRenderer> rend;  // the mesh on the same object when empty
    int targetBlendShapeIndex = 0;
    float triggerThreshold = 120.0f;

    static void Reflect(engine::TypeBuilder<SelfieEffectTrigger>& t) {
        t.Field("rend", &SelfieEffectTrigger::rend)
            .Field("targetBlendShapeIndex", &SelfieEffectTrigger::targetBlendShapeIndex)
            .Field("triggerThreshold", &SelfieEffectTrigger::triggerThreshold);
    }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void SetActivated(bool value);

    engine::Ref<engine::Animator> m_animator;
};

}  // namespace Zorbel::SelfieMode
