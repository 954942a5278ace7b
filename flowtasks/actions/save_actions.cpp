/*
 * Loads the save record, marks progress in it, and looks up levels and upgrade levels for later
 * nodes. The actions on the record share the one held by Globals: LoadSave may replace it, so the
 * others fetch it again whenever they execute instead of keeping a reference. The level lookups
 * write a pointer to their output and fall back on a default parameter. All the work finishes
 * within OnExecute.
 */
#include "flowtasks/actions/save_actions.h"

#include <memory>

#include "core/globals.h"
#include "engine/core/log.h"
#include "flowtasks/flow_task_lookups.h"

namespace Zorbel::GraphTasks::Actions {

void LoadSave::Parameters(engine::TaskParams<LoadSave>& p) {
    p.In("saveInterfaceParameter", &LoadSave::saveInterfaceParameter);
}

void LoadSave::OnExecute() {
    Save::ISaveInterface* backEnd = saveInterfaceParameter.Value();
    if (backEnd == nullptr) {
        engine::LogError("LoadSave: no save interface to load from");
        EndAction(false);
        return;
    }
    std::shared_ptr<Save::SaveData> record = Globals::SaveDataPtr();
    const bool loaded = backEnd->Load(record);
    // The record is handed back even when the load reports false; that flag only decides the
    // node's result. It is set before EndAction so that whatever the graph runs next finds it in
    // place.
    Globals::SetSaveData(std::move(record));
    EndAction(loaded);
}

void MarkLevelCompleted::Parameters(engine::TaskParams<MarkLevelCompleted>& p) {
    p.In("levelData", &MarkLevelCompleted::levelData);
}

void MarkLevelCompleted::OnExecute() {
    // UnlockLevel uses LevelKey too, so both flags of a level are stored under the same key. A
    // null level changes nothing.
    if (Levels::LevelData* level = levelData.Value())
        Globals::SaveData().SetIsLevelCompleted(LevelKey(*level), true);
    EndAction(true);
}

void UnlockLevel::Parameters(engine::TaskParams<UnlockLevel>& p) {
    p.In("levelData", &UnlockLevel::levelData);
}

void UnlockLevel::OnExecute() {
    if (Levels::LevelData* level = levelData.Value())
        Globals::SaveData().SetIsLevelUnlocked(LevelKey(*level), true);
    EndAction(true);
}

void MarkTutorialCompleted::OnExecute() {
    Globals::SaveData().SetHasCompletedLevelOverviewTutorial(true);
    EndAction(true);
}

void GetLevelData::Parameters(engine::TaskParams<GetLevelData>& p) {
    p.In("defaultLevelData", &GetLevelData::defaultLevelData).Out("saveAs", &GetLevelData::saveAs);
}

void GetLevelData::OnExecute() {
    Levels::LevelDataContainer* container = FindLevelDataContainer();
    // The default stands in only for a missing container: if the container's own data is null, the
    // output becomes null.
    saveAs.SetValue(container != nullptr ? container->Data() : defaultLevelData.Value());
    EndAction(true);
}

void GetNextLevelData::Parameters(engine::TaskParams<GetNextLevelData>& p) {
    p.In("levelData", &GetNextLevelData::levelData)
        .In("defaultLevelData", &GetNextLevelData::defaultLevelData)
        .Out("saveAs", &GetNextLevelData::saveAs);
}

void GetNextLevelData::OnExecute() {
    Levels::LevelData* level = levelData.Value();
    // A null level and a level without a successor both lead to the default.
    Levels::LevelData* next = level != nullptr ? level->NextLevel() : nullptr;
    saveAs.SetValue(next != nullptr ? next : defaultLevelData.Value());
    EndAction(true);
}

void GetUpgradeLevel::Parameters(engine::TaskParams<GetUpgradeLevel>& p) {
    p.In("character", &GetUpgradeLevel::character).Out("saveAs", &GetUpgradeLevel::saveAs);
}

void GetUpgradeLevel::OnExecute() {
    saveAs.SetValue(Globals::SaveData().GetUpgradeLevelForCharacter(character.Value()));
    EndAction(true);
}

}  // namespace Zorbel::GraphTasks::Actions
