/*
 * Turns a run's outcome and stars into save data. IncrementRating() works during the level, while
 * the other components act once in Start(), reading the level from its tagged container and the
 * outcome from the tagged GameState. Entries are keyed by a string built from chapter and level
 * type, and the same helper builds it for reading and writing, which is what lets the endless
 * check see the stars saved earlier.
 */
#include "gameplay/level/level_results.h"

#include <algorithm>

#include "core/globals.h"
#include "core/save/save_data.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "gameplay/level/game_state.h"
#include "gameplay/level/level_data_container.h"

namespace Zorbel::Levels {

namespace {

// The level may be null for three reasons: no tagged object, no container on it, or an empty
// container.
LevelData* CurrentLevel(const engine::World& world) {
    engine::SceneObject* object = world.FindWithTag(LEVEL_DATA_TAG);
    LevelDataContainer* container = object ? object->GetComponent<LevelDataContainer>() : nullptr;
    return container ? container->Data() : nullptr;
}

}  // namespace

void IntermediateLevelRating::IncrementRating() {
    // The arithmetic relies on the ratings being numbered in steps of one up to 3: from 2 it goes
    // to 3, and at 3 the sum 4 is cut back to 3.
    m_rating = static_cast<LevelRating>(std::min(static_cast<int>(m_rating) + 1, 3));
    LevelData* level = CurrentLevel(GetWorld());
    // The run's own rating has already risen by now; only the saving is skipped.
    if (!level) return;
    const std::string key = LevelUtils::ChapterAndLevelToString(level->Chapter(), level->LevelType());
    Save::SaveData& save = Globals::SaveData();
    // The saved rating can only rise here: with 2 saved, a run now at 1 leaves it alone and a run
    // reaching 3 replaces it.
    if (static_cast<int>(save.GetLevelRating(key)) < static_cast<int>(m_rating))
        save.SetLevelRating(key, m_rating);
}

}  // namespace Zorbel::Levels

namespace Zorbel::Gameplay {

using Levels::LevelData;
using Levels::LevelTypes;
using Levels::LevelUtils;

namespace {

// The current level and the run's record, or false when either is missing.
bool FindLevelAndOutcome(const engine::World& world, LevelData*& level, GameState*& state) {
    // Both outputs are written even when the result is false, so either may then be null.
    level = Levels::CurrentLevel(world);
    engine::SceneObject* stateObject = world.FindWithTag(GAME_STATE_TAG);
    state = stateObject ? stateObject->GetComponent<GameState>() : nullptr;
    return level && state;
}

std::string KeyOf(const LevelData& level) {
    return LevelUtils::ChapterAndLevelToString(level.Chapter(), level.LevelType());
}

}  // namespace

void MarkLevelCompleteOnSuccess::Start() {
    LevelData* level = nullptr;
    GameState* state = nullptr;
    if (!FindLevelAndOutcome(GetWorld(), level, state)) return;
    // Only true is written, so a failed replay does not take away an earlier completion.
    if (state->State() == GameStates::SUCCESS) Globals::SaveData().SetIsLevelCompleted(KeyOf(*level), true);
}

void UnlockNextLevelOnSuccess::Start() {
    LevelData* level = nullptr;
    GameState* state = nullptr;
    if (!FindLevelAndOutcome(GetWorld(), level, state)) return;
    if (state->State() != GameStates::SUCCESS) return;
    const LevelData* next = level->NextLevel();
    if (next && next->LevelType() != LevelTypes::ENDLESS) Globals::SaveData().UnlockLevel(KeyOf(*next));
}

void UnlockEndlessLevelOnGoalsComplete::Start() {
    const Levels::LevelCollection* all = m_allLevels.Get();
    if (!all) {
        engine::LogError("UnlockEndlessLevelOnGoalsComplete on '{}' has no level collection",
                         GetSceneObject().Name());
        return;
    }
    Save::SaveData& save = Globals::SaveData();
    // Chapters are matched by their numeric value; one numbered outside 0 to 4 is not looked at.
    for (int chapter = 0; chapter <= 4; ++chapter) {
        // Starts true and is cleared by the first level short of three stars, so a chapter whose
        // only level is the endless one unlocks it straight away.
        bool allThreeStars = true;
        const LevelData* endless = nullptr;
        for (const LevelData* level : all->Levels()) {
            if (static_cast<int>(level->Chapter()) != chapter) continue;
            if (level->LevelType() == LevelTypes::ENDLESS) {
                // If a chapter lists several endless levels, the first in the collection is the
                // one unlocked.
                if (!endless) endless = level;
            } else if (save.GetLevelRating(KeyOf(*level)) != Levels::LevelRating::THREE_STARS) {
                allThreeStars = false;
            }
        }
        if (allThreeStars && endless) save.UnlockLevel(KeyOf(*endless));
    }
}

}  // namespace Zorbel::Gameplay
