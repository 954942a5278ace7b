#pragma once
// Look-ups shared by the graph tasks: the persistent level and game-state objects (by tag) and the
// save record's key of a level. A missing object or component gives null.

#include <string>

#include "core/levels/level_data.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "gameplay/level/game_state.h"
#include "gameplay/level/level_data_container.h"

namespace Zorbel::GraphTasks {

template <class T>
T* FindTaggedComponent(const char* tag) {
    engine::World* world = engine::World::Current();
    engine::SceneObject* object = world != nullptr ? world->FindWithTag(tag) : nullptr;
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

inline Levels::LevelDataContainer* FindLevelDataContainer() {
    return FindTaggedComponent<Levels::LevelDataContainer>(Levels::LEVEL_DATA_TAG);
}

inline Gameplay::GameState* FindGameState() {
    return FindTaggedComponent<Gameplay::GameState>(Gameplay::GAME_STATE_TAG);
}

inline std::string LevelKey(const Levels::LevelData& level) {
    return Levels::LevelUtils::ChapterAndLevelToString(level.Chapter(), level.LevelType());
}

}  // namespace Zorbel::GraphTasks
