#pragma once
// Registers the physics components with a type registry.

namespace engine {

class TypeRegistry;

// engine.Collider, engine.BoxCollider, engine.SphereCollider, engine.CapsuleCollider,
// engine.Rigidbody, engine.ConfigurableJoint.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
