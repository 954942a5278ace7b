#pragma once
// `AssetBundle`: a loaded content bundle (or manifest bundle); `AssetBundleRequest`: the awaitable
// load of its assets; `AssetBundleManifest`: the list of bundles and digests a manifest bundle holds.
//
//     engine::AssetBundle* bundle = download.Bundle();
//     for (const std::string& path : bundle->GetAllScenePaths()) ...    // in the bundle's order
//     engine::AssetBundleRequest request = bundle->LoadAssetAsync("Levels/Forest");
//     co_await request;                                                 // at least one frame later
//     auto* level = request.AssetAs<LevelData>();                       // null: absent or another type
//     bundle->Unload(true);
//
// While a content bundle is loaded, its scenes load by path (and name) through the SceneManager and
// its templates and data assets through the Content, as files of the content folder do. Unloading
// takes them away again; with `unloadAllLoadedObjects` the templates and assets already loaded from
// it go as well (handles to them read empty), otherwise those stay as they are. Objects of scenes
// loaded from it are never touched. Bundles are owned by the world's BundleCache; a handle
// (Ref<AssetBundle>) reads empty once the bundle is unloaded.
//
// Asset names are a bundle's data asset paths ("Levels/Forest") and template names
// ("Enemies/Clown"); a manifest bundle holds one asset, "AssetBundleManifest".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundles/bundle_document.h"
#include "engine/core/object.h"

namespace engine {

class BundleCache;

// The bundles a manifest bundle lists, with the SHA-256 of each, in listed order.
class AssetBundleManifest final : public Object {
  public:
    explicit AssetBundleManifest(std::vector<ManifestEntry> entries) : entries_(std::move(entries)) {}

    std::vector<std::string> GetAllAssetBundles() const;
    // The digest (lowercase hexadecimal) of a listed bundle; "" when the bundle is not listed.
    std::string GetSha256(std::string_view bundleName) const;

  private:
    std::vector<ManifestEntry> entries_;
};

// The progress of an asynchronous asset load; awaitable in routines (`co_await request`).
class AssetBundleRequest {
  public:
    // An empty request: done, with no asset.
    AssetBundleRequest();

    bool IsDone() const;
    // The first loaded asset; null until done, when nothing loaded, or once the asset went.
    Object* Asset() const;
    template <class T>
    T* AssetAs() const {
        return dynamic_cast<T*>(Asset());
    }
    // Every asset that loaded, in the bundle's order (live ones only).
    std::vector<Object*> AllAssets() const;

  private:
    friend class BundleCache;
    struct State {
        bool done = false;
        std::vector<Ref<Object>> assets;
    };
    explicit AssetBundleRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

class AssetBundle final : public Object {
  public:
    // Internal: made by BundleCache once the bundle's files are registered.
    AssetBundle(BundleCache& owner, const BundleDocument& document, std::string sha256);
    ~AssetBundle() override;
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    bool IsManifest() const { return isManifest_; }
    // The SHA-256 of the bundle's document.
    const std::string& Sha256() const { return sha256_; }

    // The scene paths inside, in the bundle's order.
    const std::vector<std::string>& GetAllScenePaths() const { return scenePaths_; }
    // The asset paths, then the template names (or "AssetBundleManifest").
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view assetName) const;

    // Loads one asset, or every asset, completing in the message phase of a later frame. An
    // unknown name, a file that fails to load or an unload before then gives no asset.
    AssetBundleRequest LoadAssetAsync(std::string_view assetName);
    AssetBundleRequest LoadAllAssetsAsync();

    // Takes the bundle's scenes and files away and lets the bundle go (see the top of this file).
    void Unload(bool unloadAllLoadedObjects);

    // Internal: loads one asset now; null when the bundle does not hold it or it fails to load.
    Object* LoadNow(std::string_view assetName);

  private:
    BundleCache& owner_;
    bool isManifest_ = false;
    std::string sha256_;
    std::vector<std::string> scenePaths_;
    std::vector<std::string> assetPaths_;
    std::vector<std::string> templateNames_;
    std::unique_ptr<AssetBundleManifest> manifest_;
    bool manifestLoaded_ = false;  // handed out by LoadNow, so kept by an unload that keeps objects
    bool loaded_ = true;
};

}  // namespace engine
