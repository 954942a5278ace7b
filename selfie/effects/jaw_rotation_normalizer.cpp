/*
 * Scales one blend-shape weight into the x angle of this object's local rotation.
 */
#include "selfie/effects/jaw_rotation_normalizer.h"

#include "engine/tween/transform_tweens.h"

namespace Zorbel::SelfieMode {

void JawRotationNormalizer::Update() {
    const engine::SkinnedMeshRenderer* mesh = smr.Get();
    if (!mesh) return;
    // With a factor of 30, a weight of 50 gives 15; nothing clamps it, so 120 gives 36.
    const float opening = mesh->GetBlendShapeWeight(blendIndex) / 100.0f * normalizationFactor;
    engine::TweenLocalRotation(GetTransform(), engine::Vector3(opening, isPyrant ? 0.0f : 180.0f, 180.0f),
                               0.0f);
}

}  // namespace Zorbel::SelfieMode
