/*
 * Small components that write their own object's transform on each frame or physics step. Those
 * with a target hold it by a reference that can become empty, so each call fetches the pointer
 * anew and checks it before use. Three of them also capture a start position or time in Awake or
 * Start, and their later steps measure from that value.
 */
#include "kit/motion/followers.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/math/quaternion.h"

void OrbitBehavior::FixedUpdate() {
    engine::Transform* around = rotateAroundObject.Get();
    if (!around) return;
    GetTransform().RotateAround(around->Position(), rotationMask, rotationSpeed * engine::Time::deltaTime());
}

void FollowBehavior::Update() {
    engine::Transform* target = followTarget.Get();
    if (!target) return;
    engine::Transform& t = GetTransform();
    const engine::Vector3 p = t.Position();
    // Each step covers a fraction of the remaining gap, so the approach slows as it closes: 10
    // units away with factor 0.75 and dt 0.02 moves 0.15. dampFactor * dt has to stay below 1 or
    // the object overshoots.
    t.SetPosition(p + (target->Position() - p) * dampFactor * engine::Time::deltaTime());
}

// ---- ConstrainedPanFollowBehavior ---------------------------------------------------------------

void ConstrainedPanFollowBehavior::Awake() {
    // Without an object at this point the start position keeps its field value.
    if (engine::SceneObject* o = followObject.Get()) followObjectStartPos = o->GetTransform().Position();
}

void ConstrainedPanFollowBehavior::Update() {
    engine::SceneObject* followed = followObject.Get();
    if (!followed) return;
    objectPanRange.SetValue(followed->GetTransform().Position().x - followObjectStartPos.x);
    // Must follow SetValue, which supplies the clamped value. With the default ranges a followed
    // offset of 5 gives 5 / 10 = 0.5, and 25 is first clamped to 10, giving 1.
    panRange.SetToPercent(objectPanRange.percentage());
    offset = panRange.value();

    engine::Transform& t = GetTransform();
    const engine::Vector3 p = t.Position();
    // Only x is driven; y and z are the object's own, so their difference is zero.
    const engine::Vector3 target(followObjectStartPos.x + offset, p.y, p.z);
    t.SetPosition(p + (target - p) * interpolation * engine::Time::deltaTime());
}

// ---- KeepAwayBehavior ---------------------------------------------------------------------------

void KeepAwayBehavior::Start() {
    originalPos = GetTransform().Position();
}

void KeepAwayBehavior::FixedUpdate() {
    engine::SceneObject* avoided = objectToAvoid.Get();
    if (!avoided) {
        GetTransform().SetPosition(originalPos);
        return;
    }
    const engine::Vector3 a = avoided->GetTransform().Position();
    // Both the distance and the push are measured from originalPos, so the object's own
    // displacement doesn't feed back. With originalPos at x 0, the avoided object at x 3 and
    // strength 1, it moves to x -3.
    if (engine::Distance(originalPos, a) < triggerDistance)
        GetTransform().SetPosition(originalPos + (originalPos - a) * avoidanceStrength);
}

// ---- LookAtBehavior, MatchRotationBehavior, MoveForward -----------------------------------------

void LookAtBehavior::Start() {
    // A target assigned after this takes effect only once the component is enabled again.
    if (!target) SetEnabled(false);
}

void LookAtBehavior::Update() {
    if (engine::Transform* t = target.Get()) GetTransform().LookAt(*t);
}

void MatchRotationBehavior::Update() {
    engine::Transform* other = target.Get();
    if (!other) return;
    engine::Vector3 e = GetTransform().EulerAngles();
    const engine::Vector3 te = other->EulerAngles();
    if (matchX) e.x = te.x;
    if (matchY) e.y = te.y;
    if (matchZ) e.z = te.z;
    GetTransform().SetRotation(engine::Euler(e));
}

void MoveForward::Update() {
    engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.Forward() * speed * engine::Time::deltaTime());
}

// ---- ScaleBehavior, HoveringObjectBehavior ------------------------------------------------------

void ScaleBehavior::Update() {
    // A negative direction plays the curve backwards and 0 holds it in place.
    t += engine::Time::deltaTime() * direction;
    const float s = curve.Evaluate(t);
    evaluatedScale = engine::Vector3(s, s, s);
    GetTransform().SetLocalScale(evaluatedScale);
}

void HoveringObjectBehavior::Start() {
    tempVal = GetTransform().LocalPosition().y;
    startTime = engine::Time::time();
}

void HoveringObjectBehavior::Update() {
    engine::Transform& tr = GetTransform();
    engine::Vector3 p = tr.LocalPosition();
    // At speed 1 the bob starts at phase 0. At speed 2, started at 3 seconds, the first phase is 2
    // * 3 - 3 = 3, so y begins about 0.14 * amplitude above tempVal.
    p.y = tempVal + amplitude * std::sin(speed * engine::Time::time() - startTime);
    tr.SetLocalPosition(p);
}
