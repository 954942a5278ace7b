#pragma once
// Components that turn their own object: fixed spins, a routine-driven rotation with an optional
// random walk of its speeds, and a snapping rotation that steps toward a target.
//
// Angles are degrees; "rotate" turns the object about its own local axes unless a world axis is
// named; dt is the frame's scaled delta time.

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

// Each frame: rotates by `RotationAxis` degrees, independent of time (so faster at a higher rate).
class RotateIt : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<RotateIt>& t) {
        t.Field("RotationAxis", &RotateIt::RotationAxis);
    }
    engine::Vector3 RotationAxis{0.0f, 0.0f, 0.0f};

  protected:
    void Update() override;
};

// Each frame: dt degrees about the local x axis, then dt degrees about the world y axis.
class Rotator : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<Rotator>&) {}

  protected:
    void Update() override;
};

// Each frame: 500 · dt degrees about the local up axis.
class RotorSpin : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<RotorSpin>&) {}

  protected:
    void Update() override;
};

// Each frame: `speed` · dt degrees about the local axis (-1, 0, 0).
class SpinRight : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<SpinRight>& t) { t.Field("speed", &SpinRight::speed); }
    float speed = 10.0f;

  protected:
    void Update() override;
};

// Each frame: 800 · dt degrees about the local forward axis.
class HatSpin : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<HatSpin>&) {}

  protected:
    void Update() override;
};

// Turns by (`Pitch`, `Yaw`, `Roll`) degrees per second from a routine run by the kit's step runner,
// started in OnEnable and stopped (with every routine on this component) in OnDisable, so a
// re-enabled component runs exactly one. With `unscaledTime` it keeps turning while the game is
// paused. With `IntermittentChange`, `ChangeDirection` runs every `changeRate` scaled seconds from
// Start and adds a uniform draw in ±`pitchChange`, ±`yawChange`, ±`rollChange` to the speeds.
class AutoRotateBehavior : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<AutoRotateBehavior>& t) {
        t.Field("Pitch", &AutoRotateBehavior::Pitch)
            .Field("Yaw", &AutoRotateBehavior::Yaw)
            .Field("Roll", &AutoRotateBehavior::Roll)
            .Field("unscaledTime", &AutoRotateBehavior::unscaledTime)
            .Field("IntermittentChange", &AutoRotateBehavior::IntermittentChange)
            .Field("changeRate", &AutoRotateBehavior::changeRate)
            .Field("pitchChange", &AutoRotateBehavior::pitchChange)
            .Field("yawChange", &AutoRotateBehavior::yawChange)
            .Field("rollChange", &AutoRotateBehavior::rollChange)
            .Method("ChangeDirection", &AutoRotateBehavior::ChangeDirection);
    }

    void ChangeDirection();

    float Pitch = 0.0f;
    float Yaw = 0.0f;
    float Roll = 0.0f;
    bool unscaledTime = false;
    bool IntermittentChange = false;
    float changeRate = 1.0f;
    float pitchChange = 0.0f;
    float yawChange = 0.0f;
    float rollChange = 0.0f;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    static engine::Routine RotateSequence(engine::Ref<AutoRotateBehavior> self);
};

// Calls `SetNewRotationTarget` after `startDelay` seconds and then every `snapDelay` seconds; each
// frame it turns toward `targetRotation` by at most `rotationRate` degrees (per frame, not per
// second). Until the first target is set (`targetRotation` all zero) it holds its rotation.
class SnapRotateBehavior : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<SnapRotateBehavior>& t) {
        t.Field("Pitch", &SnapRotateBehavior::Pitch)
            .Field("Yaw", &SnapRotateBehavior::Yaw)
            .Field("Roll", &SnapRotateBehavior::Roll)
            .Field("snapDelay", &SnapRotateBehavior::snapDelay)
            .Field("startDelay", &SnapRotateBehavior::startDelay)
            .Field("targetRotation", &SnapRotateBehavior::targetRotation)
            .Field("rotationRate", &SnapRotateBehavior::rotationRate)
            .Method("SetNewRotationTarget", &SnapRotateBehavior::SetNewRotationTarget);
    }

    // The target becomes the current Euler angles plus (`Pitch`, `Yaw`, `Roll`).
    void SetNewRotationTarget();

    float Pitch = 50.0f;
    float Yaw = 50.0f;
    float Roll = 50.0f;
    float snapDelay = 1.0f;
    float startDelay = 0.0f;
    engine::Quaternion targetRotation{0.0f, 0.0f, 0.0f, 0.0f};
    float rotationRate = 10.0f;

  protected:
    void Start() override;
    void Update() override;
};
