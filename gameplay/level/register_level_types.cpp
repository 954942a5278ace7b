/*
 * Registers the level components under fixed names, each with Component as its base. The strings
 * are written out by hand rather than derived from the types, so renaming a class does not change
 * the name it is registered under; the two have to be kept in step here.
 */
#include "gameplay/level/register_level_types.h"

#include "engine/reflect/type_registry.h"
#include "gameplay/level/game_state.h"
#include "gameplay/level/level_data_container.h"
#include "gameplay/level/level_relays.h"
#include "gameplay/level/level_results.h"
#include "gameplay/level/level_setup.h"

// Both using-directives are local to this function. After the second one, names from Levels and
// Gameplay are both visible, so a class name present in both would no longer compile unqualified.
void RegisterLevelTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    using namespace Zorbel::Levels;
    registry.Register<LevelDataContainer, Component>("Zorbel.Levels.LevelDataContainer");
    registry.Register<InstantiateOrGetLevelData, Component>("Zorbel.Levels.InstantiateOrGetLevelData");
    registry.Register<LevelSetup, Component>("Zorbel.Levels.LevelSetup");
    registry.Register<IntermediateLevelRating, Component>("Zorbel.Levels.IntermediateLevelRating");

    using namespace Zorbel::Gameplay;
    registry.Register<GameState, Component>("Zorbel.Gameplay.GameState");
    registry.Register<CreateGameState, Component>("Zorbel.Gameplay.CreateGameState");
    registry.Register<MarkLevelCompleteOnSuccess, Component>("Zorbel.Gameplay.MarkLevelCompleteOnSuccess");
    registry.Register<UnlockNextLevelOnSuccess, Component>("Zorbel.Gameplay.UnlockNextLevelOnSuccess");
    registry.Register<UnlockEndlessLevelOnGoalsComplete, Component>(
        "Zorbel.Gameplay.UnlockEndlessLevelOnGoalsComplete");
    registry.Register<SetTextFromWaveProgress, Component>("Zorbel.Gameplay.SetTextFromWaveProgress");
    registry.Register<SetTriggerOnMessageReceived, Component>("Zorbel.Gameplay.SetTriggerOnMessageReceived");
}
