#pragma once
// Graph actions on the save record and the level catalogue. Each ends with success, except
// `LoadSave`, which fails when the back-end found no stored record (or there is no back-end).

#include "core/enums.h"
#include "core/levels/level_data.h"
#include "core/save/save_data.h"
#include "engine/graph/common/task_registry.h"
#include "engine/graph/graph_task.h"
#include "flowtasks/flow_task_enums.h"

namespace Zorbel::GraphTasks::Actions {

// Loads the hub's save record through a back-end.
class LoadSave : public engine::ActionTask {
  public:
    engine::BBParam<Save::ISaveInterface*> saveInterfaceParameter;
    static void Parameters(engine::TaskParams<LoadSave>& p);

  protected:
    void OnExecute() override;
};

class MarkLevelCompleted : public engine::ActionTask {
  public:
    engine::BBParam<Levels::LevelData*> levelData;
    static void Parameters(engine::TaskParams<MarkLevelCompleted>& p);

  protected:
    void OnExecute() override;
};

class UnlockLevel : public engine::ActionTask {
  public:
    engine::BBParam<Levels::LevelData*> levelData;
    static void Parameters(engine::TaskParams<UnlockLevel>& p);

  protected:
    void OnExecute() override;
};

class MarkTutorialCompleted : public engine::ActionTask {
  protected:
    void OnExecute() override;
};

// The level of the persistent level container, else the default.
class GetLevelData : public engine::ActionTask {
  public:
    engine::BBParam<Levels::LevelData*> defaultLevelData;
    engine::BBParam<Levels::LevelData*> saveAs;
    static void Parameters(engine::TaskParams<GetLevelData>& p);

  protected:
    void OnExecute() override;
};

// The level after `levelData`, else the default.
class GetNextLevelData : public engine::ActionTask {
  public:
    engine::BBParam<Levels::LevelData*> levelData;
    engine::BBParam<Levels::LevelData*> defaultLevelData;
    engine::BBParam<Levels::LevelData*> saveAs;
    static void Parameters(engine::TaskParams<GetNextLevelData>& p);

  protected:
    void OnExecute() override;
};

class GetUpgradeLevel : public engine::ActionTask {
  public:
    engine::BBParam<Gameplay::AlienFormType> character;
    engine::BBParam<Upgrades::UpgradeLevel> saveAs;
    static void Parameters(engine::TaskParams<GetUpgradeLevel>& p);

  protected:
    void OnExecute() override;
};

}  // namespace Zorbel::GraphTasks::Actions
