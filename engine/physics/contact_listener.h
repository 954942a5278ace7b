#pragma once
// `ContactListener`: the interface through which a component hears about contacts. A component that
// wants collision or trigger callbacks inherits it beside `Component` and overrides what it needs:
//
//     class Projectile : public engine::Component, public engine::ContactListener {
//         void OnCollisionEnter(const engine::Collision& collision) override;
//     };
//
// Callbacks come after each fixed step, for the pairs that began touching (Enter), still touch
// (Stay) or stopped touching (Exit) during that step. They go to every listener on the collider's
// object and on its rigid body's object, disabled components included. A collider that is disabled,
// deactivated or destroyed leaves its contacts without an Exit, and an object deactivated inside a
// callback hears nothing more of that step.

namespace engine {

class Collider;
class Collision;

class ContactListener {
  public:
    virtual ~ContactListener() = default;

    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
};

}  // namespace engine
