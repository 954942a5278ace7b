/*
 * Animates the comets and rays of the show from start to removal. Each Start checks its parts,
 * sets up the opening pose, and launches a fade in beside one longer linear tween. When that
 * longer tween completes, `FadeOutAndDestroy` takes over and removes the object. Callbacks hold
 * references, not raw pointers, because the flyer may be destroyed while a tween is pending.
 */
#include "selfie/show/flyer_controllers.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/tween/ui_tweens.h"

namespace Zorbel::SelfieMode {

namespace {

constexpr float kFadeOut = 0.25f;

// Fades the group out and then destroys the flyer's object, unless it is gone by then.
void FadeOutAndDestroy(engine::Component& flyer, engine::CanvasGroup& group) {
    // The reference is to the whole scene object, since destroying the component alone would leave
    // the visuals behind.
    engine::Ref<engine::SceneObject> object(&flyer.GetSceneObject());
    engine::TweenAlpha(group, 0.0f, kFadeOut).OnComplete([object] {
        if (engine::SceneObject* live = object.Get()) engine::Destroy(live);
    });
}

bool HasParts(const char* kind, const engine::Component& flyer,
              const engine::Ref<engine::RectTransform>& rect, const engine::Ref<engine::CanvasGroup>& group) {
    // Both parts are needed; on false the callers return before any tween, so the flyer is not
    // removed by this code either.
    if (rect && group) return true;
    engine::LogWarning("{} on '{}': needs myRT and myCG; it stays where it is", kind,
                       flyer.GetSceneObject().Name());
    return false;
}

}  // namespace

float RandomSignedCoordinate(int min, int maxExclusive) {
    const float value = static_cast<float>(engine::Random::Range(min, maxExclusive));
    // A drawn 1200 with a sign draw of 0.7 becomes -1200; a draw of exactly 0.5 leaves it
    // positive. The magnitude never falls below `min`, which keeps targets away from the centre.
    return engine::Random::Value() > 0.5f ? -value : value;
}

void CometController::Start() {
    if (!HasParts("CometController", *this, myRT, myCG)) return;
    engine::Transform& transform = myRT->GetTransform();
    transform.SetLocalPosition(engine::Vector3(0.0f));
    engine::TweenAlpha(*myCG, 0.5f, 0.5f);
    const float x = randomX();
    const float y = randomY();
    // The float arguments pick a fractional duration, unlike the whole-number draw for
    // coordinates. Since distance and duration are drawn separately, speeds vary between comets.
    const float duration = engine::Random::Range(0.5f, 3.0f);
    engine::Ref<CometController> self(this);
    engine::TweenLocalPosition(transform, engine::Vector3(x, y, 0.0f), duration)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            // Both the comet and its group are checked again, as either may have gone during the
            // flight.
            if (CometController* comet = self.Get())
                if (engine::CanvasGroup* group = comet->myCG.Get()) FadeOutAndDestroy(*comet, *group);
        });
}

void RayController::Start() {
    if (!HasParts("RayController", *this, myRT, myCG)) return;
    engine::Transform& transform = myRT->GetTransform();
    // The scale and roll are set through zero-length tweens, while the position below is set
    // directly.
    engine::TweenLocalScale(transform, engine::Vector3(1.0f), 0.0f);
    engine::TweenLocalRotation(transform, engine::Vector3(0.0f, 0.0f, engine::Random::Range(0.0f, 360.0f)),
                               0.0f);
    transform.SetLocalPosition(engine::Vector3(0.0f));
    engine::TweenAlpha(*myCG, 0.8f, 0.25f);
    engine::Ref<RayController> self(this);
    // Only x grows, from 1 to 10, so the ray lengthens along its rolled axis without getting
    // thicker.
    engine::TweenLocalScaleX(transform, 10.0f, engine::Random::Range(0.5f, 3.0f))
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            if (RayController* ray = self.Get())
                if (engine::CanvasGroup* group = ray->myCG.Get()) FadeOutAndDestroy(*ray, *group);
        });
}

}  // namespace Zorbel::SelfieMode
