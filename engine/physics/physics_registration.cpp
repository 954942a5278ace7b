/*
 * Registers each physics component type under an engine-prefixed name together with its base
 * class. The box, sphere and capsule types name Collider as their base; Collider, Rigidbody and
 * ConfigurableJoint name Component.
 */
#include "engine/physics/physics_registration.h"

#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Register<Collider, Component>("engine.Collider");
    registry.Register<BoxCollider, Collider>("engine.BoxCollider");
    registry.Register<SphereCollider, Collider>("engine.SphereCollider");
    registry.Register<CapsuleCollider, Collider>("engine.CapsuleCollider");
    registry.Register<Rigidbody, Component>("engine.Rigidbody");
    registry.Register<ConfigurableJoint, Component>("engine.ConfigurableJoint");
}

}  // namespace engine
