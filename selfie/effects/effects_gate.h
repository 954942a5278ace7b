#pragma once
// Whether a head effect may start now: not while a transformation show has barred effects. A head
// without a show to watch may always start its effect. Ending an effect is never barred.

#include "engine/core/lifetime.h"
#include "selfie/show/transform_effect.h"

namespace Zorbel::SelfieMode {

inline bool EffectsAllowed(const engine::Ref<TransformEffect>& transformEffect) {
    const TransformEffect* show = transformEffect.Get();
    return !show || show->allowEffects;
}

}  // namespace Zorbel::SelfieMode
