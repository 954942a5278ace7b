#pragma once
// Components that move, turn or scale their own object after a target, a curve or the clock.
//
// Positions are world positions unless called local; dt is the frame's scaled delta time, the fixed
// step inside FixedUpdate. A missing or destroyed target leaves the object as it is that frame
// (KeepAwayBehavior excepted: without an object to avoid it goes back to where it started).

#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform_ref.h"
#include "kit/ranges/min_max.h"

// On each physics step: turns the object around `rotateAroundObject`'s position, about the world
// axis `rotationMask`, by `rotationSpeed` · dt degrees.
class OrbitBehavior : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<OrbitBehavior>& t) {
        t.Field("rotationMask", &OrbitBehavior::rotationMask)
            .Field("rotationSpeed", &OrbitBehavior::rotationSpeed)
            .Field("rotateAroundObject", &OrbitBehavior::rotateAroundObject);
    }
    engine::Vector3 rotationMask{0.0f, 1.0f, 0.0f};
    float rotationSpeed = 5.0f;
    engine::TransformRef rotateAroundObject;

  protected:
    void FixedUpdate() override;
};

// Each frame: position += (target - position) · `dampFactor` · dt.
class FollowBehavior : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<FollowBehavior>& t) {
        t.Field("followTarget", &FollowBehavior::followTarget)
            .Field("dampFactor", &FollowBehavior::dampFactor);
    }
    engine::TransformRef followTarget;
    float dampFactor = 0.75f;

  protected:
    void Update() override;
};

// A horizontal pan after an object, within limits. When created it takes the followed object's
// position as `followObjectStartPos`. Each frame the followed object's x offset from there goes into
// `objectPanRange` (clamped), its percentage (value / max) sets `panRange`, and the pan value is
// `offset`; the object then eases toward x = start x + `offset` by `interpolation` · dt.
//
// The percentage is value / max, not the place within the range: with the default ranges the rest
// position pans to -2 (the left end), not the centre. Scenes are tuned to that; keep it.
class ConstrainedPanFollowBehavior : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ConstrainedPanFollowBehavior>& t) {
        t.Field("followObject", &ConstrainedPanFollowBehavior::followObject)
            .Field("followObjectStartPos", &ConstrainedPanFollowBehavior::followObjectStartPos)
            .Field("objectPanRange", &ConstrainedPanFollowBehavior::objectPanRange)
            .Field("panRange", &ConstrainedPanFollowBehavior::panRange)
            .Field("startPos", &ConstrainedPanFollowBehavior::startPos)
            .Field("offset", &ConstrainedPanFollowBehavior::offset)
            .Field("interpolation", &ConstrainedPanFollowBehavior::interpolation);
    }
    engine::Ref<engine::SceneObject> followObject;
    engine::Vector3 followObjectStartPos{0.0f, 0.0f, 0.0f};
    MinMaxFloat objectPanRange{-10.0f, 10.0f, 0.0f};
    MinMaxFloat panRange{-2.0f, 2.0f, 0.0f};
    engine::Vector3 startPos{0.0f, 0.0f, 0.0f};  // kept for scene data; not read
    float offset = 0.0f;
    float interpolation = 0.6f;

  protected:
    void Awake() override;
    void Update() override;
};

// On each physics step: while `objectToAvoid` is closer than `triggerDistance` to `originalPos`
// (taken at Start), the object sits at `originalPos` mirrored away from it, scaled by
// `avoidanceStrength`; at or beyond that distance it stays where it is; without an object to
// avoid it goes back to `originalPos`.
class KeepAwayBehavior : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<KeepAwayBehavior>& t) {
        t.Field("objectToAvoid", &KeepAwayBehavior::objectToAvoid)
            .Field("triggerDistance", &KeepAwayBehavior::triggerDistance)
            .Field("avoidanceStrength", &KeepAwayBehavior::avoidanceStrength)
            .Field("originalPos", &KeepAwayBehavior::originalPos);
    }
    engine::Ref<engine::SceneObject> objectToAvoid;
    float triggerDistance = 5.0f;
    float avoidanceStrength = 1.0f;
    engine::Vector3 originalPos{0.0f, 0.0f, 0.0f};

  protected:
    void Start() override;
    void FixedUpdate() override;
};

// Each frame: looks at `target` (world up). Without a target at Start it disables itself.
class LookAtBehavior : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<LookAtBehavior>& t) {
        t.Field("target", &LookAtBehavior::target);
    }
    engine::TransformRef target;

  protected:
    void Start() override;
    void Update() override;
};

// Each frame: its own world Euler angles with the flagged ones replaced by the target's.
class MatchRotationBehavior : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<MatchRotationBehavior>& t) {
        t.Field("target", &MatchRotationBehavior::target)
            .Field("matchX", &MatchRotationBehavior::matchX)
            .Field("matchY", &MatchRotationBehavior::matchY)
            .Field("matchZ", &MatchRotationBehavior::matchZ);
    }
    engine::TransformRef target;
    bool matchX = false;
    bool matchY = false;
    bool matchZ = false;

  protected:
    void Update() override;
};

// Each frame: position += forward · `speed` · dt.
class MoveForward : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<MoveForward>& t) { t.Field("speed", &MoveForward::speed); }
    float speed = 1.0f;

  protected:
    void Update() override;
};

// Each frame: t += dt · `direction`; the local scale is `curve` at t on all three axes. t grows
// without bound, so past the last key the curve's wrap mode decides.
class ScaleBehavior : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ScaleBehavior>& t) {
        t.Field("curve", &ScaleBehavior::curve)
            .Field("t", &ScaleBehavior::t)
            .Field("direction", &ScaleBehavior::direction)
            .Field("evaluatedScale", &ScaleBehavior::evaluatedScale);
    }
    engine::AnimationCurve curve;
    float t = 0.0f;
    float direction = 1.0f;
    engine::Vector3 evaluatedScale{0.0f, 0.0f, 0.0f};

  protected:
    void Update() override;
};

// A bob on the local y axis: y = start y + `amplitude` · sin(`speed` · time - `startTime`), time in
// game seconds since start-up. The phase is `speed` · time - `startTime` as scenes were tuned with,
// not `speed` · (time - `startTime`).
class HoveringObjectBehavior : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<HoveringObjectBehavior>& t) {
        t.Field("amplitude", &HoveringObjectBehavior::amplitude)
            .Field("speed", &HoveringObjectBehavior::speed)
            .Field("tempVal", &HoveringObjectBehavior::tempVal)
            .Field("tempPos", &HoveringObjectBehavior::tempPos)
            .Field("startTime", &HoveringObjectBehavior::startTime);
    }
    float amplitude = 1.0f;
    float speed = 1.0f;
    float tempVal = 0.0f;
    engine::Vector3 tempPos{0.0f, 0.0f, 0.0f};
    float startTime = 0.0f;

  protected:
    void Start() override;
    void Update() override;
};
