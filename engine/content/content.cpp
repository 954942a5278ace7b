/*
 * Loads data assets and templates by name, keeps one shared instance of each, and serves their
 * text from in-memory files before the content folder. A load looks in the map of loaded objects,
 * then reads and parses the file, lists the new object and only then resolves its references,
 * which may start further loads on the same thread. Listing first lets circular references end,
 * and a failure takes the entry out again. Files with faulty content are remembered in failed_, so
 * later loads are refused without parsing. Guids lead to paths through an index that is built on
 * the first lookup that misses.
 */
#include "engine/content/content.h"

#include "engine/input/input_system.h"

#include <system_error>

#include "engine/content/object_tree.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/json_record.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace {

constexpr std::string_view kAssetSuffix = ".asset.json";
constexpr std::string_view kTemplateSuffix = ".template.json";
constexpr std::size_t kMostIndexedFiles = 100000;
// An asset or template loads the ones it refers to before it is done; a chain of references longer
// than this fails rather than running out of stack.
constexpr int kMostNestedLoads = 1000;
// Assets and templates share this count, since a chain of references can pass through both kinds.
thread_local int t_nestedLoads = 0;

// Counts one load in progress on this thread while it lives.
class NestedLoad {
  public:
    // Counts up even when the limit is passed, because the destructor counts down in either case.
    // The 1000th nested load is within the limit, the 1001st is not.
    NestedLoad() : within_(++t_nestedLoads <= kMostNestedLoads) {}
    ~NestedLoad() { --t_nestedLoads; }
    NestedLoad(const NestedLoad&) = delete;
    NestedLoad& operator=(const NestedLoad&) = delete;
    // False with the reason when the load is nested too deep.
    bool Within(std::string_view kind, std::string_view name, std::string& error) const {
        if (!within_) {
            error = "the " + std::string(kind) + " '" + std::string(name) +
                    "' is reached through more than " + std::to_string(kMostNestedLoads) +
                    " nested references";
        }
        return within_;
    }

  private:
    bool within_;
};

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Takes the path with or without its suffix: "Levels/Level1" and "Levels/Level1.asset.json" both
// give "assets/Levels/Level1.asset.json".
std::string AssetFile(std::string_view path) {
    if (EndsWith(path, kAssetSuffix)) path.remove_suffix(kAssetSuffix.size());
    return "assets/" + std::string(path) + std::string(kAssetSuffix);
}

std::string TemplateFile(std::string_view name) {
    if (EndsWith(name, kTemplateSuffix)) name.remove_suffix(kTemplateSuffix.size());
    return "templates/" + std::string(name) + std::string(kTemplateSuffix);
}

// The asset path of an asset file: "assets/A/B.asset.json" gives "A/B".
std::string AssetPathOfFile(std::string_view file) {
    // The file must start with "assets/" and end with the asset suffix, which callers ensure;
    // removing more characters than a view holds is undefined.
    file.remove_prefix(std::string_view("assets/").size());
    file.remove_suffix(kAssetSuffix.size());
    return std::string(file);
}

// Resolves the references of a data asset file: other assets and templates only.
class AssetReader final : public ReferenceReader {
  public:
    explicit AssetReader(Content& content) : content_(content) {}
    Object* FindLocal(std::int64_t, std::string& error) override {
        error = "{\"ref\"} refers to objects of scene and template files, not of data assets";
        return nullptr;
    }
    // Calls back into the Content that is loading, so a referenced asset is loaded completely, or
    // found already listed, before the referring field is set.
    DataAsset* FindAsset(std::string_view path, std::string& error) override {
        return content_.LoadAssetFor(path, error);
    }
    Template* FindTemplate(std::string_view name, std::string& error) override {
        return content_.LoadTemplateFor(name, error);
    }

  private:
    Content& content_;
};

}  // namespace

Content::~Content() {
    UnloadAll();
}

Content& Content::Get(World& world) {
    return world.GetOrAddService<Content>();
}

// Failed files get a new chance and the guid index is marked stale, while loaded assets, templates
// and in-memory files stay. The root is kept even when the result is false.
bool Content::Open(const std::filesystem::path& root) {
    root_ = root;
    failed_.clear();
    guidIndexBuilt_ = false;
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        LogError("The content folder '{}' does not exist", root.string());
        return false;
    }
    // An in-memory project.json counts too, since HasFile and ReadFile both look there first.
    if (!HasFile("project.json")) {
        LogWarning("The content folder '{}' has no project.json; the default settings apply", root.string());
        SetSettings(ProjectSettings{});
        return true;
    }
    std::string text, error;
    ProjectSettings settings;
    if (!ReadFile("project.json", text, error) || !TryReadProjectSettings(text, settings, error)) {
        LogError("Failed to load 'project.json': {}", error);
        return false;
    }
    SetSettings(std::move(settings));
    return true;
}

void Content::SetSettings(ProjectSettings settings) {
    settings_ = std::move(settings);
    world_.GetClock().fixedDeltaTime = settings_.fixedTimeStep;
    // Settings without axes leave the input system's present axes in place.
    if (!settings_.inputAxes.empty()) InputSystem::Get(world_).SetAxes(settings_.inputAxes);
    // Comes last, so that whoever is notified finds the new settings, clock step and axes in
    // place.
    world_.NotifyProjectSettingsChanged();
}

// Replaces only the text. An asset or template already loaded from this path stays as it is,
// because loads look in the maps of loaded objects first.
void Content::AddFile(std::string path, std::string text) {
    // The path must be used here before it is moved into the map below.
    failed_.erase(path);
    if (path.starts_with("assets/")) guidIndexBuilt_ = false;
    files_[std::move(path)] = std::move(text);
}

void Content::RemoveFile(std::string_view path, bool unloadLoaded) {
    auto it = files_.find(path);
    if (it == files_.end()) return;
    // Copied because erasing the entry destroys the key, which is still needed below.
    const std::string file = it->first;
    files_.erase(it);
    failed_.erase(file);
    if (file.starts_with("assets/") && EndsWith(file, kAssetSuffix)) {
        guidIndexBuilt_ = false;
        const std::string key = AssetPathOfFile(file);
        if (unloadLoaded) assets_.erase(key);
        // A guid of a file that is gone no longer leads anywhere (a kept asset stays found by path).
        if (!assets_.contains(key))
            std::erase_if(guidToPath_, [&](const auto& entry) { return entry.second == key; });
    } else if (unloadLoaded && file.starts_with("templates/") && EndsWith(file, kTemplateSuffix)) {
        std::string_view key(file);
        key.remove_prefix(std::string_view("templates/").size());
        key.remove_suffix(kTemplateSuffix.size());
        if (auto t = templates_.find(key); t != templates_.end()) templates_.erase(t);
    }
}

// In-memory names are matched exactly as given; only a path that goes to disk has to be a relative
// path below the root.
bool Content::HasFile(std::string_view path) const {
    if (files_.contains(path)) return true;
    if (root_.empty() || !Files::IsSafeRelativePath(path)) return false;
    // With an error code, a missing or unreachable file yields false instead of an exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(root_ / std::filesystem::path(path), ec);
}

bool Content::ReadFile(std::string_view path, std::string& text, std::string& error) const {
    if (auto it = files_.find(path); it != files_.end()) {
        text = it->second;
        return true;
    }
    if (!Files::IsSafeRelativePath(path)) {
        error = "'" + std::string(path) + "' is not a path below the content folder";
        return false;
    }
    if (root_.empty()) {
        error = "there is no file '" + std::string(path) + "'";
        return false;
    }
    switch (Files::ReadAllText(root_ / std::filesystem::path(path), text, error)) {
        case ReadResult::Ok:
            return true;
        case ReadResult::Missing:
            // Names the path as the caller knows it, without the folder's location on disk.
            error = "there is no file '" + std::string(path) + "'";
            return false;
        case ReadResult::Failed:
            return false;
    }
    return false;
}

DataAsset* Content::LoadAsset(std::string_view path) {
    std::string error;
    DataAsset* asset = LoadAssetFor(path, error);
    if (!asset && !error.empty()) LogError("Failed to load the asset '{}': {}", path, error);
    return asset;
}

// Files that cannot be read are not marked as failed, so one that turns up in the folder later is
// found by the next load. Only faulty content is marked.
bool Content::ParseFileOnce(const std::string& file, std::string_view kind, Json& document,
                            std::string& error) {
    if (failed_.contains(file)) {
        error = "the " + std::string(kind) + " file '" + file + "' failed to load";
        return false;
    }
    if (!Files::IsSafeRelativePath(file)) {
        error = "'" + file + "' is not a path below the content folder";
        return false;
    }
    std::string text;
    if (!ReadFile(file, text, error)) {
        error = "no " + std::string(kind) + " file '" + file + "'";
        return false;
    }
    std::string why;
    if (!TryParseJson(text, document, why)) return FailFile(file, kind, why, error);
    return true;
}

// The full cause goes to the log once, and the caller gets a short text. For a bad type in B, the
// log has "type: expected a type name", while a file referring to B learns just that
// 'assets/B.asset.json' failed to load.
bool Content::FailFile(const std::string& file, std::string_view kind, const std::string& why,
                       std::string& error) {
    LogError("Failed to load {} file '{}': {}", kind, file, why);
    failed_.insert(file);
    error = "the " + std::string(kind) + " file '" + file + "' failed to load";
    return false;
}

DataAsset* Content::LoadAssetFor(std::string_view path, std::string& error) {
    const std::string file = AssetFile(path);
    // Deriving the key from the file name drops an optional suffix, so both spellings share one
    // entry.
    const std::string key = AssetPathOfFile(file);
    if (auto it = assets_.find(key); it != assets_.end()) return it->second.get();
    // Counted after the lookup above, so assets already loaded work at any depth. Passing the
    // limit does not mark this file as failed, and it can still load through a shorter chain.
    const NestedLoad nested;
    if (!nested.Within("asset", key, error)) return nullptr;
    Json document;
    if (!ParseFileOnce(file, "asset", document, error)) return nullptr;
    auto failFile = [&](const std::string& why) -> DataAsset* {
        // Destroys the asset if it was already listed, so `asset` must not be used after this;
        // before listing, nothing is erased.
        assets_.erase(key);
        FailFile(file, "asset", why, error);
        return nullptr;
    };
    std::string why;
    if (!document.is_object())
        return failFile("expected an object, found " + std::string(JsonKindName(document)));
    auto typeMember = document.find("type");
    if (typeMember == document.end() || !typeMember->is_string())
        return failFile("type: expected a type name");
    const std::string typeName = typeMember->get<std::string>();
    std::unique_ptr<DataAsset> made = TypeRegistry::Global().Create<DataAsset>(typeName, &why);
    if (!made) return failFile("type: " + why);
    std::string guid;
    if (auto g = document.find("guid"); g != document.end()) {
        if (!g->is_string())
            return failFile("guid: expected a string, found " + std::string(JsonKindName(*g)));
        guid = g->get<std::string>();
    }

    // Listed before its fields are read, so that assets referring back to it find it.
    DataAsset& asset = *made;
    asset.path_ = key;
    asset.guid_ = guid;
    asset.SetName(SceneNameFromPath(key));
    assets_[key] = std::move(made);

    if (auto fields = document.find("fields"); fields != document.end()) {
        // Create has just succeeded for this name, so the type is used without a null check.
        const RegisteredType* type = TypeRegistry::Global().Find(typeName);
        AssetReader reader(*this);
        JsonReadContext context;
        context.user = &reader;
        JsonPathScope scope(context.path, "fields");
        if (!TypeRegistry::Global().ReadFields(*type, *fields, type->fromObject(&asset), context)) {
            return failFile(context.error);
        }
    }
    // Entered only once the fields are read, so a failed asset leaves no guid from here. A guid
    // already known keeps its earlier path.
    if (!guid.empty()) guidToPath_.emplace(guid, key);
    // When A and B refer to each other and A loads first, B finds A listed but unfinished, and B's
    // OnLoaded runs before A's. An OnLoaded therefore can't count on its references being
    // complete.
    asset.OnLoaded();
    return &asset;
}

// The asset must not be null. The path becomes the key unchanged, so give it without the file
// suffix, which LoadAssetFor strips before it looks. An asset already under that path is
// destroyed, and the guid is redirected to the new one.
DataAsset& Content::AddAsset(std::string path, std::unique_ptr<DataAsset> asset, std::string guid) {
    DataAsset& ref = *asset;
    ref.path_ = path;
    ref.guid_ = guid;
    if (ref.Name().empty()) ref.SetName(SceneNameFromPath(path));
    if (!guid.empty()) guidToPath_[guid] = path;
    assets_[std::move(path)] = std::move(asset);
    return ref;
}

// Adds to the entries already known and never overwrites one. In-memory files go first, so they
// win over folder files with the same guid. Files that can't be read or have no string guid are
// passed over silently.
bool Content::BuildGuidIndex() {
    // Only the guid of each asset file is read; the assets themselves load on demand.
    auto indexFile = [&](const std::string& file) {
        std::string text, error;
        Json document;
        if (!ReadFile(file, text, error) || !TryParseJson(text, document, error) || !document.is_object())
            return;
        auto g = document.find("guid");
        if (g == document.end() || !g->is_string()) return;
        const std::string path = AssetPathOfFile(file);
        auto [it, added] = guidToPath_.emplace(g->get<std::string>(), path);
        // A file present both in memory and in the folder arrives here twice with the same path,
        // which is no conflict.
        if (!added && it->second != path) {
            LogWarning("The guid {} is used by both '{}' and '{}'", it->first, it->second, path);
        }
    };
    for (const auto& [file, text] : files_)
        if (file.starts_with("assets/") && EndsWith(file, kAssetSuffix)) indexFile(file);
    std::error_code ec;
    const std::filesystem::path folder = root_ / "assets";
    if (!root_.empty() && std::filesystem::is_directory(folder, ec)) {
        std::size_t seen = 0;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // Counts folders and other entries as well as asset files; the scan stops at entry
            // 100001 and keeps what it has found.
            if (++seen > kMostIndexedFiles) break;
            if (!it->is_regular_file(ec)) continue;
            // Gives forward slashes on every platform, as in "assets/Levels/Forest.asset.json",
            // which matches the keys of in-memory files.
            const std::string relative = it->path().lexically_relative(root_).generic_string();
            if (EndsWith(relative, kAssetSuffix) && Files::IsSafeRelativePath(relative)) indexFile(relative);
        }
    }
    guidIndexBuilt_ = true;
    return true;
}

DataAsset* Content::FindAssetByGuid(std::string_view guid) {
    if (guid.empty()) return nullptr;
    auto it = guidToPath_.find(std::string(guid));
    // The scan reads every asset file it finds, so it runs only for an unknown guid while the
    // index is stale. After that, unknown guids return null at once until files change or
    // everything is unloaded.
    if (it == guidToPath_.end() && !guidIndexBuilt_) {
        BuildGuidIndex();
        it = guidToPath_.find(std::string(guid));
    }
    if (it == guidToPath_.end()) return nullptr;
    return LoadAsset(it->second);
}

Template* Content::LoadTemplate(std::string_view name) {
    std::string error;
    Template* templ = LoadTemplateFor(name, error);
    if (!templ && !error.empty()) LogError("Failed to load the template '{}': {}", name, error);
    return templ;
}

Template* Content::LoadTemplateFor(std::string_view name, std::string& error) {
    const std::string file = TemplateFile(name);
    std::string key(name);
    if (EndsWith(key, kTemplateSuffix)) key.resize(key.size() - kTemplateSuffix.size());
    if (auto it = templates_.find(key); it != templates_.end()) return it->second.get();
    const NestedLoad nested;
    if (!nested.Within("template", key, error)) return nullptr;
    Json tree;
    if (!ParseFileOnce(file, "template", tree, error)) return nullptr;
    auto failFile = [&](const std::string& why) -> Template* {
        // Destroys the listed template, so `templ` and its tree must not be used after this.
        templates_.erase(key);
        FailFile(file, "template", why, error);
        return nullptr;
    };
    std::string why;

    // Listed before the check, so that a template referring to itself finds itself.
    auto made = std::make_unique<Template>();
    Template& templ = *made;
    templ.SetName(key);
    // The template keeps the parsed tree, and the trial build below reads it from there.
    templ.tree_ = std::move(tree);
    templ.source_ = file;
    templates_[key] = std::move(made);

    // Checked by building it once, inactive: no Awake runs, and the objects go at once.
    TreeBuildOptions options;
    options.source = file;
    options.sceneId = world_.ActiveSceneId();
    options.content = this;
    BuiltTree built;
    if (!BuildObjectTree(world_, templ.tree_, options, built, why)) return failFile(why);
    if (built.roots.size() != 1) {
        // A tree with no root or several has still built its objects in the world, so they are
        // removed before the failure is reported.
        for (const Ref<SceneObject>& root : built.roots) world_.DestroyImmediate(root.Get());
        return failFile("objects: a template has exactly one root object, found " +
                        std::to_string(built.roots.size()));
    }
    world_.DestroyImmediate(built.FirstRoot());
    return &templ;
}

// In-memory files and the marks of failed files stay: assets load again on demand, but a failed
// file is still refused.
void Content::UnloadAll() {
    assets_.clear();
    templates_.clear();
    guidToPath_.clear();
    // The map is now empty, so without this reset a guid lookup would skip the scan and find
    // nothing.
    guidIndexBuilt_ = false;
}

}  // namespace engine
