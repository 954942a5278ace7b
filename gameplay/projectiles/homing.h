#pragma once
// Steering towards a target:
//
//   Homing            each physics step while it has a target, pushes its rigid body towards the
//                     velocity that points at the target at full speed, slowing down linearly
//                     inside the target radius (the force is not limited);
//   FindHomingTarget  every few frames, while its Homing has no live target, picks the nearest
//                     collider's object around it and aims the Homing at its aim point;
//   ReekwingMissile   switches between a far and a close Homing by the distance to the target.

#include <cstdint>
#include <vector>

#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace Zorbel::Gameplay {

class Homing : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Rigidbody>;

    engine::Ref<engine::SceneObject> m_target;
    float m_maxSpeed = 0.0f;
    float m_maxForce = 0.0f;  // kept for the data; the steering force is not limited
    float m_targetRadius = 0.0f;
    engine::ForceMode m_forceMode = engine::ForceMode::Force;

    // The transform steered at; null when none is set or it is gone.
    engine::Transform* Target() const;
    void SetTarget(engine::Transform* target);

    // The velocity the body is steered towards for a target at `to` from it.
    engine::Vector3 DesiredVelocity(const engine::Vector3& to) const;

    static void Reflect(engine::TypeBuilder<Homing>& t) {
        t.Field("m_target", &Homing::m_target)
            .Field("m_maxSpeed", &Homing::m_maxSpeed)
            .Field("m_maxForce", &Homing::m_maxForce)
            .Field("m_targetRadius", &Homing::m_targetRadius)
            .Field("m_forceMode", &Homing::m_forceMode);
    }

  protected:
    void Awake() override;
    void FixedUpdate() override;

  private:
    engine::Ref<engine::Rigidbody> m_rigidBody;
};

class FindHomingTarget : public engine::Component {
  public:
    int m_updateRate = 1;
    std::uint32_t m_mask = engine::kAllLayers;
    float m_radius = 0.0f;
    int m_bufferSize = 0;
    engine::Ref<Homing> m_homing;

    // Pool spawn message: forgets the search that the despawn stopped.
    void OnSpawned() { m_searching = false; }

    // The nearest object among the buffer's first `count` colliders to `position` (the first of
    // equal distances); null when there is none.
    static engine::SceneObject* Nearest(const engine::Vector3& position,
                                        const std::vector<engine::Collider*>& hits, int count);

    static void Reflect(engine::TypeBuilder<FindHomingTarget>& t) {
        t.Field("m_updateRate", &FindHomingTarget::m_updateRate)
            .Field("m_mask", &FindHomingTarget::m_mask)
            .Field("m_radius", &FindHomingTarget::m_radius)
            .Field("m_bufferSize", &FindHomingTarget::m_bufferSize)
            .Field("m_homing", &FindHomingTarget::m_homing)
            .Method("OnSpawned", &FindHomingTarget::OnSpawned);
    }

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Routine Search();

    std::vector<engine::Collider*> m_results;
    engine::RoutineHandle m_searchRoutine;
    bool m_searching = false;
};

class ReekwingMissile : public engine::Component {
  public:
    float m_targetRadius = 0.0f;
    engine::Ref<Homing> m_farRange;
    engine::Ref<Homing> m_closeRange;

    Homing* Current() const { return m_current.Get(); }

    // Pool spawn message: both stages off, the far one current.
    void OnSpawned();

    static void Reflect(engine::TypeBuilder<ReekwingMissile>& t) {
        t.Field("m_targetRadius", &ReekwingMissile::m_targetRadius)
            .Field("m_farRange", &ReekwingMissile::m_farRange)
            .Field("m_closeRange", &ReekwingMissile::m_closeRange)
            .Method("OnSpawned", &ReekwingMissile::OnSpawned);
    }

  protected:
    void Update() override;

  private:
    engine::Ref<Homing> m_current;
};

}  // namespace Zorbel::Gameplay
