#pragma once
// `BundleManager`: downloads the level bundles and the platform's manifest bundle from the content
// server, holds the loaded bundles by name and unloads them again. `Utility`: the platform segment
// of bundle addresses.
//
// Addresses are "{DOWNLOAD_URL}/0/{platform}/{bundle}"; the manifest bundle is named after the
// platform. Every operation returns a `LoadRequest` at once and works in a routine on the
// manager's object. A request always completes; whether it delivered is asked afterwards
// (IsAssetBundleLoaded, IsManifestLoaded). A level bundle is downloaded with the digest that the
// loaded manifest lists for it, and the bundle cache refuses content without a matching digest, so
// a bundle is held only when the manifest lists it and the download delivered it.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/bundle_cache.h"
#include "engine/device/device_profile.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace Zorbel::AssetBundles {

class Utility {
  public:
    // "iOS", "Android", or empty for any other platform.
    static std::string GetPlatformForAssetBundles(engine::RuntimePlatform platform);
    // The same for the platform the app runs on.
    static std::string GetPlatformName();
};

class BundleManager : public engine::Component {
  public:
    static constexpr int ASSET_BUNDLE_VERSION = 0;
    static constexpr int ASSET_BUNDLE_DOWNLOAD_TIMEOUT = 300;  // seconds
    // The level bundles, in the order scene look-ups try them.
    static constexpr std::array<std::string_view, 4> AssetBundleNames = {"leveltwo", "levelthree",
                                                                         "levelfour", "levelfive"};

    // The content server's base address, without a trailing slash. Empty until set: no address is
    // built in, and downloads from an empty address fail.
    static const std::string& DOWNLOAD_URL();
    static void SetDownloadUrl(std::string url);

    // Whether a request has finished (delivered or not).
    class RequestState {
      public:
        explicit RequestState(bool isComplete) : m_isComplete(isComplete) {}
        bool IsComplete() const { return m_isComplete; }
        void SetIsComplete(bool value) { m_isComplete = value; }

      private:
        bool m_isComplete;
    };

    // The wait handle of every operation: keeps a routine waiting until its request completes.
    // Copies share the state. It carries no result.
    class LoadRequest : public engine::WaitObject {
      public:
        explicit LoadRequest(std::shared_ptr<RequestState> state) : m_state(std::move(state)) {}
        bool keepWaiting() override { return !m_state->IsComplete(); }
        const void* Current() const { return nullptr; }
        void Reset() {}

      private:
        std::shared_ptr<RequestState> m_state;
    };

    // The manager, made on first use as the persistent object "Bundle Manager (Singleton)"; null
    // without a current world.
    static BundleManager* Instance();

    std::string GetAssetURL(std::string_view asset) const;
    bool IsAssetBundleLoaded(std::string_view assetBundleName) const;
    bool IsAssetBundleCached(std::string_view assetBundleName) const;
    LoadRequest LoadAssetBundleAsync(const std::string& assetBundleName);
    LoadRequest LoadAllAssetsInBundleAsync(const std::string& assetBundleName);
    void UnloadAssetBundle(const std::string& assetBundleName);
    // The first scene path of a held bundle whose file name (without extension) is `sceneName`.
    bool GetScenePathInAssetBundle(std::string_view assetBundleName, std::string_view sceneName,
                                   std::string& scenePath) const;
    bool IsManifestLoaded() const { return static_cast<bool>(m_manifest); }
    LoadRequest LoadManifestAsync();

    // Tests only: forgets the instance and the download address.
    static void ResetForTests();

  protected:
    void Awake() override;

  private:
    static LoadRequest Completed() { return LoadRequest(std::make_shared<RequestState>(true)); }
    engine::Routine DownloadBundle(std::string name, std::string url, std::string sha256,
                                   std::shared_ptr<RequestState> state);
    engine::Routine DownloadManifest(std::string url, std::shared_ptr<RequestState> state);
    engine::Routine WaitForAssets(engine::AssetBundleRequest request, std::shared_ptr<RequestState> state);
    // Holds a delivered bundle; false when the download failed or delivered nothing.
    bool TryHold(const std::string& name, const engine::BundleDownload& download);
    engine::AssetBundle* Held(std::string_view name) const;

    static engine::Ref<BundleManager> s_instance;
    engine::Ref<engine::AssetBundleManifest> m_manifest;
    std::map<std::string, engine::Ref<engine::AssetBundle>, std::less<>> m_loadedAssetBundles;
    std::string m_platformName;
};

}  // namespace Zorbel::AssetBundles
