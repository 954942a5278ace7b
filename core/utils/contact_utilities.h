#pragma once
// Components that act on any collision or trigger entry of their object.

#include "engine/physics/contact_listener.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_event.h"

namespace Zorbel::Utils {

// Returns its object to the pool on any contact (a second despawn in the same step is ignored by
// the pool).
class DespawnOnCollision : public engine::Component, public engine::ContactListener {
  public:
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void Despawn();
};

class EventOnContact : public engine::Component, public engine::ContactListener {
  public:
    engine::SceneEvent<> m_onCollision;

    void OnCollisionEnter(const engine::Collision&) override { m_onCollision.Invoke(); }
    void OnTriggerEnter(engine::Collider&) override { m_onCollision.Invoke(); }

    static void Reflect(engine::TypeBuilder<EventOnContact>& t) {
        t.Field("m_onCollision", &EventOnContact::m_onCollision);
    }
};

}  // namespace Zorbel::Utils
