/*
 * Keeps a body's velocities and pending forces and passes them between callers and the physics
 * world. While physics_ is set, velocities are read from and written to the world; otherwise two
 * local fields hold them. Forces and torques are summed per mode, and only for a registered,
 * non-kinematic body.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_world.h"
#include "engine/scene/transform.h"

namespace engine {

// The world's slot holds a raw pointer to this body, so one still registered has to leave before
// its memory goes.
Rigidbody::~Rigidbody() {
    if (physics_) physics_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get(GetWorld()).AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->RemoveBody(*this);
    // Otherwise sums gathered before disabling would still be pending when the body is enabled
    // again.
    forces_ = {};
    torques_ = {};
}

// Looks at sums, not calls: forces of 5 and -5 along one axis in the same mode cancel and count as
// none.
bool Rigidbody::PendingForces::Any() const {
    const Vector3 zero(0.0f);
    return force != zero || impulse != zero || velocityChange != zero || acceleration != zero;
}

void Rigidbody::Accumulate(PendingForces& into, const Vector3& v, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            into.force += v;
            break;
        case ForceMode::Impulse:
            into.impulse += v;
            break;
        case ForceMode::VelocityChange:
            into.velocityChange += v;
            break;
        case ForceMode::Acceleration:
            into.acceleration += v;
            break;
    }
}

Vector3 Rigidbody::Velocity() const {
    return physics_ ? physics_->BodyVelocity(*this, false) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (physics_)
        physics_->SetBodyVelocity(*this, velocity, false);
    else
        velocity_ = velocity;
}

Vector3 Rigidbody::AngularVelocity() const {
    return physics_ ? physics_->BodyVelocity(*this, true) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    if (physics_)
        physics_->SetBodyVelocity(*this, angularVelocity, true);
    else
        angularVelocity_ = angularVelocity;
}

namespace {

void Record(std::vector<Rigidbody::AddedCall>& record, const Vector3& value, ForceMode mode) {
    // With 64 entries held, the 65th call drops the first.
    if (record.size() >= Rigidbody::kMaxRecordedCalls) record.erase(record.begin());
    record.push_back({value, mode});
}

}  // namespace

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    Record(addedForces_, force, mode);
    // isKinematic is read at the call, so setting it later leaves earlier sums in place.
    if (physics_ && !isKinematic) Accumulate(forces_, force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    Record(addedTorques_, torque, mode);
    if (physics_ && !isKinematic) Accumulate(torques_, torque, mode);
}

Vector3 Rigidbody::Position() const {
    return GetTransform().Position();
}
Quaternion Rigidbody::Rotation() const {
    return GetTransform().Rotation();
}

}  // namespace engine
