/*
 * Keeps downloaded bundles in one map by name, filled by routines and read by every look-up. The
 * manifest has to be loaded first, because a level bundle's digest comes from it and a bundle
 * without a digest is not requested. A load that has work to do creates a shared completion flag
 * and starts a routine, which awaits the download, passes the result to TryHold and sets the flag
 * as it ends. Callers wait on the flag, then ask whether the bundle is held. The download address
 * is process-wide and must be set before the first load.
 */
#include "core/bundles/bundle_manager.h"

#include <fmt/format.h>

#include "engine/bundles/bundle_cache.h"
#include "engine/content/project_settings.h"
#include "engine/core/log.h"
#include "engine/device/application.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Zorbel::AssetBundles {

namespace {

// A function-local static is built on the first call, so the address can be set before any manager
// exists, and it outlives each of them.
std::string& DownloadUrl() {
    static std::string url;
    return url;
}

// Completes a request when the routine that serves it ends, also when the routine is dropped
// before its end (its object destroyed or deactivated), so that no waiter hangs.
class CompleteOnExit {
  public:
    explicit CompleteOnExit(std::shared_ptr<BundleManager::RequestState> state) : m_state(std::move(state)) {}
    ~CompleteOnExit() { m_state->SetIsComplete(true); }
    // A copy would mark the request complete as soon as the first of the two was destroyed.
    CompleteOnExit(const CompleteOnExit&) = delete;
    CompleteOnExit& operator=(const CompleteOnExit&) = delete;

  private:
    std::shared_ptr<BundleManager::RequestState> m_state;
};

}  // namespace

std::string Utility::GetPlatformForAssetBundles(engine::RuntimePlatform platform) {
    switch (platform) {
        case engine::RuntimePlatform::IPhonePlayer:
            return "iOS";
        case engine::RuntimePlatform::Android:
            return "Android";
        default:
            return {};
    }
}

std::string Utility::GetPlatformName() {
    return GetPlatformForAssetBundles(engine::Application::platform());
}

engine::Ref<BundleManager> BundleManager::s_instance;

const std::string& BundleManager::DOWNLOAD_URL() {
    return DownloadUrl();
}

void BundleManager::SetDownloadUrl(std::string url) {
    DownloadUrl() = std::move(url);
}

void BundleManager::ResetForTests() {
    s_instance.Reset();
    DownloadUrl().clear();
}

BundleManager* BundleManager::Instance() {
    if (BundleManager* existing = s_instance.Get()) return existing;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::SceneObject& holder = world->CreateObject("Bundle Manager (Singleton)");
    world->DontDestroyOnLoad(&holder);
    // Set only here, not in Awake, so a manager component added by other code does not become the
    // instance.
    s_instance = engine::Ref<BundleManager>(&holder.AddComponent<BundleManager>());
    return s_instance.Get();
}

// Addresses and the manifest bundle's name use the platform name stored here, so loads must come
// after Awake.
void BundleManager::Awake() {
    m_loadedAssetBundles.clear();
    m_platformName = Utility::GetPlatformForAssetBundles(engine::Application::platform());
}

std::string BundleManager::GetAssetURL(std::string_view asset) const {
    // With base B on Android, leveltwo gives B/0/Android/leveltwo and the manifest bundle gives
    // B/0/Android/Android. On a platform without a segment the third part is empty: B/0//leveltwo.
    return fmt::format("{}/{}/{}/{}", DOWNLOAD_URL(), ASSET_BUNDLE_VERSION, m_platformName, asset);
}

bool BundleManager::IsAssetBundleLoaded(std::string_view assetBundleName) const {
    return m_loadedAssetBundles.find(assetBundleName) != m_loadedAssetBundles.end();
}

bool BundleManager::IsAssetBundleCached(std::string_view assetBundleName) const {
    return engine::BundleCache::Get(GetWorld()).IsCached(GetAssetURL(assetBundleName), ASSET_BUNDLE_VERSION);
}

engine::AssetBundle* BundleManager::Held(std::string_view name) const {
    auto it = m_loadedAssetBundles.find(name);
    return it == m_loadedAssetBundles.end() ? nullptr : it->second.Get();
}

bool BundleManager::TryHold(const std::string& name, const engine::BundleDownload& download) {
    // Status 0 (an answer from the cache) counts as success; a download that delivered no bundle
    // (a refused check, a body that is not a bundle) holds nothing.
    engine::AssetBundle* bundle = download.Bundle();
    // Status and content must both be good: 200 without a bundle fails, and so does 404 with one.
    if (download.IsNetworkError() || download.StatusCode() >= 400 || !bundle) return false;
    m_loadedAssetBundles[name] = engine::Ref<engine::AssetBundle>(bundle);
    return true;
}

BundleManager::LoadRequest BundleManager::LoadAssetBundleAsync(const std::string& assetBundleName) {
    // The cache holds one copy of a bundle, so loading a held one again has nothing to do.
    if (IsAssetBundleLoaded(assetBundleName)) return Completed();
    // An empty digest stands for a missing manifest as well as an unlisted bundle; the warning
    // tells them apart.
    std::string sha256 = m_manifest ? m_manifest->GetSha256(assetBundleName) : std::string();
    if (sha256.empty()) {
        engine::LogWarning("The bundle '{}' is not loaded: {}", assetBundleName,
                           m_manifest ? "the manifest does not list it" : "the manifest is not loaded");
        return Completed();
    }
    auto state = std::make_shared<RequestState>(false);
    // The routine takes its strings by value, because this call's parameters may be gone when the
    // download resumes it. If it does not start, the flag is set here, or waiters would hang.
    if (!StartRoutine(DownloadBundle(assetBundleName, GetAssetURL(assetBundleName), std::move(sha256), state),
                      "DownloadBundle"))
        state->SetIsComplete(true);
    return LoadRequest(state);
}

engine::Routine BundleManager::DownloadBundle(std::string name, std::string url, std::string sha256,
                                              std::shared_ptr<RequestState> state) {
    // Declared before the first co_await, so it lives in the coroutine frame and is destroyed with
    // it, even if the routine never resumes.
    CompleteOnExit complete(state);
    engine::BundleDownload download = engine::BundleCache::Get(GetWorld())
                                          .Download(std::move(url), ASSET_BUNDLE_VERSION, std::move(sha256),
                                                    static_cast<float>(ASSET_BUNDLE_DOWNLOAD_TIMEOUT));
    co_await download;
    // Runs before the guard's destructor, so a waiter that sees the request complete already finds
    // the bundle in the map. The result is dropped because failure shows as a missing entry.
    TryHold(name, download);
}

BundleManager::LoadRequest BundleManager::LoadManifestAsync() {
    if (IsManifestLoaded() || IsAssetBundleLoaded(m_platformName)) return Completed();
    auto state = std::make_shared<RequestState>(false);
    if (!StartRoutine(DownloadManifest(GetAssetURL(m_platformName), state), "DownloadManifest"))
        state->SetIsComplete(true);
    return LoadRequest(state);
}

engine::Routine BundleManager::DownloadManifest(std::string url, std::shared_ptr<RequestState> state) {
    CompleteOnExit complete(state);
    engine::BundleDownload download = engine::BundleCache::Get(GetWorld())
                                          .Download(std::move(url), ASSET_BUNDLE_VERSION, {},
                                                    static_cast<float>(ASSET_BUNDLE_DOWNLOAD_TIMEOUT));
    co_await download;
    // A true result also proves that Bundle() is not null, which the next line relies on.
    if (!TryHold(m_platformName, download)) co_return;
    engine::AssetBundleRequest request = download.Bundle()->LoadAssetAsync("AssetBundleManifest");
    co_await request;
    // Assigned before the guard completes the request, so digests can be looked up as soon as the
    // wait ends.
    m_manifest = engine::Ref<engine::AssetBundleManifest>(request.AssetAs<engine::AssetBundleManifest>());
}

BundleManager::LoadRequest BundleManager::LoadAllAssetsInBundleAsync(const std::string& assetBundleName) {
    engine::AssetBundle* bundle = Held(assetBundleName);
    if (!bundle) return Completed();
    auto state = std::make_shared<RequestState>(false);
    if (!StartRoutine(WaitForAssets(bundle->LoadAllAssetsAsync(), state), "LoadAllAssets"))
        state->SetIsComplete(true);
    return LoadRequest(state);
}

engine::Routine BundleManager::WaitForAssets(engine::AssetBundleRequest request,
                                             std::shared_ptr<RequestState> state) {
    CompleteOnExit complete(state);
    co_await request;
}

void BundleManager::UnloadAssetBundle(const std::string& assetBundleName) {
    auto it = m_loadedAssetBundles.find(assetBundleName);
    if (it == m_loadedAssetBundles.end()) return;
    // The Ref is copied because erase destroys the map's element. Erasing before Unload means the
    // name already counts as not loaded while the bundle goes.
    engine::Ref<engine::AssetBundle> bundle = it->second;
    m_loadedAssetBundles.erase(it);
    if (engine::AssetBundle* live = bundle.Get()) live->Unload(true);
}

bool BundleManager::GetScenePathInAssetBundle(std::string_view assetBundleName, std::string_view sceneName,
                                              std::string& scenePath) const {
    // Cleared first, so a false return leaves it empty. sceneName must not point into scenePath's
    // text, which is wiped before the comparison.
    scenePath.clear();
    engine::AssetBundle* bundle = Held(assetBundleName);
    if (!bundle) return false;
    for (const std::string& path : bundle->GetAllScenePaths()) {
        if (engine::SceneNameFromPath(path) == sceneName) {
            scenePath = path;
            return true;
        }
    }
    return false;
}

}  // namespace Zorbel::AssetBundles
