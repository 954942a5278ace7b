/*
 * PhysicsTest owns the world and a single log, and the probes it creates hold a pointer to that
 * log and append a line per callback, so the lines of different probes stand in the order the
 * callbacks ran. Tests build objects with the helpers, step the world and collect the lines
 * through Take(). Hooks on a probe let a test change the world in the middle of a callback.
 */
#pragma once
// Shared set-up for the physics tests: a fresh world, objects with colliders and bodies, and a
// contact listener that records what it hears.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/contact_listener.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/test_world.h"

namespace physics_test {

// Records "object:Event(other object)" into a shared log, and may act inside a callback.
class ContactProbe : public engine::Component, public engine::ContactListener {
  public:
    // Borrowed from the fixture; while it is null, callbacks record nothing.
    std::vector<std::string>* log = nullptr;
    std::function<void(ContactProbe&, engine::Collider& other)> onTriggerEnter;
    std::function<void(ContactProbe&, const engine::Collision&)> onCollisionEnter;
    // Updated on enter and stay but not on exit, so after an exit it still holds the last touch.
    engine::Collision lastCollision;

    void OnTriggerEnter(engine::Collider& other) override {
        Note("TriggerEnter", other.GetSceneObject().Name());
        // The hook runs after the note because it may destroy this probe's object; no member is
        // used once it returns.
        if (onTriggerEnter) onTriggerEnter(*this, other);
    }
    void OnTriggerStay(engine::Collider& other) override {
        Note("TriggerStay", other.GetSceneObject().Name());
    }
    void OnTriggerExit(engine::Collider& other) override {
        Note("TriggerExit", other.GetSceneObject().Name());
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        lastCollision = c;
        Note("CollisionEnter", c.GetSceneObject()->Name());
        if (onCollisionEnter) onCollisionEnter(*this, c);
    }
    void OnCollisionStay(const engine::Collision& c) override {
        lastCollision = c;
        Note("CollisionStay", c.GetSceneObject()->Name());
    }
    void OnCollisionExit(const engine::Collision& c) override {
        Note("CollisionExit", c.GetSceneObject()->Name());
    }

  private:
    void Note(const char* what, const std::string& other) {
        // A probe on the zone that hears the mover enter writes "zone:TriggerEnter(mover)". Tests
        // compare this text literally, so a change of format breaks them.
        if (log) log->push_back(GetSceneObject().Name() + ":" + what + "(" + other + ")");
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    engine::testing::TestWorld world;
    std::vector<std::string> log;

    // A call Physics() finds this method, while Physics:: before a name skips functions in the
    // lookup and still finds the class engine::Physics where a test file imports it.
    engine::PhysicsWorld& Physics() { return engine::PhysicsWorld::Get(world); }

    engine::SceneObject& Make(const std::string& name, const engine::Vector3& position,
                              engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = world.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        // The position is relative to the parent, so a zero vector puts a child exactly on its
        // parent.
        o.GetTransform().SetLocalPosition(position);
        return o;
    }
    engine::SphereCollider& Sphere(engine::SceneObject& o, float radius, bool trigger = false) {
        auto& c = o.AddComponent<engine::SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        return c;
    }
    engine::BoxCollider& Box(engine::SceneObject& o, const engine::Vector3& size, bool trigger = false) {
        auto& c = o.AddComponent<engine::BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    engine::Rigidbody& Body(engine::SceneObject& o, bool kinematic, bool gravity = true) {
        auto& rb = o.AddComponent<engine::Rigidbody>();
        rb.isKinematic = kinematic;
        rb.useGravity = gravity;
        return rb;
    }
    ContactProbe& Probe(engine::SceneObject& o) {
        // A second call on the same object adds a second listener that writes to the same log; the
        // despawn tests rely on this.
        auto& p = o.AddComponent<ContactProbe>();
        p.log = &log;
        return p;
    }
    // The log since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // Swapping empties the log but leaves the vector itself in place, so the pointers held by
        // the probes stay valid.
        out.swap(log);
        return out;
    }
};

}  // namespace physics_test
