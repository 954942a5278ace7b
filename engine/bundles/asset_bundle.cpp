/*
 * Gives access to the contents of a loaded bundle and takes them away on unload. The constructor
 * copies the names out of the document; asynchronous loads are queued at the owning cache, while
 * LoadNow fetches one asset from the world's Content or hands out the manifest. Requests share
 * their state through a pointer, so copies of a request see the same progress. Unload removes
 * scenes and files first, then passes the bundle back to the cache, after which it must not be
 * used.
 */
#include "engine/bundles/asset_bundle.h"

#include <algorithm>

#include "engine/bundles/bundle_cache.h"
#include "engine/content/content.h"
#include "engine/content/scene_manager.h"

namespace engine {

namespace {
constexpr std::string_view kManifestAssetName = "AssetBundleManifest";

bool listed(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

// ---- AssetBundleManifest ---------------------------------------------------------------------

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const ManifestEntry& entry : entries_) names.push_back(entry.name);
    return names;
}

// The search is linear and matches the exact name; if a name were listed twice, the first entry
// would win.
std::string AssetBundleManifest::GetSha256(std::string_view bundleName) const {
    for (const ManifestEntry& entry : entries_)
        if (entry.name == bundleName) return entry.sha256;
    return {};
}

// ---- AssetBundleRequest ----------------------------------------------------------------------

AssetBundleRequest::AssetBundleRequest() : state_(std::make_shared<State>()) {
    // Without this, waiting on an empty request would never finish, since nothing is queued to
    // complete it.
    state_->done = true;
}

bool AssetBundleRequest::IsDone() const {
    return state_->done;
}

// Handles that have gone empty are skipped, so the answer can move on to a later asset: with A and
// B loaded, it is A, then B once A is destroyed.
Object* AssetBundleRequest::Asset() const {
    for (const Ref<Object>& asset : state_->assets)
        if (Object* live = asset.Get()) return live;
    return nullptr;
}

std::vector<Object*> AssetBundleRequest::AllAssets() const {
    std::vector<Object*> live;
    for (const Ref<Object>& asset : state_->assets)
        if (Object* object = asset.Get()) live.push_back(object);
    return live;
}

// ---- AssetBundle -----------------------------------------------------------------------------

AssetBundle::AssetBundle(BundleCache& owner, const BundleDocument& document, std::string sha256)
    : owner_(owner), isManifest_(document.isManifest), sha256_(std::move(sha256)) {
    SetName(document.name);
    for (const BundleFile& scene : document.scenes) scenePaths_.push_back(scene.name);
    for (const BundleFile& asset : document.assets) assetPaths_.push_back(asset.name);
    for (const BundleFile& templ : document.templates) templateNames_.push_back(templ.name);
    // The manifest object exists from the start, but counts as handed out only once LoadNow
    // returns it.
    if (isManifest_) {
        manifest_ = std::make_unique<AssetBundleManifest>(document.bundles);
        manifest_->SetName(std::string(kManifestAssetName));
    }
}

AssetBundle::~AssetBundle() = default;

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    if (isManifest_) return {std::string(kManifestAssetName)};
    std::vector<std::string> names = assetPaths_;
    names.insert(names.end(), templateNames_.begin(), templateNames_.end());
    return names;
}

bool AssetBundle::Contains(std::string_view assetName) const {
    if (isManifest_) return assetName == kManifestAssetName;
    return listed(assetPaths_, assetName) || listed(templateNames_, assetName);
}

// The name is not checked here; LoadNow answers null for one the bundle does not hold.
AssetBundleRequest AssetBundle::LoadAssetAsync(std::string_view assetName) {
    return owner_.QueueLoad(*this, {std::string(assetName)});
}

AssetBundleRequest AssetBundle::LoadAllAssetsAsync() {
    return owner_.QueueLoad(*this, GetAllAssetNames());
}

Object* AssetBundle::LoadNow(std::string_view assetName) {
    if (!loaded_) return nullptr;
    if (isManifest_) {
        if (assetName != kManifestAssetName) return nullptr;
        manifestLoaded_ = true;
        return manifest_.get();
    }
    Content& content = Content::Get(owner_.GetWorld());
    // Asset paths are tried first, so a name present in both lists loads the data asset, and a
    // failure there does not fall back to the template.
    if (listed(assetPaths_, assetName)) return content.LoadAsset(assetName);
    if (listed(templateNames_, assetName)) return content.LoadTemplate(assetName);
    return nullptr;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!loaded_) return;
    // Cleared before anything is removed, so that a LoadNow or a second Unload reached during the
    // removal returns at once.
    loaded_ = false;
    World& world = owner_.GetWorld();
    SceneManager& scenes = SceneManager::Get(world);
    for (const std::string& path : scenePaths_) scenes.RemoveScene(path);
    Content& content = Content::Get(world);
    for (const std::string& path : assetPaths_)
        content.RemoveFile(BundleAssetFile(path), unloadAllLoadedObjects);
    for (const std::string& name : templateNames_)
        content.RemoveFile(BundleTemplateFile(name), unloadAllLoadedObjects);
    std::unique_ptr<Object> keep;
    // A manifest already handed out must survive an unload that keeps objects, so its ownership
    // moves to the cache. After Unload(true), or if it was never loaded, keep stays empty and the
    // manifest is destroyed by the reset below.
    if (!unloadAllLoadedObjects && manifestLoaded_) keep = std::move(manifest_);
    manifest_.reset();
    // Marks the bundle as gone before the cache takes over, so that handles to it read empty.
    Kill();
    owner_.Release(*this, std::move(keep));  // the last statement: the cache now owns this bundle's end
}

}  // namespace engine
