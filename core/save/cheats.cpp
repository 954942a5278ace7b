/*
 * Changes the live save record in bulk. Most operations walk a list supplied by Globals and set
 * one value for each entry, so an entry added to such a list is covered without a change here. The
 * character and head resets instead compare each entry with a fixed starter set. Clearing the save
 * builds a new record, carries over suitable missions and then replaces the current record.
 */
#include "core/save/cheats.h"

#include <string>

#include "core/globals.h"
#include "core/levels/level_data.h"

namespace Zorbel::Save {

namespace {

using F = AlienFormType;
using H = SelfieModeHeads;

// Sets the level outright, so the same helper raises forms to five and drops them to zero.
void SetAllUpgrades(UpgradeLevel level) {
    for (AlienFormType form : Globals::AlienFormTypes())
        Globals::SaveData().SetUpgradeLevelForCharacter(form, level);
}

// The count replaces the old one: a booster at 5 set to 999 ends at 999, not 1004.
void SetAllBoosters(int count) {
    for (BoosterType type : Globals::BoosterTypes())
        Globals::SaveData().SetNumPurchasedBoostersOfType(type, count);
}

// Calls `apply` with the level key of every chapter and level type.
template <class Apply>
void ForEveryLevelKey(Apply apply) {
    // Pairs each chapter with each level type, chapter by chapter; 3 chapters and 4 types would
    // give 12 calls.
    for (Levels::Chapter chapter : Globals::Chapters())
        for (Levels::LevelTypes type : Globals::LevelTypes())
            apply(Levels::LevelUtils::ChapterAndLevelToString(chapter, type));
}

void SetAllFilters(bool unlocked) {
    for (SelfieModeFilters filter : Globals::SelfieModeFilters())
        Globals::SaveData().SetIsFilterUnlocked(filter, unlocked);
}

// The mission to carry into a cleared record: the current one, reset, when it has a condition.
std::shared_ptr<XmlMission> KeptMission(const std::shared_ptr<XmlMission>& mission) {
    if (!mission || !mission->HasCondition()) return nullptr;
    // Resets the shared object in place, so the record still in use sees the reset mission too.
    mission->Reset();
    return mission;
}

}  // namespace

void Cheats::UnlockAllUpgrades() {
    SetAllUpgrades(UpgradeLevel::LEVEL_FIVE);
}
void Cheats::ClearUpgrades() {
    SetAllUpgrades(UpgradeLevel::LEVEL_ZERO);
}
void Cheats::AddBoosters() {
    SetAllBoosters(999);
}
void Cheats::ClearBoosters() {
    SetAllBoosters(0);
}
void Cheats::AddMoney() {
    Globals::SaveData().SetNumPrismexTokens(999999);
}
void Cheats::ClearMoney() {
    // Clearing leaves a balance of 50, not zero.
    Globals::SaveData().SetNumPrismexTokens(50);
}

void Cheats::UnlockAllLevels() {
    ForEveryLevelKey([](const std::string& key) { Globals::SaveData().SetIsLevelUnlocked(key, true); });
}
void Cheats::ResetUnlockedLevels() {
    ForEveryLevelKey([](const std::string& key) { Globals::SaveData().SetIsLevelUnlocked(key, false); });
}
void Cheats::CompleteAllLevels() {
    // Sets the completed flag alone; unlocking goes through a different setter.
    ForEveryLevelKey([](const std::string& key) { Globals::SaveData().SetIsLevelCompleted(key, true); });
}
void Cheats::ResetCompletedLevels() {
    ForEveryLevelKey([](const std::string& key) { Globals::SaveData().SetIsLevelCompleted(key, false); });
}

void Cheats::UnlockAllCharacters() {
    for (AlienFormType form : Globals::AlienFormTypes())
        Globals::SaveData().SetIsCharacterUnlocked(form, true);
}
void Cheats::ResetUnlockedCharacters() {
    // Each form is written either way: these three become unlocked even if they were locked, and
    // the others become locked.
    for (AlienFormType form : Globals::AlienFormTypes())
        Globals::SaveData().SetIsCharacterUnlocked(
            form, form == F::JARN || form == F::QUADFIST || form == F::PYRANT);
}

void Cheats::UnlockAllFilters() {
    SetAllFilters(true);
}
void Cheats::ResetUnlockedFilters() {
    SetAllFilters(false);
}

void Cheats::UnlockAllHeads() {
    for (SelfieModeHeads head : Globals::SelfieModeHeads()) Globals::SaveData().SetIsHeadUnlocked(head, true);
}
void Cheats::ResetUnlockedHeads() {
    // Works like the character reset but with its own set of four, so a change to one starter set
    // does not carry over to the other.
    for (SelfieModeHeads head : Globals::SelfieModeHeads())
        Globals::SaveData().SetIsHeadUnlocked(
            head, head == H::CRYSTAK || head == H::QUADFIST || head == H::PYRANT || head == H::REEKWING);
}

void Cheats::CompleteTutorial() {
    Globals::SaveData().SetHasCompletedLevelOverviewTutorial(true);
}
void Cheats::ClearTutorial() {
    Globals::SaveData().SetHasCompletedLevelOverviewTutorial(false);
}

void Cheats::ClearSave() {
    // Whatever is not copied over below keeps the builder's defaults.
    std::shared_ptr<SaveData> cleared = SaveDataBuilder().Finish();
    // Refers to the record about to be replaced, so both missions must be read before SetSaveData
    // is called.
    const SaveData& current = Globals::SaveData();
    if (auto daily = KeptMission(current.DailyMission())) cleared->SetDailyMission(std::move(daily));
    if (auto weekly = KeptMission(current.WeeklyMission())) cleared->SetWeeklyMission(std::move(weekly));
    Globals::SetSaveData(std::move(cleared));
}

}  // namespace Zorbel::Save
