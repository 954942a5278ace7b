/*
 * Builds tweens of a transform's local values from getter and setter lambdas. The lambdas hold a
 * plain pointer to the transform, so its scene object is passed as the target: TweenCore::SetTime
 * checks that target before it calls them.
 */
#include "engine/tween/transform_tweens.h"

#include "engine/math/quaternion.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

Tween TweenLocalPosition(Transform& transform, const Vector3& end, float duration) {
    Transform* t = &transform;
    return TweenVector3([t] { return t->LocalPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); },
                        end, duration, &transform.GetSceneObject());
}

Tween TweenLocalScale(Transform& transform, const Vector3& end, float duration) {
    Transform* t = &transform;
    return TweenVector3([t] { return t->LocalScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); }, end,
                        duration, &transform.GetSceneObject());
}

Tween TweenLocalScaleX(Transform& transform, float end, float duration) {
    Transform* t = &transform;
    return TweenFloat([t] { return t->LocalScale().x; },
                      [t](float x) {
                          // Reads the whole scale again at each update, so changes made to y and z
                          // in the meantime are kept.
                          Vector3 s = t->LocalScale();
                          s.x = x;
                          t->SetLocalScale(s);
                      },
                      end, duration, &transform.GetSceneObject());
}

Tween TweenLocalRotation(Transform& transform, const Vector3& endEulerDegrees, float duration) {
    Transform* t = &transform;
    // The angles become a quaternion once, when the tween is made; the updates then interpolate
    // between quaternions, not between angles.
    return TweenRotation([t] { return t->LocalRotation(); },
                         [t](const Quaternion& q) { t->SetLocalRotation(q); }, Euler(endEulerDegrees),
                         duration, &transform.GetSceneObject());
}

}  // namespace engine
