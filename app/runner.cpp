/*
 * Runs the game from an empty process to an exit status. `RunGame` sets the data path and clock
 * around a world, and `RunInWorld` does the work inside it: types, content, input script, content
 * server, save, then the frame loop. Each frame goes in a fixed order: scripted input, web answers
 * when running fast, the world's step, the poll, then pacing. Timeline lines come both from
 * listeners on game events and scene loads and from comparing the game's state with what `Watch`
 * last saw.
 */
#include "app/runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include <fmt/format.h>

#include "app/heartbeat.h"
#include "core/bundles/bundle_manager.h"
#include "core/events/event_dispatcher.h"
#include "core/globals.h"
#include "core/register_core_types.h"
#include "core/save/save_to_disk.h"
#include "engine/content/content.h"
#include "engine/content/scene_manager.h"
#include "engine/core/enum_names.h"
#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/device/device.h"
#include "engine/device/device_profile.h"
#include "engine/graph/common/script_source.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/io/files.h"
#include "engine/io/json_record.h"
#include "engine/net/file_server.h"
#include "engine/net/http.h"
#include "engine/plugins/plugin_profile.h"
#include "engine/register_engine_types.h"
#include "engine/render/devices/device_profile.h"
#include "engine/scene/world.h"
#include "flowtasks/register_flow_task_types.h"
#include "gameplay/register_gameplay_types.h"
#include "gameplay/waves/wave_collections.h"
#include "kit/register_kit_types.h"
#include "progression/missions/daily_mission.h"
#include "progression/missions/mission_feed.h"
#include "progression/register_progression_types.h"
#include "publisher/publisher_settings.h"
#include "publisher/register_publisher_types.h"
#include "selfie/register_selfie_types.h"
#include "ui/register_game_ui_types.h"

namespace app {

namespace {

using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;

// The same list adds and removes the listeners, so the two stay matched. An event added here also
// needs a case in `Timeline::OnBus`, or it prints nothing.
constexpr GameEvents kTimelineEvents[] = {GameEvents::GAME_OVER_SUCCESS, GameEvents::GAME_OVER_FAILURE,
                                          GameEvents::GAME_OVER_QUIT, GameEvents::REWARDS_CLAIMED};

}  // namespace

// The steps are not undone on failure: paths, script source or device profile may already be set
// when this returns false. Both callers give up on the world then.
bool OpenContent(engine::World& world, const std::filesystem::path& folder) {
    engine::Content& content = engine::Content::Get(world);
    if (!content.Open(folder)) return false;
    engine::Files::SetStreamingAssetsPath(folder / "streaming");
    engine::Files::SetResourcesPath(folder / "resources");
    // Graph and tree assets are read through the content, like every other asset.
    engine::SetScriptSource([&content](std::string_view path, std::string& text, std::string& error) {
        // The lambda holds `content` by reference, so scripts can be read through it only while
        // that object lives.
        return content.ReadFile(path, text, error);
    });
    // The device the app pretends to run on; a missing profile keeps the built-in defaults.
    const std::filesystem::path profilePath = folder / "device.json";
    if (std::filesystem::exists(profilePath)) {
        engine::DeviceProfile profile;
        std::string error;
        // The profile is filled locally and applied only once it has loaded, so an unreadable file
        // leaves the device's defaults in place.
        if (!engine::TryLoadDeviceProfile(profilePath, profile, error)) {
            engine::LogError("zorbel: the device profile '{}' cannot be read: {}", profilePath.string(),
                             error);
            return false;
        }
        engine::Device::Get(world).ApplyProfile(profile);
        // The same file's "plugins" object configures the simulated plug-ins.
        std::string text;
        engine::Json document;
        // The chain stops at the first step that fails, and `error` then belongs to that step. A
        // file without a "plugins" key passes null to both profile functions. The file is read a
        // second time here because the device loader keeps its parsed document to itself.
        if (engine::Files::ReadAllText(profilePath, text, error) != engine::ReadResult::Ok ||
            !engine::TryParseJson(text, document, error) ||
            !engine::TryApplyPluginProfile(world, document.value("plugins", engine::Json()), error) ||
            !engine::TryApplyRenderDeviceProfile(world, document.value("plugins", engine::Json()), error)) {
            engine::LogError("zorbel: the plug-in part of '{}' cannot be read: {}", profilePath.string(),
                             error);
            return false;
        }
    }
    return true;
}

namespace {

// Writes the timeline: every line printed at once (stdout) and kept for the caller.
class Timeline : public engine::Lifetime {
  public:
    // Only a reference is kept, so the result must outlive the timeline; `RunInWorld` declares it
    // first.
    explicit Timeline(RunResult& result) : result_(result) {}

    // `fmt::format_string` checks the format against the arguments at compile time, so a format
    // must be a constant.
    template <class... Args>
    void Say(fmt::format_string<Args...> format, Args&&... args) {
        std::string line = fmt::format("[frame {} | {:.2f} s] ", engine::Time::frameCount(),
                                       static_cast<double>(engine::Time::time())) +
                           fmt::format(format, std::forward<Args>(args)...);
        std::printf("%s\n", line.c_str());
        // Output to a pipe or file is buffered in blocks; the flush makes each line visible at
        // once and keeps it if the process dies later.
        std::fflush(stdout);
        result_.timeline.push_back(std::move(line));
    }

    void OnBus(Message message) {
        switch (message.Type()) {
            case GameEvents::GAME_OVER_SUCCESS:
                Say("level won");
                break;
            case GameEvents::GAME_OVER_FAILURE:
                Say("level lost");
                break;
            case GameEvents::GAME_OVER_QUIT:
                Say("level quit");
                break;
            case GameEvents::REWARDS_CLAIMED:
                Say("reward claimed");
                break;
            default:
                break;
        }
    }

  private:
    RunResult& result_;
};

// What the timeline polls once a frame: the wave manager in play, the tokens, the save file and the
// content server's downloads.
struct Watch {
    // Compared by address only and not followed, so it does no harm when the object it named is
    // gone. The two mission pointers below are used in the same way.
    const engine::SceneObject* manager = nullptr;
    // Minus one differs from the index of the first wave, which is 0, so that wave is announced
    // too.
    int waveStarted = -1;
    int wavesCompleted = 0;
    int tokens = 0;
    const Zorbel::Missions::XmlMission* daily = nullptr;
    const Zorbel::Missions::XmlMission* weekly = nullptr;
    std::filesystem::file_time_type saveTime{};
    // How many entries of the server's list have been printed already.
    std::size_t served = 0;
};

// A new daily or weekly mission in the save record: its goal as the feed names it.
void SayMission(Timeline& timeline, const char* slot, const Zorbel::Missions::XmlMission* mission,
                const Zorbel::Missions::XmlMission*& seen) {
    // `seen` is a field of the caller's `Watch`, so a mission is announced once. A different
    // mission object counts as new; a change inside the same object does not.
    if (mission == seen) return;
    seen = mission;
    // A mission that disappears is remembered as null without a line, so the next one to appear is
    // announced.
    if (!mission) return;
    const Zorbel::Missions::XmlMissionLive* live = Zorbel::Missions::LiveOf(*mission);
    if (live && live->m_goal)
        timeline.Say("{} mission: {}", slot, engine::EnumToName(live->m_goal->GoalType));
    else
        timeline.Say("{} mission without a goal", slot);
}

// Each check compares a value with `watch`, prints a line on a difference and stores the new
// value, so it must run once after every step. It needs a current world. `server` is null when the
// game uses an outside server, and then no downloads are listed.
void PollTimeline(Timeline& timeline, Watch& watch, const engine::FileServer* server,
                  const std::filesystem::path& savePath) {
    engine::World& world = *engine::World::Current();
    engine::SceneObject* object = world.FindWithTag("WaveManager");
    auto* waves = object ? object->GetComponent<Zorbel::Waves::FiniteWaveManager>() : nullptr;
    // Another manager, or none, starts the counts afresh; otherwise the first wave of a second
    // level would be compared with the numbers of the level before it.
    if (object != watch.manager) {
        watch.manager = object;
        watch.waveStarted = -1;
        watch.wavesCompleted = 0;
    }
    if (waves) {
        // While `Condition()` is false, `waveStarted` is left alone, so the start is still
        // announced in a later frame. The index counts from 0, so index 0 prints as wave 1.
        if (waves->Condition() && waves->CurrentWaveIndex() != watch.waveStarted) {
            watch.waveStarted = waves->CurrentWaveIndex();
            timeline.Say("wave {} of {} starts", watch.waveStarted + 1, waves->NumWavesToComplete());
        }
        // Only a rise is reported, with the newest count: going from 1 to 3 within one frame
        // prints "wave 3 cleared" and no line for wave 2.
        if (waves->NumWavesCompleted() > watch.wavesCompleted) {
            watch.wavesCompleted = waves->NumWavesCompleted();
            timeline.Say("wave {} cleared", watch.wavesCompleted);
        }
    }
    const int tokens = Globals::SaveData().NumPrismexTokens();
    // Changes within one frame are merged into their net effect, so a gain and an equal loss print
    // nothing.
    if (tokens != watch.tokens) {
        timeline.Say("tokens {} -> {}", watch.tokens, tokens);
        watch.tokens = tokens;
    }
    SayMission(timeline, "daily", Globals::SaveData().DailyMission().get(), watch.daily);
    SayMission(timeline, "weekly", Globals::SaveData().WeeklyMission().get(), watch.weekly);
    std::error_code ec;
    // The overload with an error code does not throw when no save exists yet; that case is passed
    // over and tried again in the next frame.
    const auto saveTime = std::filesystem::last_write_time(savePath, ec);
    if (!ec && saveTime != watch.saveTime) {
        watch.saveTime = saveTime;
        timeline.Say("save written: {}", savePath.string());
    }
    if (server) {
        const std::vector<std::string> served = server->Served();
        // Printing resumes where the last poll stopped, which relies on the list growing only at
        // its end.
        for (; watch.served < served.size(); ++watch.served)
            timeline.Say("downloaded {}", served[watch.served]);
    }
}

// Without real-time pacing, a web answer would arrive after however many frames the machine
// computes meanwhile. Waiting for the requests in flight (at most a second) before each frame makes
// a replay independent of the machine's speed: a loopback answer lands in the next frame, as it
// would at sixty frames a second.
void WaitForWebAnswers(engine::World& world) {
    engine::HttpService& http = engine::HttpService::Get(world);
    // The limit applies to each call, so a request that hangs can slow every fast frame by up to a
    // second but cannot stop the run. The steady clock keeps it unaffected by changes to the
    // system time.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // With no worker running, no answer can be on its way, so waiting out the limit would gain
    // nothing.
    while (http.PendingCount() > 0 && engine::HttpService::RunningWorkers() > 0 &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

// Call this before the first scene is requested, because the mission addresses are set only by the
// listener added here. The caller must keep `server` alive as long as the game may download; it
// stays untouched when an address is given.
bool ConnectContentServer(engine::World& world, const std::filesystem::path& contentFolder,
                          const std::string& serverUrl, std::unique_ptr<engine::FileServer>& server) {
    std::string baseUrl = serverUrl;
    if (baseUrl.empty()) {
        // The pointer is filled before the start is tried, so after a failure it is not null. The
        // return value, not the pointer, tells whether the server runs.
        server = std::make_unique<engine::FileServer>();
        server->ServeFolder("/bundles", contentFolder / "bundles");
        server->ServeFolder("/web", contentFolder / "web");
        server->ServeFolder(kFeedPath, contentFolder / kFeedFolder);
        if (!server->Start()) {
            engine::LogError("zorbel: the content server cannot start");
            return false;
        }
        baseUrl = server->Url("");
    }
    while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
    // Trailing slashes are gone by now and each path brings its own, so a base given with or
    // without one yields the same addresses.
    Zorbel::AssetBundles::BundleManager::SetDownloadUrl(baseUrl + "/bundles");
    // The publisher's documents come from the same server unless the content names a host.
    if (PublisherSettings& publisher = PublisherSettings::Of(world); publisher.webHost.empty()) {
        // `webHost` alone decides for both fields: when the content names a host, `webSiteRoot` is
        // kept as it is too.
        publisher.webHost = baseUrl + "/web/";
        publisher.webSiteRoot = baseUrl + "/web/";
    }
    // The mission refresh's documents come from the same server: its addresses are set as each scene
    // with one loads, before the refresh starts.
    const std::string feedUrl = baseUrl + kFeedPath + "/";
    // The address is copied into the listener, which runs after this function and its locals are
    // gone. The world is looked up at each call for the same reason.
    engine::SceneManager::Get(world).sceneLoaded.AddListener(
        std::function<void(engine::Scene, engine::LoadSceneMode)>(
            [feedUrl](engine::Scene, engine::LoadSceneMode) {
                engine::World* current = engine::World::Current();
                if (!current) return;
                for (auto* refresh :
                     current->FindObjectsOfType<Zorbel::Missions::UpdateDailyAndWeeklyMissions>()) {
                    refresh->m_dailyMissionUrl =
                        feedUrl + Zorbel::Missions::UpdateDailyAndWeeklyMissions::DAILY_MISSIONS_XML;
                    refresh->m_weeklyMissionUrl =
                        feedUrl + Zorbel::Missions::UpdateDailyAndWeeklyMissions::WEEKLY_MISSIONS_XML;
                }
            }));
    engine::LogInfo("zorbel: content server {} (bundles at {}/bundles, mission feed at {})",
                    server ? "in-process" : "given", baseUrl, feedUrl);
    return true;
}

namespace {

// The status starts at 1, so every early return reports failure without setting it; only the end
// of a full run can make it 0.
RunResult RunInWorld(engine::World& world, const RunOptions& options) {
    RunResult result;
    result.status = 1;
    RegisterAllTypes(engine::TypeRegistry::Global());  // the types belong to the world
    if (!OpenContent(world, options.contentFolder)) return result;

    std::unique_ptr<engine::InputScriptPlayer> player;
    if (!options.inputScript.empty()) {
        engine::InputScript script;
        std::string error;
        if (!engine::TryLoadInputScript(options.inputScript, script, error)) {
            engine::LogError("zorbel: the input script cannot be read: {}", error);
            return result;
        }
        player = std::make_unique<engine::InputScriptPlayer>(std::move(script));
    }

    std::unique_ptr<engine::FileServer> server;
    if (!ConnectContentServer(world, options.contentFolder, options.serverUrl, server)) return result;

    Timeline timeline(result);
    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    // Added before the boot scene is requested, so that its loading gets a line as well.
    scenes.sceneLoaded.AddListener(std::function<void(engine::Scene, engine::LoadSceneMode)>(
        [&timeline](engine::Scene scene, engine::LoadSceneMode mode) {
            timeline.Say("scene '{}' loaded{}", scene.Name(),
                         mode == engine::LoadSceneMode::Single ? "" : " (additive)");
        }));
    for (GameEvents type : kTimelineEvents)
        Globals::EventDispatcher().AddListener(type, &timeline, &Timeline::OnBus);
    // Being declared after `timeline`, this is destroyed before it on every return path, so the
    // dispatcher drops its pointers while the timeline still exists.
    struct Unsubscribe {
        Timeline& timeline;
        ~Unsubscribe() {
            for (GameEvents type : kTimelineEvents)
                Globals::EventDispatcher().RemoveListener(type, &timeline, &Timeline::OnBus);
        }
    } unsubscribe{timeline};

    // The save lives on a persistent object: loaded now, written by the scene changes that are set
    // to save, and once more when the run ends.
    engine::SceneObject& saveObject = world.CreateObject("Save");
    // `disk` is used again after the last frame, so its object has to survive the scene changes in
    // between.
    world.DontDestroyOnLoad(&saveObject);
    auto* disk = &saveObject.AddComponent<Zorbel::Save::SaveToDisk>();
    const std::filesystem::path savePath =
        engine::Files::PersistentDataPath() / Zorbel::Save::SaveToDisk::JSON_FILENAME;
    {
        // Loading starts from the current record, and the record is set back whether or not a save
        // was found, so a first run plays on with it.
        std::shared_ptr<Zorbel::Save::SaveData> record = Globals::SaveDataPtr();
        if (disk->Load(record)) timeline.Say("save loaded: {}", savePath.string());
        Globals::SetSaveData(std::move(record));
    }
    Watch watch;
    // Starting from the loaded save makes the first poll report only what the run itself changes:
    // with 40 tokens loaded nothing is printed, and a gain of 5 then gives "tokens 40 -> 45".
    watch.tokens = Globals::SaveData().NumPrismexTokens();
    watch.daily = Globals::SaveData().DailyMission().get();
    watch.weekly = Globals::SaveData().WeeklyMission().get();
    std::error_code ec;
    // Without a save file this gives the smallest file time, which differs from that of any real
    // file, so the first write is reported.
    watch.saveTime = std::filesystem::last_write_time(savePath, ec);

    // Checked first because the boot scene is requested by index 0, which an empty list does not
    // have.
    if (scenes.SceneCountInBuildSettings() == 0) {
        engine::LogError("zorbel: the build list of '{}' has no scenes",
                         (options.contentFolder / "project.json").string());
        return result;
    }
    // The boot scene is applied in the first frame; a run without it has nothing to show.
    const engine::SceneOperation boot = scenes.LoadSceneAsync(0);

    // The game advances by `dt` in every frame however long the frame really took; `frameTime`
    // below serves only the pacing.
    const float dt = 1.0f / static_cast<float>(options.fps);
    const auto frameTime = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / options.fps));
    // Rounding is needed because `seconds` is a float: 0.7 at 10 frames per second comes out just
    // under 7 and would be cut to 6. Zero frames skip the loop and go straight to the final save.
    const long frames = std::lround(static_cast<double>(options.seconds) * options.fps);
    // Once the script has played out, the run goes on this long, so that its last tap takes effect.
    const long tailFrames = 2 * options.fps;
    // The frame in which the script ended, or -1 while it plays. At 60 frames per second a script
    // finished at frame 90 ends the run at frame 210, unless `frames` is reached first.
    long finishedAt = -1;
    auto next = std::chrono::steady_clock::now();
    bool booted = false;
    long stepped = 0;
    for (; stepped < frames && !world.HasQuit(); ++stepped) {
        if (player) {
            // Input goes in before the step so that this frame sees it. The script's time is
            // computed from the frame number and not summed up, so rounding errors do not pile up
            // and a replay does not depend on real time.
            player->Advance(engine::InputSystem::Get(world), static_cast<double>(stepped) * dt);
            if (finishedAt < 0 && player->IsFinished()) finishedAt = stepped;
            if (finishedAt >= 0 && stepped - finishedAt >= tailFrames) break;
        }
        if (options.fast) WaitForWebAnswers(world);
        world.Step(dt);
        // Polled after the step, so changes carry the number of the frame that made them.
        PollTimeline(timeline, watch, server.get(), savePath);
        // A finished operation without a valid scene means the load failed. This return keeps
        // status 1 and skips the final save, so the existing file is left alone.
        if (!booted && boot.IsDone()) {
            if (!boot.GetScene().IsValid()) {
                engine::LogError("zorbel: the boot scene '{}' failed to load",
                                 scenes.ScenePathByBuildIndex(0));
                world.Quit();
                return result;
            }
            booted = true;
        }
        if (!options.fast) {
            // The target moves on by a fixed amount from the last target, not from now, so
            // oversleeping does not add up. After a slow frame the sleeps return at once until the
            // run has caught up.
            next += frameTime;
            std::this_thread::sleep_until(next);
        }
    }
    result.frames = stepped;
    engine::LogInfo("zorbel: stepped {} frames ({:.2f} s at {} frames per second)", stepped,
                    static_cast<double>(stepped) / options.fps, options.fps);
    // Saved before the world quits, while the save object and its component still exist.
    if (disk->Save(Globals::SaveData())) {
        result.savePath = savePath;
        timeline.Say("save file: {}", savePath.string());
    }
    world.Quit();
    // The path doubles as the sign of success: it is set only when the final save worked, so a run
    // that could not save exits with status 1.
    result.status = result.savePath.empty() ? 1 : 0;
    return result;
}

}  // namespace

// Both callers create their world first and then pass the global registry, since the types belong
// to the world.
void RegisterAllTypes(engine::TypeRegistry& registry) {
    engine::RegisterEngineTypes(registry);
    RegisterCoreTypes(registry);
    RegisterGameplayTypes(registry);
    RegisterSelfieTypes(registry);
    RegisterPublisherTypes(registry);
    RegisterProgressionTypes(registry);
    RegisterGameUiTypes(registry);
    RegisterFlowTaskTypes(registry);
    RegisterKitTypes(registry);
    RegisterAppTypes(registry);
}

std::filesystem::path DefaultDataFolder() {
    // A variable that is set but empty counts as missing. The last fallback is relative, so it
    // depends on the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "zorbel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "zorbel";
    return std::filesystem::path("data");
}

RunResult RunGame(const RunOptions& options) {
    std::error_code ec;
    // A folder that already exists is no error here; only a real failure sets `ec`.
    std::filesystem::create_directories(options.dataFolder, ec);
    if (ec) {
        engine::LogError("zorbel: cannot create the data folder '{}': {}", options.dataFolder.string(),
                         ec.message());
        return RunResult{1, {}, {}, 0};
    }
    // Set before the world exists, because `RunInWorld` builds the save path from it. The pinned
    // clock below likewise holds from the world's construction on.
    engine::Files::SetPersistentDataPath(options.dataFolder);
    if (options.utcNow) engine::WallClock::SetOverride(*options.utcNow);
    RunResult result;
    {
        engine::World world;
        // Seeded before any content is opened, so that the random numbers drawn while scenes load
        // and run follow the seed.
        if (options.seed) engine::Random::InitState(*options.seed);
        result = RunInWorld(world, options);
    }
    // Lifted only after the block has destroyed the world, so its teardown still sees the pinned
    // time. Without `utcNow`, an override set by the caller is left as it was.
    if (options.utcNow) engine::WallClock::SetOverride(std::nullopt);
    return result;
}

}  // namespace app
