/*
 * Encodes a texture as a PNG, writes it into a folder below the persistent data folder, and
 * announces the outcome later through one of two events. The saver component hands the texture to
 * its world's gallery service, which encodes and writes before the call returns; only the report
 * is posted to the plugin messages with a delay. The service holds the settings, the name counter
 * and the list of saved names, so savers in one world share them.
 */
#include "engine/render/devices/gallery.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/plugins/plugin_messages.h"
#include "engine/render/textures/png_encoder.h"
#include "engine/render/textures/texture.h"
#include "engine/scene/scene_object.h"

namespace engine {

Gallery& Gallery::Get(World& world) {
    return world.GetOrAddService<Gallery>();
}

// The counter tells apart photos taken within one second: the first two end in _001 and _002. It
// rises on each call, so a failed write still uses up a number.
std::string Gallery::NextName() {
    const std::time_t now = std::chrono::system_clock::to_time_t(WallClock::UtcNow());
    std::tm utc{};
    gmtime_r(&now, &utc);
    return fmt::format("Photo_{:04}{:02}{:02}_{:02}{:02}{:02}_{:03}.png", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, ++counter_);
}

bool Gallery::Save(const Texture2D& texture, std::string& name, std::string& error) {
    if (!Files::IsSafeRelativePath(settings_.folder)) {
        error =
            "the gallery folder '" + settings_.folder + "' is not a folder inside the persistent data folder";
        return false;
    }
    const std::filesystem::path dataFolder = Files::PersistentDataPath();
    if (dataFolder.empty()) {
        error = "there is no persistent data folder";
        return false;
    }
    // Encoding comes before the folder is made, so a texture that cannot be encoded leaves no
    // empty folder behind.
    std::string png;
    if (!EncodeToPng(texture, png)) {
        error = "the image cannot be encoded";
        return false;
    }
    const std::filesystem::path folder = dataFolder / settings_.folder;
    // With an error code the call reports failure instead of throwing, and a folder that already
    // exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the gallery folder: " + ec.message();
        return false;
    }
    std::string candidate = NextName();
    std::string writeError;
    if (!Files::WriteAllText(folder / candidate, png, writeError)) {
        error = "cannot write the photo: " + writeError;
        return false;
    }
    // Only written photos are listed. The copy has to come before the move below, which empties
    // the candidate.
    saved_.push_back(candidate);
    name = std::move(candidate);
    return true;
}

void GallerySaver::SaveImage(const Texture2D& texture) {
    Gallery& gallery = Gallery::Get(GetWorld());
    std::string name, error;
    // Save fills just one of the two strings. The callback carries its own copy of that one, since
    // both locals are gone when it runs.
    const bool ok = gallery.Save(texture, name, error);
    if (!ok) LogError("GallerySaver on '{}': the photo was not saved: {}", GetSceneObject().Name(), error);
    // The report comes on a later frame, and not at all once this saver is gone.
    PluginMessages::Get(GetWorld())
        .PostCallback(
            [this, ok, text = ok ? name : error] {
                if (ok)
                    saved_.Invoke(text);
                else
                    failed_.Invoke(text);
            },
            this, gallery.Settings().reportDelay);
}

}  // namespace engine
