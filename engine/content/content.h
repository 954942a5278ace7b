#pragma once
// `Content`: the designer data of a running world: the content folder, its project settings, and
// the data assets and templates loaded from it, each loaded once and shared.
//
// Files are named by paths below the content folder ("assets/Levels/Level1.asset.json"). Files
// added in memory (by tests, or by bundles once they are loaded) are found before the folder's.
//
//   assets/PATH.asset.json          {"type": "Zorbel.LevelData", "guid": "...", "fields": {...}}
//   templates/NAME.template.json    an object tree (see object_tree.h)
//
// A file that fails to load logs an error naming the file and the field, loads nothing, and is not
// tried again until it is replaced with AddFile.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/data_asset.h"
#include "engine/content/project_settings.h"
#include "engine/content/template.h"
#include "engine/scene/world.h"

namespace engine {

// The progress of a release of unreferenced assets; awaitable in routines (`co_await operation`).
class ReleaseOperation {
  public:
    // An empty operation: done, nothing released.
    ReleaseOperation();

    bool IsDone() const;
    // The data assets and templates that went (0 until done).
    std::size_t ReleasedCount() const;

  private:
    friend class Content;
    struct State {
        bool done = false;
        std::size_t released = 0;
        std::int64_t frame = 0;
    };
    std::shared_ptr<State> state_;
};

class Content final : public WorldService {
  public:
    explicit Content(World& world) : world_(world) {}
    ~Content() override;

    // The world's content, added on first use.
    static Content& Get(World& world);

    // Opens a content folder and reads its project.json (a folder without one keeps the default
    // settings). False, logged, when the settings cannot be read.
    bool Open(const std::filesystem::path& root);
    const std::filesystem::path& Root() const { return root_; }

    const ProjectSettings& Settings() const { return settings_; }
    // Replaces the settings; the clock takes the fixed time step.
    void SetSettings(ProjectSettings settings);

    // In-memory files, found before the folder's. Replacing a file lets a failed one be tried again.
    void AddFile(std::string path, std::string text);
    // Forgets an in-memory file (a bundle's, once it is unloaded). With `unloadLoaded` the asset or
    // template loaded from it goes too (handles to it read empty); otherwise that stays loaded.
    void RemoveFile(std::string_view path, bool unloadLoaded);
    bool HasFile(std::string_view path) const;
    // The text of a file (bounded in size); false with the reason otherwise.
    bool ReadFile(std::string_view path, std::string& text, std::string& error) const;

    // The asset at `path` ("Levels/Level1" for assets/Levels/Level1.asset.json), loaded on first
    // use; null (logged) when it cannot be loaded.
    DataAsset* LoadAsset(std::string_view path);
    template <class T>
    T* LoadAsset(std::string_view path) {
        return dynamic_cast<T*>(LoadAsset(path));
    }
    // The asset with this guid among the content's asset files; null when none has it.
    DataAsset* FindAssetByGuid(std::string_view guid);
    // Adds an asset made in code under a path (tests, generated data).
    DataAsset& AddAsset(std::string path, std::unique_ptr<DataAsset> asset, std::string guid = {});

    // The template `name` (templates/NAME.template.json), loaded and checked on first use.
    Template* LoadTemplate(std::string_view name);

    // For loaders resolving references: the failure goes into `error` for the referring file, and
    // the referred file's own failure is logged.
    DataAsset* LoadAssetFor(std::string_view path, std::string& error);
    Template* LoadTemplateFor(std::string_view name, std::string& error);

    // Lets every asset and template go (handles to them read empty).
    void UnloadAll();

    // Lets go of the loaded data assets and templates that nothing refers to by a handle (Ref,
    // AssetRef, TemplateRef or an event listener) and that can be loaded again from their file; an
    // asset only referred to by other released ones goes too. Assets added in code stay. Done in
    // the message phase of the next frame; the next LoadAsset or LoadTemplate reads the file again,
    // so changes made in memory to a released asset are lost.
    ReleaseOperation ReleaseUnreferencedAssets();
    // Memory here goes when its owner lets it go; there is nothing to collect.
    void CollectGarbage() {}

    void OnPhase(Phase phase) override;

  private:
    bool BuildGuidIndex();
    // Releases what ReleaseUnreferencedAssets describes; returns how many went.
    std::size_t ReleaseUnreferencedNow();
    // Reads and parses a file that has not failed before; a parse failure marks it failed.
    bool ParseFileOnce(const std::string& file, std::string_view kind, Json& document, std::string& error);
    // Logs the failure of a file, marks it failed and tells the referring file; returns false.
    bool FailFile(const std::string& file, std::string_view kind, const std::string& why, std::string& error);

    World& world_;
    std::filesystem::path root_;
    ProjectSettings settings_;
    std::map<std::string, std::string, std::less<>> files_;
    std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> assets_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    std::set<std::string, std::less<>> failed_;  // file paths
    std::unordered_map<std::string, std::string> guidToPath_;
    bool guidIndexBuilt_ = false;
    std::vector<std::shared_ptr<ReleaseOperation::State>> releases_;  // request order
};

}  // namespace engine
