#pragma once
// The enemies' tree conditionals on lane, health and sight:
//   InLaneOne / InLaneThree  the target stands in the inner / outer lane;
//   IsAlive / IsHealthEmpty  the target's health is above 0 / is not (always opposite answers);
//   InPlayerView             the target's renderer is inside the main camera's view;
//   InLineOfSight            the player is inside the tree object's vision frustum and the first
//                            thing straight ahead of it is the player.

#include "engine/bt/bt_task.h"
#include "engine/graph/common/bb_param.h"
#include "engine/graph/common/task_registry.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "gameplay/enemies/enemy_identity.h"

namespace Zorbel::TreeTasks::Conditionals {

inline constexpr const char* PLAYER_TAG = "MainCamera";

class InLaneOne : public engine::BtConditional {
  public:
    engine::BBParam<engine::SceneObject*> m_object;

    static void Parameters(engine::TaskParams<InLaneOne>& p) { p.In("m_object", &InLaneOne::m_object); }

  protected:
    engine::TaskStatus OnUpdate() override;
};

class InLaneThree : public engine::BtConditional {
  public:
    engine::BBParam<engine::SceneObject*> m_object;

    static void Parameters(engine::TaskParams<InLaneThree>& p) { p.In("m_object", &InLaneThree::m_object); }

  protected:
    engine::TaskStatus OnUpdate() override;
};

class IsAlive : public engine::BtConditional {
  public:
    engine::BBParam<engine::SceneObject*> m_object;

    static void Parameters(engine::TaskParams<IsAlive>& p) { p.In("m_object", &IsAlive::m_object); }

  protected:
    engine::TaskStatus OnUpdate() override;
};

class IsHealthEmpty : public engine::BtConditional {
  public:
    engine::BBParam<engine::SceneObject*> m_object;

    static void Parameters(engine::TaskParams<IsHealthEmpty>& p) {
        p.In("m_object", &IsHealthEmpty::m_object);
    }

  protected:
    engine::TaskStatus OnUpdate() override;
};

class InPlayerView : public engine::BtConditional {
  public:
    engine::BBParam<engine::SceneObject*> m_object;

    static void Parameters(engine::TaskParams<InPlayerView>& p) { p.In("m_object", &InPlayerView::m_object); }

  protected:
    void OnAwake() override;
    engine::TaskStatus OnUpdate() override;

  private:
    engine::Ref<engine::Renderer> m_renderer;
};

class InLineOfSight : public engine::BtConditional {
  public:
    static void Parameters(engine::TaskParams<InLineOfSight>&) {}

  protected:
    void OnAwake() override;
    engine::TaskStatus OnUpdate() override;

  private:
    engine::Ref<Gameplay::CharacterVision> m_characterVision;
    engine::Ref<engine::Collider> m_playerCollider;
};

}  // namespace Zorbel::TreeTasks::Conditionals
