#pragma once
// Full-screen movie playback from the streaming-assets folder.
//
//     engine::MoviePlayer::PlayFullScreen("logo.mp4", engine::Color::Black(),
//     engine::MovieControlMode::Hidden,
//                                         engine::MovieScalingMode::AspectFit);
//
// Playback blocks the caller for the movie's length, as on a phone, and the call returns when the
// movie has finished. Headless, nothing is shown and no time passes: the call records the playback
// with the length it would have taken (from the settings, by file name) and returns; the caller's next
// frame runs after it. A file that is not in the folder (or a name that leaves it) is logged as an
// error and the call returns at once.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/plugins/plugin_settings.h"
#include "engine/scene/world.h"

namespace engine {

enum class MovieControlMode { Full = 0, Minimal = 1, CancelOnTouch = 2, Hidden = 3 };
enum class MovieScalingMode { None = 0, AspectFit = 1, AspectFill = 2, Fill = 3 };

struct MoviePlayerSettings {
    // The streaming-assets folder; Files::StreamingAssetsPath() when empty.
    std::string streamingAssetsFolder;
    std::map<std::string, float> movieSeconds;  // by file name relative to the folder
    float defaultSeconds = 3.0f;

    static void Reflect(TypeBuilder<MoviePlayerSettings>& t) {
        t.Field("streamingAssetsFolder", &MoviePlayerSettings::streamingAssetsFolder)
            .Field("movieSeconds", &MoviePlayerSettings::movieSeconds)
            .Field("defaultSeconds", &MoviePlayerSettings::defaultSeconds);
    }
};

// One call of PlayFullScreen.
struct MoviePlayback {
    std::string path;  // as given
    Color background;
    MovieControlMode control = MovieControlMode::Full;
    MovieScalingMode scaling = MovieScalingMode::AspectFit;
    bool played = false;   // false when the file was missing
    float seconds = 0.0f;  // how long it blocked on a phone
};

// The movie player of one world (world service).
class MoviePlayer final : public WorldService {
  public:
    static MoviePlayer& Get(World& world);

    // Plays `path` (relative to the streaming-assets folder) on the current world's player; true when
    // the movie was played to its end, false when it could not be played.
    static bool PlayFullScreen(const std::string& path, const Color& background, MovieControlMode control,
                               MovieScalingMode scaling);
    bool Play(const std::string& path, const Color& background, MovieControlMode control,
              MovieScalingMode scaling);

    MoviePlayerSettings& Settings() { return settings_; }
    const std::vector<MoviePlayback>& Playbacks() const { return playbacks_; }

  private:
    std::filesystem::path Folder() const;

    MoviePlayerSettings settings_;
    std::vector<MoviePlayback> playbacks_;
};

}  // namespace engine
