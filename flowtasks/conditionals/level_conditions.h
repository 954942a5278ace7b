#pragma once
// Graph conditions on levels, the tutorial flag and the outcome of the level run. A missing level
// (a null parameter, no level container, no run record) answers false.

#include "core/enums.h"
#include "core/levels/level_data.h"
#include "engine/graph/common/task_registry.h"
#include "engine/graph/graph_task.h"
#include "flowtasks/flow_task_enums.h"

namespace Zorbel::GraphTasks::Conditionals {

class HasCompletedLevelOverviewTutorial : public engine::ConditionTask {
  protected:
    bool OnCheck() override;
};

// The common part of the conditions that read one level parameter.
class LevelCondition : public engine::ConditionTask {
  public:
    engine::BBParam<Levels::LevelData*> levelData;
    static void Parameters(engine::TaskParams<LevelCondition>& p);
};

class IsLevelCompleted : public LevelCondition {
  public:
    static void Parameters(engine::TaskParams<IsLevelCompleted>& p) { p.Inherit<LevelCondition>(); }

  protected:
    bool OnCheck() override;
};

class IsLevelUnlocked : public LevelCondition {
  public:
    static void Parameters(engine::TaskParams<IsLevelUnlocked>& p) { p.Inherit<LevelCondition>(); }

  protected:
    bool OnCheck() override;
};

class IsBossLevel : public LevelCondition {
  public:
    static void Parameters(engine::TaskParams<IsBossLevel>& p) { p.Inherit<LevelCondition>(); }

  protected:
    bool OnCheck() override;
};

class IsEndlessLevel : public LevelCondition {
  public:
    static void Parameters(engine::TaskParams<IsEndlessLevel>& p) { p.Inherit<LevelCondition>(); }

  protected:
    bool OnCheck() override;
};

// Neither a boss nor an endless level.
class IsRegularLevel : public LevelCondition {
  public:
    static void Parameters(engine::TaskParams<IsRegularLevel>& p) { p.Inherit<LevelCondition>(); }

  protected:
    bool OnCheck() override;
};

// The current level of the persistent level container has that type.
class IsLevelType : public engine::ConditionTask {
  public:
    engine::BBParam<Levels::LevelTypes> levelType;
    static void Parameters(engine::TaskParams<IsLevelType>& p);

  protected:
    bool OnCheck() override;
};

class IsGameStateSuccess : public engine::ConditionTask {
  protected:
    bool OnCheck() override;
};

}  // namespace Zorbel::GraphTasks::Conditionals
