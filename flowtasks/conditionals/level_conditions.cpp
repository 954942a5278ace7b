/*
 * Answers yes/no questions about levels, the tutorial flag and the run's outcome for graph tasks.
 * The save-backed checks turn a level into a key through LevelKey and ask the save data, while the
 * type checks compare LevelType directly. Most take their level from the shared levelData
 * parameter; IsLevelType and IsGameStateSuccess look up tagged objects in the current world at
 * each check instead.
 */
#include "flowtasks/conditionals/level_conditions.h"

#include "core/globals.h"
#include "flowtasks/flow_task_lookups.h"

namespace Zorbel::GraphTasks::Conditionals {

using Levels::LevelData;
using Levels::LevelTypes;

bool HasCompletedLevelOverviewTutorial::OnCheck() {
    return Globals::SaveData().GetHasCompletedLevelOverviewTutorial();
}

// Derived conditions pull this in through Inherit, so renaming "levelData" changes the parameter
// of every one of them.
void LevelCondition::Parameters(engine::TaskParams<LevelCondition>& p) {
    p.In("levelData", &LevelCondition::levelData);
}

bool IsLevelCompleted::OnCheck() {
    const LevelData* level = levelData.Value();
    // The key is built from chapter and level type alone, so two LevelData objects that agree in
    // both share one completion record.
    return level != nullptr && Globals::SaveData().GetIsLevelCompleted(LevelKey(*level));
}

bool IsLevelUnlocked::OnCheck() {
    const LevelData* level = levelData.Value();
    return level != nullptr && Globals::SaveData().GetIsLevelUnlocked(LevelKey(*level));
}

bool IsBossLevel::OnCheck() {
    const LevelData* level = levelData.Value();
    return level != nullptr && level->LevelType() == LevelTypes::BOSS;
}

bool IsEndlessLevel::OnCheck() {
    const LevelData* level = levelData.Value();
    return level != nullptr && level->LevelType() == LevelTypes::ENDLESS;
}

// Any type other than BOSS and ENDLESS counts as regular. A null level is false here as well as in
// the boss and endless checks, so "not boss and not endless" is not a substitute.
bool IsRegularLevel::OnCheck() {
    const LevelData* level = levelData.Value();
    return level != nullptr && level->LevelType() != LevelTypes::BOSS &&
           level->LevelType() != LevelTypes::ENDLESS;
}

void IsLevelType::Parameters(engine::TaskParams<IsLevelType>& p) {
    p.In("levelType", &IsLevelType::levelType);
}

bool IsLevelType::OnCheck() {
    const Levels::LevelDataContainer* container = FindLevelDataContainer();
    const LevelData* level = container != nullptr ? container->Data() : nullptr;
    return level != nullptr && level->LevelType() == levelType.Value();
}

bool IsGameStateSuccess::OnCheck() {
    const Gameplay::GameState* state = FindGameState();
    return state != nullptr && state->State() == Gameplay::GameStates::SUCCESS;
}

}  // namespace Zorbel::GraphTasks::Conditionals
