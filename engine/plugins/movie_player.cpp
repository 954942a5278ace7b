/*
 * Turns a request for a full-screen movie into a logged playback. The static call finds the
 * running world and passes to that world's player, which checks the file on disk, works out a
 * length from the settings and appends a MoviePlayback. Refused files are appended too, so the
 * list follows the order of the calls that reached a player.
 */
#include "engine/plugins/movie_player.h"

#include <algorithm>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/files.h"

namespace engine {

MoviePlayer& MoviePlayer::Get(World& world) {
    return world.GetOrAddService<MoviePlayer>();
}

bool MoviePlayer::PlayFullScreen(const std::string& path, const Color& background, MovieControlMode control,
                                 MovieScalingMode scaling) {
    World* world = World::Current();
    if (!world) {
        LogError("PlayFullScreen({}): no world is running", path);
        return false;
    }
    return Get(*world).Play(path, background, control, scaling);
}

std::filesystem::path MoviePlayer::Folder() const {
    return settings_.streamingAssetsFolder.empty() ? Files::StreamingAssetsPath()
                                                   : std::filesystem::path(settings_.streamingAssetsFolder);
}

bool MoviePlayer::Play(const std::string& path, const Color& background, MovieControlMode control,
                       MovieScalingMode scaling) {
    // Starts as a failed attempt (not played, 0 seconds), so the early return below can store it
    // unchanged.
    MoviePlayback playback{path, background, control, scaling, false, 0.0f};
    const std::filesystem::path folder = Folder();
    std::error_code ec;
    // The path check comes first, so a refused name never reaches the disk. With ec, a file-system
    // error counts as not found instead of throwing.
    const bool found = Files::IsSafeRelativePath(path) && !folder.empty() &&
                       std::filesystem::is_regular_file(folder / path, ec);
    if (!found) {
        LogError("PlayFullScreen: the movie '{}' is not in the streaming-assets folder '{}'", path,
                 folder.string());
        playbacks_.push_back(std::move(playback));
        return false;
    }
    auto length = settings_.movieSeconds.find(path);
    // The key is the path exactly as passed. A listed -2 becomes 0, and an unlisted movie takes
    // defaultSeconds.
    playback.seconds =
        std::max(0.0f, length != settings_.movieSeconds.end() ? length->second : settings_.defaultSeconds);
    playback.played = true;
    playbacks_.push_back(std::move(playback));
    return true;
}

}  // namespace engine
