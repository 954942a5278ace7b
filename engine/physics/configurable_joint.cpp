/*
 * Adds the joint to its world's physics when enabled, removes it when disabled or destroyed, and
 * asks that physics whether the joint holds.
 */
#include "engine/physics/configurable_joint.h"

#include "engine/physics/physics_world.h"

namespace engine {

ConfigurableJoint::~ConfigurableJoint() {
    if (physics_) physics_->RemoveJoint(*this);
}

void ConfigurableJoint::OnEnable() {
    PhysicsWorld::Get(GetWorld()).AddJoint(*this);
}

void ConfigurableJoint::OnDisable() {
    if (physics_) physics_->RemoveJoint(*this);
}

bool ConfigurableJoint::IsHolding() const {
    return physics_ && physics_->JointHolds(*this);
}

}  // namespace engine
