#pragma once
// The enemies' grid moves: each lerps one quantity of the target's EnemyPositioning (the lane, the
// height or the angle around the player) from its value at the start to an end value, over
// `timeToLerp` seconds of game time, then succeeds. The positioning's setters clamp, so a move past
// the grid's edge ends at the edge. A target without a positioning fails with a warning.

#include "engine/bt/bt_task.h"
#include "engine/graph/common/bb_param.h"
#include "engine/graph/common/task_registry.h"
#include "gameplay/enemies/enemy_positioning.h"

namespace Zorbel::TreeTasks::Actions {

// The shared part of the six moves; a move names its quantity and its end value.
class GridMove : public engine::BtAction {
  public:
    engine::BBParam<engine::SceneObject*> targetObject;
    engine::BBParam<float> timeToLerp{1.0f};

    static void Parameters(engine::TaskParams<GridMove>& p) {
        p.In("targetObject", &GridMove::targetObject).In("timeToLerp", &GridMove::timeToLerp);
    }

    float StartValue() const { return m_start; }
    float EndValue() const { return m_end; }

  protected:
    void OnStart() override;
    engine::TaskStatus OnUpdate() override;

    virtual float Read(const EnemyPositioning& pos) const = 0;
    virtual void Write(EnemyPositioning& pos, float value) const = 0;
    virtual float End(float start) const = 0;

  private:
    engine::Ref<EnemyPositioning> m_pos;
    float m_start = 0.0f;
    float m_end = 0.0f;
    double m_startTime = 0.0;
    float m_t = 0.0f;
};

class LaneMove : public GridMove {
  protected:
    float Read(const EnemyPositioning& pos) const override { return pos.Lane(); }
    void Write(EnemyPositioning& pos, float value) const override { pos.SetLane(value); }
};

class HeightMove : public GridMove {
  public:
    engine::BBParam<float> distance{1.0f};

    static void Parameters(engine::TaskParams<HeightMove>& p) {
        p.Inherit<GridMove>().In("distance", &HeightMove::distance);
    }

  protected:
    float Read(const EnemyPositioning& pos) const override { return pos.Height(); }
    void Write(EnemyPositioning& pos, float value) const override { pos.SetHeight(value); }
};

class AngleMove : public GridMove {
  public:
    engine::BBParam<float> angle{10.0f};

    static void Parameters(engine::TaskParams<AngleMove>& p) {
        p.Inherit<GridMove>().In("angle", &AngleMove::angle);
    }

  protected:
    float Read(const EnemyPositioning& pos) const override { return pos.Theta(); }
    void Write(EnemyPositioning& pos, float value) const override { pos.SetTheta(value); }
};

// One lane away from the player.
class MoveBackward : public LaneMove {
  public:
    static void Parameters(engine::TaskParams<MoveBackward>& p) { p.Inherit<GridMove>(); }

  protected:
    float End(float start) const override { return start + 1.0f; }
};

// One lane towards the player. With `stayOutOfMelee`, a move from below the outer lane keeps its
// lane, so the enemy never steps into the melee lane.
class MoveForward : public LaneMove {
  public:
    engine::BBParam<bool> stayOutOfMelee{false};

    static void Parameters(engine::TaskParams<MoveForward>& p) {
        p.Inherit<GridMove>().In("stayOutOfMelee", &MoveForward::stayOutOfMelee);
    }

  protected:
    float End(float start) const override;
};

class MoveUp : public HeightMove {
  public:
    static void Parameters(engine::TaskParams<MoveUp>& p) { p.Inherit<HeightMove>(); }

  protected:
    float End(float start) const override { return start + distance.Value(); }
};

class MoveDown : public HeightMove {
  public:
    static void Parameters(engine::TaskParams<MoveDown>& p) { p.Inherit<HeightMove>(); }

  protected:
    float End(float start) const override { return start - distance.Value(); }
};

class StrafeToPlayerLeft : public AngleMove {
  public:
    static void Parameters(engine::TaskParams<StrafeToPlayerLeft>& p) { p.Inherit<AngleMove>(); }

  protected:
    float End(float start) const override { return start - angle.Value(); }
};

class StrafeToPlayerRight : public AngleMove {
  public:
    static void Parameters(engine::TaskParams<StrafeToPlayerRight>& p) { p.Inherit<AngleMove>(); }

  protected:
    float End(float start) const override { return start + angle.Value(); }
};

}  // namespace Zorbel::TreeTasks::Actions
