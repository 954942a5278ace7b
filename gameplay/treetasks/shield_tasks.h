#pragma once
// Shielding: `SelectDefendee` picks the enemy to shadow, `ShieldDefendee` follows it in front, and
// `HasDefendee` tells whether one is held. The `defendee` variable keeps the last chosen enemy until
// a better one is chosen; an enemy that has left play (inactive) counts as none.

#include "engine/bt/bt_task.h"
#include "engine/graph/common/bb_param.h"
#include "engine/graph/common/task_registry.h"
#include "gameplay/enemies/enemy_positioning.h"

namespace Zorbel::TreeTasks {

inline constexpr const char* ENEMY_TAG = "Enemy";

// The object, or null when it is gone or inactive.
engine::SceneObject* ActiveOrNull(engine::SceneObject* object);

}  // namespace Zorbel::TreeTasks

namespace Zorbel::TreeTasks::Actions {

// Among the enemies further from the player than the target, the one at the smallest angle from it
// (the first found of equal angles); success when `defendee` then holds an enemy in play.
class SelectDefendee : public engine::BtAction {
  public:
    engine::BBParam<engine::SceneObject*> targetObject;
    engine::BBParam<engine::SceneObject*> defendee;

    static void Parameters(engine::TaskParams<SelectDefendee>& p) {
        p.In("targetObject", &SelectDefendee::targetObject).Out("defendee", &SelectDefendee::defendee);
    }

  protected:
    void OnStart() override;
    engine::TaskStatus OnUpdate() override;

  private:
    engine::Ref<EnemyPositioning> m_enemyPositioning;
};

// Moves the target's angle and height towards the defendee's each tick; runs until interrupted,
// fails when there is no defendee.
class ShieldDefendee : public engine::BtAction {
  public:
    engine::BBParam<engine::SceneObject*> targetObject;
    engine::BBParam<engine::SceneObject*> defendee;
    engine::BBParam<float> lerpScale{1.0f};

    static void Parameters(engine::TaskParams<ShieldDefendee>& p) {
        p.In("targetObject", &ShieldDefendee::targetObject)
            .In("defendee", &ShieldDefendee::defendee)
            .In("lerpScale", &ShieldDefendee::lerpScale);
    }

  protected:
    void OnStart() override;
    engine::TaskStatus OnUpdate() override;

  private:
    engine::Ref<engine::SceneObject> m_currentObject;
};

}  // namespace Zorbel::TreeTasks::Actions

namespace Zorbel::TreeTasks::Conditionals {

class HasDefendee : public engine::BtConditional {
  public:
    engine::BBParam<engine::SceneObject*> m_object;
    engine::BBParam<engine::SceneObject*> defendee;

    static void Parameters(engine::TaskParams<HasDefendee>& p) {
        p.In("m_object", &HasDefendee::m_object).In("defendee", &HasDefendee::defendee);
    }

  protected:
    engine::TaskStatus OnUpdate() override;
};

}  // namespace Zorbel::TreeTasks::Conditionals
