#pragma once
// `JawRotationNormalizer`: turns a jaw bone with the mouth. Every frame the object's local rotation
// goes to the Euler angles (weight / 100 x `normalizationFactor`, 180, 180), or (..., 0, 180) for
// the Pyrant head, through a zero-length tween, so the tween pass of the frame applies it after
// every Update. Without a mesh it is idle.

#include "engine/reflect/type_builder.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"

namespace Zorbel::SelfieMode {

class JawRotationNormalizer : public engine::Component {
  public:
    float normalizationFactor = 0.0f;
    bool isPyrant = false;
    engine::Ref<engine::SkinnedMeshRenderer> smr;
    int blendIndex = 0;

    static void Reflect(engine::TypeBuilder<JawRotationNormalizer>& t) {
        t.Field("normalizationFactor", &JawRotationNormalizer::normalizationFactor)
            .Field("isPyrant", &JawRotationNormalizer::isPyrant)
            .Field("smr", &JawRotationNormalizer::smr)
            .Field("blendIndex", &JawRotationNormalizer::blendIndex);
    }

  protected:
    void Update() override;
};

}  // namespace Zorbel::SelfieMode
