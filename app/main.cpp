// The `zorbel` executable.
//
//   zorbel run [--content DIR] [--data DIR] [--seconds S] [--fps N] [--fast] [--input FILE]
//              [--server URL] [--seed N] [--clock UNIX_SECONDS]
//       boots the first scene of the build list and steps frames at a fixed rate until S seconds
//       of frames have run (paced in real time unless --fast), replaying the input script when one
//       is given, and prints the run's timeline (see app/runner.h); exits with status 1 when the
//       boot scene fails to load;
//   zorbel scene NAME [--content DIR]
//       prints a scene's object tree with its components, without running it.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>

#include <CLI/CLI.hpp>

#include "app/runner.h"
#include "engine/content/content.h"
#include "engine/content/object_tree.h"
#include "engine/core/log.h"
#include "engine/io/json_record.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/world.h"

namespace {

// Prints one object's line and a line for each of its components; children are left to the walk in
// `PrintScene`. The active flag is a parameter because the tree is built inactive, so the object
// itself cannot tell what the scene file stores.
void PrintTree(const engine::SceneObject& object, bool storedActive, int depth) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    std::printf("%s%s", indent.c_str(), object.Name().c_str());
    // The tag and layer are printed only when they differ from "Untagged" and 0, which keeps
    // ordinary objects to their name alone.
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
        // The braces remain for a component whose type is not in the registry; its name then
        // prints as "?".
        std::string text = "{}";
        if (type && registry.WriteFields(*type, type->fromObject(c), fields, context)) {
            // The dump stays on one line, and invalid UTF-8 in a string is replaced, where the
            // default handler would throw and end the printout.
            text = fields.dump(-1, ' ', false, engine::OrderedJson::error_handler_t::replace);
        } else if (type) {
            // A component whose fields cannot be written shows the reason in place of its fields,
            // and the rest of the tree still prints.
            text = "(" + context.error + ")";
        }
        std::printf("%s  - %s%s %s\n", indent.c_str(), type ? type->name.c_str() : "?",
                    c->Enabled() ? "" : " (disabled)", text.c_str());
    }
}

// Returns the process's exit status: 1 when the content, the scene file or the tree build fails,
// each before anything of the tree is printed.
int PrintScene(const std::filesystem::path& contentFolder, const std::string& name) {
    engine::World world;
    app::RegisterAllTypes(engine::TypeRegistry::Global());
    if (!app::OpenContent(world, contentFolder)) return 1;
    engine::Content& content = engine::Content::Get(world);
    // A name from the build list is turned into its path. Anything else is kept as given, which is
    // how a scene path works too. If two listed scenes share a name, the last one wins.
    std::string path = name;
    for (const std::string& candidate : content.Settings().scenes)
        if (engine::SceneNameFromPath(candidate) == name) path = candidate;
    std::string text, error;
    engine::Json tree;
    // Parsing runs only after a successful read, so `error` tells of the step that failed.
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
    // `storedActive` runs parallel to `objects`. Keying the flags by address lets the walk, which
    // follows the transforms and not that list, find them again.
    std::unordered_map<const engine::SceneObject*, bool> active;
    for (std::size_t i = 0; i < built.objects.size(); ++i)
        active[built.objects[i].Get()] = built.storedActive[i];
    // The lambda takes itself as `self` because it has no name to call itself by. Roots enter at
    // depth 0 and print at depth 1, so a root is indented by two spaces, its child by four, and a
    // component by two more than its object.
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

    app::RunOptions options;
    std::string contentFolder = "content";
    // Worked out before the options are declared, so that the help text can show the real default
    // folder.
    std::string dataFolder = app::DefaultDataFolder().string();
    std::string inputScript;
    std::uint32_t seed = 0;
    CLI::App* run = cli.add_subcommand("run", "Boot the first scene of the build list and run it");
    run->add_option("--content", contentFolder, "The content folder")->capture_default_str();
    run->add_option("--data", dataFolder, "The persistent data folder")->capture_default_str();
    run->add_option("--seconds", options.seconds, "How long to run, in seconds of frames")
        ->check(CLI::Range(0.0f, 86400.0f))
        ->capture_default_str();
    run->add_option("--fps", options.fps, "Frames per second")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    run->add_flag("--fast", options.fast, "Step as fast as possible instead of in real time");
    run->add_option("--input", inputScript,
                    "A JSON script of timed taps, keys and sensor readings to replay");
    run->add_option("--server", options.serverUrl,
                    "The content server's base address (bundles and mission feed); by default the "
                    "content folder is served on loopback");
    // The option's handle is kept because the value alone cannot tell `--seed 0` from no seed at
    // all. The clock option below works the same way.
    CLI::Option* seedOption = run->add_option("--seed", seed, "Seed of the game's random numbers");
    std::int64_t clock = 0;
    CLI::Option* clockOption =
        run->add_option("--clock", clock, "Pin the wall clock to this Unix time (seconds, UTC)")
            ->check(CLI::Range(std::int64_t{0}, std::int64_t{253402300799}));

    std::string sceneName;
    CLI::App* scene = cli.add_subcommand("scene", "Print a scene's object tree with its components");
    scene->add_option("name", sceneName, "A scene name of the build list, or a scene path")->required();
    scene->add_option("--content", contentFolder, "The content folder")->capture_default_str();

    // On a parse error or a help request this macro returns from `main` with CLI11's own exit
    // code, so the code below sees only checked values.
    CLI11_PARSE(cli, argc, argv);
    if (*run) {
        // The paths were parsed as plain strings and become filesystem paths here; the numbers,
        // the flag and the server address went straight into `options`.
        options.contentFolder = contentFolder;
        options.dataFolder = dataFolder;
        options.inputScript = inputScript;
        if (*seedOption) options.seed = seed;
        if (*clockOption) options.utcNow = engine::WallClock::TimePoint(std::chrono::seconds(clock));
        return app::RunGame(options).status;
    }
    if (*scene) return PrintScene(contentFolder, sceneName);
    return 0;
}
