#pragma once
// `DataAsset`: the base of designer-made data assets (levels, waves, rewards, ...). The content
// (engine/content/content.h) loads each asset file once and shares the object; code treats it as
// read-only.
//
//     class LevelData : public engine::DataAsset {
//     public:
//         std::string m_levelName;
//         static void Reflect(engine::TypeBuilder<LevelData>& t) { t.Field("m_levelName", ...); }
//     };
//     registry.Register<LevelData, engine::DataAsset>("Zorbel.LevelData");

#include <string>

#include "engine/core/object.h"
#include "engine/reflect/reference_codec.h"

namespace engine {

class DataAsset : public Object, public StoredByName {
  public:
    DataAsset() = default;
    ~DataAsset() override = default;

    // The asset's path below the content's assets folder, without extension ("Levels/Level1"); empty
    // for an asset made in code.
    const std::string& Path() const { return path_; }
    const std::string& Guid() const { return guid_; }

    // Runs once the stored fields were read (and the asset's references resolved).
    virtual void OnLoaded() {}

    const char* StoredReferenceKind() const override { return "asset"; }
    const std::string& StoredReferenceName() const override { return path_; }

  private:
    friend class Content;
    std::string path_;
    std::string guid_;
};

}  // namespace engine
