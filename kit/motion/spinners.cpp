/*
 * Turns objects in three ways. The plain spinners add a small rotation in Update,
 * AutoRotateBehavior does so from a routine tied to its enabled state, and SnapRotateBehavior
 * steps toward a stored target. The last two also use repeating invokes, started in Start, that
 * change the speeds or the target which the per-frame code then reads.
 */
#include "kit/motion/spinners.h"

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/scene/invoke.h"
#include "engine/scene/transform.h"
#include "kit/routines/routine_manager.h"

void RotateIt::Update() {
    GetTransform().Rotate(RotationAxis);
}

void Rotator::Update() {
    const float dt = engine::Time::deltaTime();
    // Two calls are needed because the turns use different spaces; the second tilts nothing toward
    // the local axes the first has changed.
    GetTransform().Rotate(engine::Vector3(dt, 0.0f, 0.0f), engine::Space::Self);
    GetTransform().Rotate(engine::Vector3(0.0f, dt, 0.0f), engine::Space::World);
}

void RotorSpin::Update() {
    GetTransform().Rotate(engine::Vector3(0.0f, 1.0f, 0.0f), 500.0f * engine::Time::deltaTime());
}

void SpinRight::Update() {
    GetTransform().Rotate(engine::Vector3(-1.0f, 0.0f, 0.0f), speed * engine::Time::deltaTime());
}

void HatSpin::Update() {
    GetTransform().Rotate(engine::Vector3(0.0f, 0.0f, 1.0f), 800.0f * engine::Time::deltaTime());
}

// ---- AutoRotateBehavior -------------------------------------------------------------------------

void AutoRotateBehavior::OnEnable() {
    SlotRoutine::Wrapped(RotateSequence(this)).StartOn(*this);
}

void AutoRotateBehavior::OnDisable() {
    StopAllRoutines();
}

void AutoRotateBehavior::Start() {
    // The flag and changeRate are read only here, so changing them after Start does not alter the
    // schedule.
    if (IntermittentChange) engine::InvokeRepeating(*this, "ChangeDirection", changeRate, changeRate);
}

void AutoRotateBehavior::ChangeDirection() {
    // Draws add up without a limit, so a speed can drift far or change sign. Pitch 10 with
    // pitchChange 5 lands between 5 and 15.
    Pitch += engine::Random::Range(-pitchChange, pitchChange);
    Yaw += engine::Random::Range(-yawChange, yawChange);
    Roll += engine::Random::Range(-rollChange, rollChange);
}

engine::Routine AutoRotateBehavior::RotateSequence(engine::Ref<AutoRotateBehavior> self) {
    // The reference is resolved again after each wait, so the loop ends once the component is
    // destroyed and no pointer is kept across the suspension.
    while (AutoRotateBehavior* r = self.Get()) {
        const float d = r->unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
        r->GetTransform().Rotate(engine::Vector3(r->Pitch * d, r->Yaw * d, r->Roll * d));
        co_await engine::NextFrame();
    }
}

// ---- SnapRotateBehavior -------------------------------------------------------------------------

void SnapRotateBehavior::Start() {
    engine::InvokeRepeating(*this, "SetNewRotationTarget", startDelay, snapDelay);
}

void SnapRotateBehavior::SetNewRotationTarget() {
    // Starts from the present rotation, not the previous target, so a turn still under way is not
    // completed first.
    const engine::Vector3 e = GetTransform().EulerAngles();
    targetRotation = engine::Euler(e.x + Pitch, e.y + Yaw, e.z + Roll);
}

void SnapRotateBehavior::Update() {
    // The dot product is the squared length: 0 for the all-zero default, which is no rotation, and
    // 1 for a unit quaternion.
    if (engine::Dot(targetRotation, targetRotation) == 0.0f) return;
    engine::Transform& t = GetTransform();
    // The last step is shortened to land on the target: 25 degrees at rate 10 takes steps of 10,
    // 10 and 5.
    t.SetRotation(engine::RotateTowards(t.Rotation(), targetRotation, rotationRate));
}
