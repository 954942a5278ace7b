#pragma once
// The level catalogue: `LevelData` (one designer-made level), `LevelCollection` (every level in
// designer order) and `LevelUtils` (the level key "{chapter} - {type}" that keys per-level progress).

#include <string>
#include <vector>

#include "core/enums.h"
#include "engine/content/asset_ref.h"
#include "engine/content/data_asset.h"
#include "engine/reflect/type_builder.h"

namespace Zorbel::Levels {

class LevelData : public engine::DataAsset {
  public:
    std::string m_name;
    LevelTypes m_levelType = LevelTypes::ONE;
    Levels::Chapter m_chapter = Levels::Chapter::ONE;
    std::string m_mainScene;
    std::vector<std::string> m_additiveScenes;
    // The level's waves (a wave collection of the gameplay layer) and its three goal missions
    // (mission assets of the mission layer); this layer only holds the references.
    engine::AssetRef<engine::DataAsset> m_waveCollection;
    engine::AssetRef<LevelData> m_nextLevel;
    engine::AssetRef<engine::DataAsset> m_goalOne;
    engine::AssetRef<engine::DataAsset> m_goalTwo;
    engine::AssetRef<engine::DataAsset> m_goalThree;

    const std::string& Name() const { return m_name; }
    LevelTypes LevelType() const { return m_levelType; }
    Levels::Chapter Chapter() const { return m_chapter; }
    const std::string& MainScene() const { return m_mainScene; }
    const std::vector<std::string>& AdditiveScenes() const { return m_additiveScenes; }
    engine::DataAsset* WaveCollection() const { return m_waveCollection.Get(); }
    LevelData* NextLevel() const { return m_nextLevel.Get(); }
    engine::DataAsset* GoalOne() const { return m_goalOne.Get(); }
    engine::DataAsset* GoalTwo() const { return m_goalTwo.Get(); }
    engine::DataAsset* GoalThree() const { return m_goalThree.Get(); }

    static void Reflect(engine::TypeBuilder<LevelData>& t) {
        t.Field("m_name", &LevelData::m_name)
            .Field("m_levelType", &LevelData::m_levelType)
            .Field("m_chapter", &LevelData::m_chapter)
            .Field("m_mainScene", &LevelData::m_mainScene)
            .Field("m_additiveScenes", &LevelData::m_additiveScenes)
            .Field("m_waveCollection", &LevelData::m_waveCollection)
            .Field("m_nextLevel", &LevelData::m_nextLevel)
            .Field("m_goalOne", &LevelData::m_goalOne)
            .Field("m_goalTwo", &LevelData::m_goalTwo)
            .Field("m_goalThree", &LevelData::m_goalThree);
    }
};

class LevelCollection : public engine::DataAsset {
  public:
    std::vector<engine::AssetRef<LevelData>> m_levelList;

    // Every level in designer order (empty references left out).
    const std::vector<LevelData*>& Levels() const { return m_readOnlyLevelList; }
    // A new collection over the given levels.
    static std::unique_ptr<LevelCollection> Make(const std::vector<LevelData*>& levels);

    void OnLoaded() override;

    static void Reflect(engine::TypeBuilder<LevelCollection>& t) {
        t.Field("m_levelList", &LevelCollection::m_levelList);
    }

  private:
    std::vector<LevelData*> m_readOnlyLevelList;
};

class LevelUtils {
  public:
    // "1" to "5"; any other value gives "5".
    static std::string ChapterToString(Chapter chapter);
    // "1" to "6", "B", "E"; any other value gives "E".
    static std::string LevelTypeToString(LevelTypes levelType);
    // The level key, e.g. "2 - B".
    static std::string ChapterAndLevelToString(Chapter chapter, LevelTypes levelType);
};

}  // namespace Zorbel::Levels
