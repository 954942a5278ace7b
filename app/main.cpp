// The `zorbel` executable.
//
//   zorbel run [--content DIR] [--data DIR] [--seconds S] [--fps N] [--fast]
//       boots the first scene of the build list and steps frames at a fixed rate until S seconds
//       of frames have run (paced in real time unless --fast), logging each scene load; exits with
//       status 1 when the boot scene fails to load;
//   zorbel scene NAME [--content DIR]
//       prints a scene's object tree with its components, without running it.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unordered_map>

#include <CLI/CLI.hpp>

#include "app/heartbeat.h"
#include "core/register_core_types.h"
#include "engine/content/content.h"
#include "engine/content/object_tree.h"
#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/device/device_profile.h"
#include "engine/graph/common/script_source.h"
#include "engine/io/files.h"
#include "engine/io/json_record.h"
#include "engine/plugins/plugin_profile.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/render/devices/device_profile.h"
#include "engine/scene/world.h"
#include "flowtasks/register_flow_task_types.h"
#include "gameplay/register_gameplay_types.h"
#include "kit/register_kit_types.h"
#include "progression/register_progression_types.h"
#include "publisher/register_publisher_types.h"
#include "selfie/register_selfie_types.h"
#include "ui/register_game_ui_types.h"

namespace {

// The default data folder: $XDG_DATA_HOME/zorbel, else ~/.local/share/zorbel, else ./data.
std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "zorbel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "zorbel";
    return std::filesystem::path("data");
}

void RegisterAllTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    engine::RegisterEngineTypes(registry);
    RegisterCoreTypes(registry);
    RegisterGameplayTypes(registry);
    RegisterSelfieTypes(registry);
    RegisterPublisherTypes(registry);
    RegisterProgressionTypes(registry);
    RegisterGameUiTypes(registry);
    RegisterFlowTaskTypes(registry);
    RegisterKitTypes(registry);
    app::RegisterAppTypes(registry);
}

bool OpenContent(engine::World& world, const std::filesystem::path& folder) {
    engine::Content& content = engine::Content::Get(world);
    if (!content.Open(folder)) return false;
    engine::Files::SetStreamingAssetsPath(folder / "streaming");
    engine::Files::SetResourcesPath(folder / "resources");
    // Graph and tree assets are read through the content, like every other asset.
    engine::SetScriptSource([&content](std::string_view path, std::string& text, std::string& error) {
        return content.ReadFile(path, text, error);
    });
    // The device the app pretends to run on; a missing profile keeps the built-in defaults.
    const std::filesystem::path profilePath = folder / "device.json";
    if (std::filesystem::exists(profilePath)) {
        engine::DeviceProfile profile;
        std::string error;
        if (!engine::TryLoadDeviceProfile(profilePath, profile, error)) {
            engine::LogError("zorbel: the device profile '{}' cannot be read: {}", profilePath.string(),
                             error);
            return false;
        }
        engine::Device::Get(world).ApplyProfile(profile);
        // The same file's "plugins" object configures the simulated plug-ins.
        std::string text;
        engine::Json document;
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

int Run(const std::filesystem::path& contentFolder, const std::filesystem::path& dataFolder, float seconds,
        int fps, bool fast) {
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    if (ec) {
        engine::LogError("zorbel: cannot create the data folder '{}': {}", dataFolder.string(), ec.message());
        return 1;
    }
    engine::Files::SetPersistentDataPath(dataFolder);

    engine::World world;
    RegisterAllTypes();  // the types belong to the world
    if (!OpenContent(world, contentFolder)) return 1;
    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    scenes.sceneLoaded.AddListener(std::function<void(engine::Scene, engine::LoadSceneMode)>(
        [](engine::Scene scene, engine::LoadSceneMode mode) {
            engine::LogInfo("zorbel: loaded scene '{}' ({}, {} root objects)", scene.Name(),
                            mode == engine::LoadSceneMode::Single ? "single" : "additive", scene.RootCount());
        }));
    if (scenes.SceneCountInBuildSettings() == 0) {
        engine::LogError("zorbel: the build list of '{}' has no scenes",
                         (contentFolder / "project.json").string());
        return 1;
    }
    // The boot scene is applied in the first frame; a run without it has nothing to show.
    const engine::SceneOperation boot = scenes.LoadSceneAsync(0);

    const float dt = 1.0f / static_cast<float>(fps);
    const auto frameTime = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / fps));
    const long frames = std::lround(static_cast<double>(seconds) * fps);
    auto next = std::chrono::steady_clock::now();
    long stepped = 0;
    bool booted = false;
    for (; stepped < frames && !world.HasQuit(); ++stepped) {
        world.Step(dt);
        if (!booted && boot.IsDone()) {
            if (!boot.GetScene().IsValid()) {
                engine::LogError("zorbel: the boot scene '{}' failed to load",
                                 scenes.ScenePathByBuildIndex(0));
                world.Quit();
                return 1;
            }
            booted = true;
        }
        if (!fast) {
            next += frameTime;
            std::this_thread::sleep_until(next);
        }
    }
    engine::LogInfo("zorbel: stepped {} frames ({:.2f} s at {} frames per second)", stepped,
                    static_cast<double>(stepped) / fps, fps);
    world.Quit();
    return 0;
}

void PrintTree(const engine::SceneObject& object, bool storedActive, int depth) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    std::printf("%s%s", indent.c_str(), object.Name().c_str());
    if (object.Tag() != "Untagged") std::printf("  [tag %s]", object.Tag().c_str());
    if (object.Layer() != 0) std::printf("  [layer %d]", object.Layer());
    if (!storedActive) std::printf("  (inactive)");
    std::printf("\n");
    const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        engine::Component* c = object.ComponentAt(i);
        const engine::RegisteredType* type = registry.FindFor(*c);
        engine::OrderedJson fields;
        engine::JsonWriteContext context;
        std::string text = "{}";
        if (type && registry.WriteFields(*type, type->fromObject(c), fields, context)) {
            text = fields.dump(-1, ' ', false, engine::OrderedJson::error_handler_t::replace);
        } else if (type) {
            text = "(" + context.error + ")";
        }
        std::printf("%s  - %s%s %s\n", indent.c_str(), type ? type->name.c_str() : "?",
                    c->Enabled() ? "" : " (disabled)", text.c_str());
    }
}

int PrintScene(const std::filesystem::path& contentFolder, const std::string& name) {
    engine::World world;
    RegisterAllTypes();
    if (!OpenContent(world, contentFolder)) return 1;
    engine::Content& content = engine::Content::Get(world);
    std::string path = name;
    for (const std::string& candidate : content.Settings().scenes)
        if (engine::SceneNameFromPath(candidate) == name) path = candidate;
    std::string text, error;
    engine::Json tree;
    if (!content.ReadFile(path, text, error) || !engine::TryParseJson(text, tree, error)) {
        engine::LogError("zorbel: cannot read the scene '{}': {}", name, error);
        return 1;
    }
    // Built inactive, so that no component runs.
    engine::TreeBuildOptions options;
    options.source = path;
    options.content = &content;
    engine::BuiltTree built;
    if (!engine::BuildObjectTree(world, tree, options, built, error)) {
        engine::LogError("zorbel: failed to load scene file '{}': {}", path, error);
        return 1;
    }
    std::printf("%s (%s)\n", engine::SceneNameFromPath(path).c_str(), path.c_str());
    std::unordered_map<const engine::SceneObject*, bool> active;
    for (std::size_t i = 0; i < built.objects.size(); ++i)
        active[built.objects[i].Get()] = built.storedActive[i];
    auto walk = [&](auto& self, const engine::SceneObject& o, int depth) -> void {
        PrintTree(o, active[&o], depth + 1);
        for (const engine::Transform* child : o.GetTransform().Children())
            self(self, child->GetSceneObject(), depth + 1);
    };
    for (const auto& root : built.roots) walk(walk, *root.Get(), 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"zorbel: the game runtime"};
    cli.require_subcommand(1);

    std::string contentFolder = "content";
    std::string dataFolder = DefaultDataFolder().string();
    float seconds = 5.0f;
    int fps = 60;
    bool fast = false;
    CLI::App* run = cli.add_subcommand("run", "Boot the first scene of the build list and run it");
    run->add_option("--content", contentFolder, "The content folder")->capture_default_str();
    run->add_option("--data", dataFolder, "The persistent data folder")->capture_default_str();
    run->add_option("--seconds", seconds, "How long to run, in seconds of frames")
        ->check(CLI::Range(0.0f, 86400.0f))
        ->capture_default_str();
    run->add_option("--fps", fps, "Frames per second")->check(CLI::Range(1, 1000))->capture_default_str();
    run->add_flag("--fast", fast, "Step as fast as possible instead of in real time");

    std::string sceneName;
    CLI::App* scene = cli.add_subcommand("scene", "Print a scene's object tree with its components");
    scene->add_option("name", sceneName, "A scene name of the build list, or a scene path")->required();
    scene->add_option("--content", contentFolder, "The content folder")->capture_default_str();

    CLI11_PARSE(cli, argc, argv);
    if (*run) return Run(contentFolder, dataFolder, seconds, fps, fast);
    if (*scene) return PrintScene(contentFolder, sceneName);
    return 0;
}
