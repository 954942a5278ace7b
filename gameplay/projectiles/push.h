#pragma once
// Knock-back along the ring grid: each frame the pushed enemy's point moves along the pusher's
// forward axis by speed × frame time, and the enemy is re-placed at the grid values of that point
// (clamped, so never beyond ring 3 or outside the grid's arc), keeping its height.
//
//   PushTarget   pushes the reticle target;
//   PushTargets  pushes every object of the multi-target search's last cast, in hit order.

#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "gameplay/targeting/find_target_in_reticle.h"

class EnemyPositioning;

namespace Zorbel::Gameplay {

// Moves the enemy `distance` along `direction` over the grid, keeping its height.
void PushAlongGrid(EnemyPositioning& enemy, const engine::Vector3& direction, float distance);

class PushTarget : public engine::Component {
  public:
    engine::Ref<FindTargetInReticle> m_findTargetInReticle;
    float m_speed = 0.0f;  // units per second

    static void Reflect(engine::TypeBuilder<PushTarget>& t) {
        t.Field("m_findTargetInReticle", &PushTarget::m_findTargetInReticle)
            .Field("m_speed", &PushTarget::m_speed);
    }

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnTargetChanged(engine::SceneObject* current, engine::SceneObject* previous);

    engine::Ref<engine::SceneObject> m_target;
    engine::Ref<FindTargetInReticle> m_subscribedTo;
};

class PushTargets : public engine::Component {
  public:
    engine::Ref<FindObjectsInReticle> m_findObjectsInReticle;
    float m_speed = 0.0f;  // units per second

    static void Reflect(engine::TypeBuilder<PushTargets>& t) {
        t.Field("m_findObjectsInReticle", &PushTargets::m_findObjectsInReticle)
            .Field("m_speed", &PushTargets::m_speed);
    }

  protected:
    void Update() override;
};

}  // namespace Zorbel::Gameplay
