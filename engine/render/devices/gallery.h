#pragma once
// The simulated photo gallery: `GallerySaver` saves a texture as a PNG file under a generated name
// in the gallery folder (the `folder` setting, inside the persistent data folder; "Gallery" by
// default) and reports the result on a later frame, in the message phase:
//
//     saver.OnSaved().AddListener(this, &TakePhoto::OnPhotoSaved);      // the saved file's name
//     saver.OnSaveFailed().AddListener(this, &TakePhoto::OnPhotoError);  // the reason
//     saver.SaveImage(photo);
//
// The pixels are encoded at the call, so later changes to the texture do not reach the file. File
// names are made here ("Photo_<date>_<time>_<n>.png" from the wall clock and a counter), never
// taken from a caller. A report is dropped when the saver is destroyed before it is due.

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/plugins/plugin_settings.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace engine {

class Texture2D;

struct GallerySettings {
    std::string folder = "Gallery";
    PluginDelay reportDelay;

    static void Reflect(TypeBuilder<GallerySettings>& t) {
        t.Field("folder", &GallerySettings::folder).Field("reportDelay", &GallerySettings::reportDelay);
    }
};

// The gallery of one world: its settings and the names of the photos saved so far.
class Gallery final : public WorldService {
  public:
    static Gallery& Get(World& world);

    GallerySettings& Settings() { return settings_; }
    const std::vector<std::string>& SavedFiles() const { return saved_; }

    // Encodes and writes `texture`; true with the file's name in `name`, false with the reason.
    bool Save(const Texture2D& texture, std::string& name, std::string& error);

  private:
    std::string NextName();

    GallerySettings settings_;
    std::vector<std::string> saved_;
    int counter_ = 0;
};

class GallerySaver : public Component {
  public:
    void SaveImage(const Texture2D& texture);

    Event<const std::string&>& OnSaved() { return saved_; }
    Event<const std::string&>& OnSaveFailed() { return failed_; }

    static void Reflect(TypeBuilder<GallerySaver>&) {}

  private:
    Event<const std::string&> saved_;
    Event<const std::string&> failed_;
};

}  // namespace engine
