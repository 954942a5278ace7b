#pragma once
// Aim points and turning towards things:
//
//   ProjectileTarget  names the point of its enemy that missiles, homing searches and the line to
//                     the target aim at (AimPointOf falls back to the object's own transform);
//   DrawLineToTarget  draws a two-point line from a start point to the reticle target's aim
//                     point, or straight ahead without a target;
//   OrientToTarget    looks at its target every frame while it has one;
//   OrientToPlayer    on spawn, turns about the vertical axis to the player camera's heading.
//
// Transforms that designers name are held through their scene objects.

#include <array>

#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "gameplay/targeting/find_target_in_reticle.h"

namespace Zorbel::Gameplay {

class ProjectileTarget : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> m_target;

    // The aim point; null when none is set or it is gone.
    engine::Transform* Target() const;

    static void Reflect(engine::TypeBuilder<ProjectileTarget>& t) {
        t.Field("m_target", &ProjectileTarget::m_target);
    }
};

// The transform to aim at on an object: its ProjectileTarget's point, else its own transform.
engine::Transform& AimPointOf(engine::SceneObject& object);

class DrawLineToTarget : public engine::Component {
  public:
    // Without a target the line ends at this point: the forward axis times this distance.
    static constexpr float kNoTargetDistance = 10.0f;

    engine::Ref<engine::LineRenderer> m_lineRenderer;
    engine::Ref<FindTargetInReticle> m_findTargetInReticle;
    engine::Ref<engine::SceneObject> m_startPoint;

    const std::array<engine::Vector3, 2>& LinePositions() const { return m_linePositions; }

    static void Reflect(engine::TypeBuilder<DrawLineToTarget>& t) {
        t.Field("m_lineRenderer", &DrawLineToTarget::m_lineRenderer)
            .Field("m_findTargetInReticle", &DrawLineToTarget::m_findTargetInReticle)
            .Field("m_startPoint", &DrawLineToTarget::m_startPoint);
    }

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnTargetChanged(engine::SceneObject* current, engine::SceneObject* previous);

    engine::Ref<engine::SceneObject> m_target;
    engine::Ref<FindTargetInReticle> m_subscribedTo;
    std::array<engine::Vector3, 2> m_linePositions{};
};

class OrientToTarget : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> m_target;

    engine::Transform* Target() const;
    void SetTarget(engine::Transform* target);

    static void Reflect(engine::TypeBuilder<OrientToTarget>& t) {
        t.Field("m_target", &OrientToTarget::m_target);
    }

  protected:
    void Update() override;
};

class OrientToPlayer : public engine::Component {
  public:
    // Pool spawn message.
    void OnSpawned();

    static void Reflect(engine::TypeBuilder<OrientToPlayer>& t) {
        t.Method("OnSpawned", &OrientToPlayer::OnSpawned);
    }
};

}  // namespace Zorbel::Gameplay
