#pragma once
// A trigger zone and a body that can be moved into it, for tests of components that hear contacts.

#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace scripting_test {

// Makes `zone` a 2 m trigger box and returns a kinematic sphere 10 m away from it.
inline engine::SceneObject& AddTriggerAndMover(engine::World& world, engine::SceneObject& zone) {
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.size = engine::Vector3(2.0f, 2.0f, 2.0f);
    box.isTrigger = true;
    engine::SceneObject& mover = world.CreateObject("mover");
    mover.GetTransform().SetPosition(zone.GetTransform().Position() + engine::Vector3(10.0f, 0.0f, 0.0f));
    mover.AddComponent<engine::Rigidbody>().isKinematic = true;
    mover.AddComponent<engine::SphereCollider>();
    return mover;
}

// Puts the mover inside the zone; the next fixed step reports the contact.
inline void MoveInto(engine::SceneObject& mover, engine::SceneObject& zone) {
    mover.GetTransform().SetPosition(zone.GetTransform().Position() + engine::Vector3(0.5f, 0.0f, 0.0f));
}

}  // namespace scripting_test
