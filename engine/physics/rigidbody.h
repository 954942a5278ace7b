#pragma once
// `Rigidbody`: puts its object under the physics simulation. The colliders on its object and below
// it (down to the next rigid body) make up its shape. A dynamic body moves by gravity, forces and
// velocity and writes its pose back to the transform after each fixed step; a kinematic body
// follows its transform and pushes dynamic bodies out of its way.

#include <cstddef>
#include <vector>

#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodySlot;
}

// How AddForce and AddTorque read their vector (stored as these integers).
enum class ForceMode {
    Force = 0,           // a force in newtons over the fixed step: dv = F / m * dt
    Acceleration = 1,    // an acceleration over the fixed step, whatever the mass: dv = F * dt
    Impulse = 2,         // an instant impulse: dv = F / m
    VelocityChange = 3,  // an instant change of velocity, whatever the mass: dv = F
};

class Rigidbody final : public Component {
  public:
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;  // each fixed step: v := v / (1 + drag * dt)
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    // Velocities in world space (angular in radians per second).
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);

    // Forces and torques are gathered and applied in the next fixed step; a kinematic body ignores
    // them, and a body that is not active in the hierarchy drops them.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // Every AddForce and AddTorque call as it was made (also one the body ignores), for tests to
    // read; the simulation does not use it. Each keeps the latest kMaxRecordedCalls.
    struct AddedCall {
        Vector3 value{};
        ForceMode mode = ForceMode::Force;
    };
    static constexpr std::size_t kMaxRecordedCalls = 64;
    const std::vector<AddedCall>& AddedForces() const { return addedForces_; }
    const std::vector<AddedCall>& AddedTorques() const { return addedTorques_; }

    // The world position and rotation of the body (its transform's).
    Vector3 Position() const;
    Quaternion Rotation() const;

    static void Reflect(TypeBuilder<Rigidbody>& t) {
        t.Field("mass", &Rigidbody::mass)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;

    // Forces gathered for the next step, one sum per mode.
    struct PendingForces {
        Vector3 force{}, impulse{}, velocityChange{}, acceleration{};
        bool Any() const;
    };
    static void Accumulate(PendingForces& into, const Vector3& v, ForceMode mode);

    physics_detail::BodySlot* slot_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    // The velocities while the body is outside the simulation.
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
    PendingForces forces_;
    PendingForces torques_;
    std::vector<AddedCall> addedForces_;
    std::vector<AddedCall> addedTorques_;
};

}  // namespace engine
