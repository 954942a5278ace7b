#pragma once
// The `zorbel run` loop: boots the first scene of the build list, serves the content's bundles and
// the mission feed over loopback (or points the game at another server), replays an input script,
// and prints a timeline of what the game did, frame by frame:
//
//     [frame 12 | 0.20 s] scene 'Menu' loaded
//     [frame 80 | 1.33 s] wave 1 of 1 starts
//     [frame 95 | 1.58 s] level won
//     [frame 96 | 1.60 s] save written: /data/Save.json
//
// The run ends after `seconds` of frames, or two seconds after the input script has played out,
// whichever comes first; the save is then written once more and its path printed last.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/net/file_server.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/world.h"

namespace app {

struct RunOptions {
    std::filesystem::path contentFolder = "content";
    std::filesystem::path dataFolder;
    float seconds = 5.0f;
    int fps = 60;
    bool fast = false;                  // step as fast as frames compute instead of in real time
    std::filesystem::path inputScript;  // empty: no scripted input
    // The content server's base address; empty: serve content/bundles and the feed in-process.
    std::string serverUrl;
    std::optional<std::uint32_t> seed;                   // the game's random sequence
    std::optional<engine::WallClock::TimePoint> utcNow;  // a pinned wall clock
};

struct RunResult {
    int status = 0;                     // the process's exit status
    std::vector<std::string> timeline;  // the printed lines, in order
    std::filesystem::path savePath;     // empty when no save was written
    std::int64_t frames = 0;
};

// The mission feed: the content folder's "feed" folder (the daily and weekly documents), served at
// kFeedPath. The mission refresh downloads its documents from there.
inline constexpr const char* kFeedPath = "/feed";
inline constexpr const char* kFeedFolder = "feed";

// Registers every layer's types into the current world's registry.
void RegisterAllTypes(engine::TypeRegistry& registry);

// Opens the content folder with its device profile into the world; false after an error line.
bool OpenContent(engine::World& world, const std::filesystem::path& folder);

// Points the world's bundle downloads and publisher documents at `serverUrl`, or, when it is empty,
// at a loopback server started into `server` that serves the content folder's "bundles" and "web"
// folders and the mission feed folder. False after an error line when the server cannot start. The
// mission refresh of every scene loaded afterwards downloads its documents from that server.
bool ConnectContentServer(engine::World& world, const std::filesystem::path& contentFolder,
                          const std::string& serverUrl, std::unique_ptr<engine::FileServer>& server);

// Runs the game in a world of its own. Needs no current world; leaves none behind.
RunResult RunGame(const RunOptions& options);

// $XDG_DATA_HOME/zorbel, else ~/.local/share/zorbel, else ./data.
std::filesystem::path DefaultDataFolder();

}  // namespace app
