/*
 * Finds or builds the one tagged object that holds the chosen level, and hands it to whoever asks.
 * Writers go through UpdatePersistentObject(), which replaces the level in an existing container;
 * readers go through LevelData(), which falls back to a default level.
 */
#include "gameplay/level/level_data_container.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Zorbel::Levels {

engine::SceneObject* LevelDataContainer::UpdatePersistentObject(::Zorbel::Levels::LevelData* levelData) {
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::LogError("There is no world to keep the level container in");
        return nullptr;
    }
    engine::SceneObject* object = world->FindWithTag(LEVEL_DATA_TAG);
    if (!object) {
        object = &world->CreateObject(LEVEL_DATA_CONTAINER_NAME);
        object->SetTag(LEVEL_DATA_TAG);
        // Without this the container would go away with the scene it was made in.
        world->DontDestroyOnLoad(object);
    }
    LevelDataContainer* container = object->GetComponent<LevelDataContainer>();
    if (!container) container = &object->AddComponent<LevelDataContainer>();
    container->m_levelData.Reset(levelData);
    return object;
}

void LevelDataContainer::MakePersistentCopy() {
    UpdatePersistentObject(m_levelData.Get());
}

LevelDataContainer* InstantiateOrGetLevelData::LevelData() {
    if (LevelDataContainer* cached = m_levelDataContainer.Get()) return cached;
    engine::SceneObject* object = GetWorld().FindWithTag(LEVEL_DATA_TAG);
    LevelDataContainer* container = object ? object->GetComponent<LevelDataContainer>() : nullptr;
    // Also reached when the tagged object has no container. A container that exists but holds no
    // level is returned as it is, without the default.
    if (!container) {
        if (engine::SceneObject* made = LevelDataContainer::UpdatePersistentObject(m_defaultLevelData.Get()))
            container = made->GetComponent<LevelDataContainer>();
    }
    // A null result is stored too, so the next call searches again.
    m_levelDataContainer.Reset(container);
    return container;
}

}  // namespace Zorbel::Levels
