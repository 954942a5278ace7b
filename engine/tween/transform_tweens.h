#pragma once
// Tweens of a transform's local values. Each ends silently when the transform's object is destroyed.

#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace engine {

class Transform;

Tween TweenLocalPosition(Transform& transform, const Vector3& end, float duration);
Tween TweenLocalScale(Transform& transform, const Vector3& end, float duration);
// The x scale alone.
Tween TweenLocalScaleX(Transform& transform, float end, float duration);
// Turns from the current local rotation to the one of the Euler angles (degrees) along the
// shortest way.
Tween TweenLocalRotation(Transform& transform, const Vector3& endEulerDegrees, float duration);

}  // namespace engine
