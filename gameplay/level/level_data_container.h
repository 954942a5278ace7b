#pragma once
// The persistent level container (one object "Level Data Container (Singleton)", tag "LevelData")
// that carries the chosen level from the menus into the level and on to the results, and the
// component that finds it, or makes it with a default level.

#include "core/levels/level_data.h"
#include "engine/content/asset_ref.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::Levels {

inline constexpr const char* LEVEL_DATA_TAG = "LevelData";
inline constexpr const char* LEVEL_DATA_CONTAINER_NAME = "Level Data Container (Singleton)";

class LevelDataContainer : public engine::Component {
  public:
    // A reference to the data for this level
    engine::AssetRef<LevelData> m_levelData;

    LevelData* Data() const { return m_levelData.Get(); }
    // Finds or makes the persistent container of the current world, stores the level in it and
    // returns the container's object.
    static engine::SceneObject* UpdatePersistentObject(LevelData* levelData);
    // Stores this container's level in the persistent one.
    void MakePersistentCopy();

    static void Reflect(engine::TypeBuilder<LevelDataContainer>& t) {
        t.Field("m_levelData", &LevelDataContainer::m_levelData)
            .Method("MakePersistentCopy", &LevelDataContainer::MakePersistentCopy);
    }
};

class InstantiateOrGetLevelData : public engine::Component {
  public:
    // Reference to the default LevelData object
    engine::AssetRef<::Zorbel::Levels::LevelData> m_defaultLevelData;

    // The cached container; else the tagged one; else a new persistent one holding the default level.
    LevelDataContainer* LevelData();

    static void Reflect(engine::TypeBuilder<InstantiateOrGetLevelData>& t) {
        t.Field("m_defaultLevelData", &InstantiateOrGetLevelData::m_defaultLevelData);
    }

  private:
    engine::Ref<LevelDataContainer> m_levelDataContainer;
};

}  // namespace Zorbel::Levels
