#pragma once
// `ConfigurableJoint`: holds its object's rigid body where it is relative to `connectedBody` (or to
// the world when that is empty) for as long as the joint exists and both bodies are simulated.
// Destroying or disabling the joint lets the body go. The two bodies do not collide with each other
// while joined.

#include "engine/core/lifetime.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct JointSlot;
}

class ConfigurableJoint final : public Component {
  public:
    using RequiredComponents = Requires<Rigidbody>;

    ~ConfigurableJoint() override;

    Ref<Rigidbody> connectedBody;

    // True while the joint holds its body (both bodies are in the simulation).
    bool IsHolding() const;

    static void Reflect(TypeBuilder<ConfigurableJoint>& t) {
        t.Field("connectedBody", &ConfigurableJoint::connectedBody);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    physics_detail::JointSlot* slot_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
};

}  // namespace engine
