#pragma once
// `Cheats`: debug-screen operations that rewrite the current save record in memory, through its
// setters (so its change event and clamps apply). None of them saves.

#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::Save {

class Cheats : public engine::Component {
  public:
    void UnlockAllUpgrades();  // every form to LEVEL_FIVE
    void ClearUpgrades();
    void AddBoosters();  // 999 of each
    void ClearBoosters();
    void AddMoney();    // 999999 tokens
    void ClearMoney();  // 50 tokens
    void UnlockAllLevels();
    void ResetUnlockedLevels();
    void CompleteAllLevels();
    void ResetCompletedLevels();
    void UnlockAllCharacters();
    void ResetUnlockedCharacters();  // the three starting forms only
    void UnlockAllFilters();
    void ResetUnlockedFilters();
    void UnlockAllHeads();
    void ResetUnlockedHeads();  // the four starting heads only
    void CompleteTutorial();
    void ClearTutorial();
    // A new default record that keeps the current daily and weekly missions that have a
    // condition, reset to their start.
    void ClearSave();

    static void Reflect(engine::TypeBuilder<Cheats>& t) {
        t.Method("UnlockAllUpgrades", &Cheats::UnlockAllUpgrades)
            .Method("ClearUpgrades", &Cheats::ClearUpgrades)
            .Method("AddBoosters", &Cheats::AddBoosters)
            .Method("ClearBoosters", &Cheats::ClearBoosters)
            .Method("AddMoney", &Cheats::AddMoney)
            .Method("ClearMoney", &Cheats::ClearMoney)
            .Method("UnlockAllLevels", &Cheats::UnlockAllLevels)
            .Method("ResetUnlockedLevels", &Cheats::ResetUnlockedLevels)
            .Method("CompleteAllLevels", &Cheats::CompleteAllLevels)
            .Method("ResetCompletedLevels", &Cheats::ResetCompletedLevels)
            .Method("UnlockAllCharacters", &Cheats::UnlockAllCharacters)
            .Method("ResetUnlockedCharacters", &Cheats::ResetUnlockedCharacters)
            .Method("UnlockAllFilters", &Cheats::UnlockAllFilters)
            .Method("ResetUnlockedFilters", &Cheats::ResetUnlockedFilters)
            .Method("UnlockAllHeads", &Cheats::UnlockAllHeads)
            .Method("ResetUnlockedHeads", &Cheats::ResetUnlockedHeads)
            .Method("CompleteTutorial", &Cheats::CompleteTutorial)
            .Method("ClearTutorial", &Cheats::ClearTutorial)
            .Method("ClearSave", &Cheats::ClearSave);
    }
};

}  // namespace Zorbel::Save
