#pragma once
// `BundleCache`: downloads bundles through a cache in the persistent data folder and owns the
// bundles that are loaded; `BundleDownload`: one download, awaitable in routines.
//
//     engine::BundleCache& cache = engine::BundleCache::Get(world);
//     engine::BundleDownload download = cache.Download(url, 0, manifest->GetSha256("leveltwo"), 300);
//     co_await download;
//     if (engine::AssetBundle* bundle = download.Bundle()) { ... }
//     else { ... download.IsNetworkError(), download.StatusCode(), download.Error() ... }
//
// Cache: the folder "bundles" in the persistent data folder holds one file per (address, version),
// named by a SHA-256 of both (never by the address itself), with the document exactly as
// downloaded. A download of a cached (address, version) reads that file instead of the network;
// when a digest is given the file is checked again, and a file that does not match (stale or
// damaged) is dropped and the bundle downloaded anew. Only documents that passed every check are
// written. Without a persistent data folder nothing is cached.
//
// Checks, in order: the document is at most kMaxBundleBytes; its SHA-256 equals the given digest
// (when one is given); it reads as a bundle (engine/bundles/bundle_document.h); a bundle holding
// scenes, templates or assets was given a digest, so downloaded content is never used unchecked
// (only a manifest, the source of the digests, loads without one); no loaded bundle has its name,
// and none of its scenes and files is loadable already. A bundle that fails a check is refused
// with a warning naming the address; network and HTTP failures are only reported on the download.
//
// Timing: reading, hashing, checking and writing the cache run on a worker thread; results are
// taken in the message phase, never before the next frame (also for a download that fails at
// once). HTTP statuses below 400 count as answers (redirects are followed by the request). A
// download whose last handle goes is dropped: its bundle is not loaded. A world being torn down
// waits for a running check (bounded by the size limit), not for the network.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundles/asset_bundle.h"
#include "engine/io/limits.h"
#include "engine/scene/world.h"

namespace engine {

namespace detail {
struct BundleDownloadState;
struct BundleDownloadOwner;
struct CheckedBundle;
}  // namespace detail

// One bundle download and, once done, its result. Copies share the same download.
class BundleDownload {
  public:
    // An empty download: done, a network error with no address.
    BundleDownload();

    bool IsDone() const;
    // No HTTP answer arrived: invalid address, refused connection, time-out, abort.
    bool IsNetworkError() const;
    // An answer arrived with a status of 400 or more.
    bool IsHttpError() const;
    // The status of the answer; 0 without one (also when the bundle came from the cache).
    int StatusCode() const;
    // Why no bundle was delivered ("Request timeout", "HTTP 404", a refused check); empty on success.
    const std::string& Error() const;
    // The loaded bundle; null until done, on any failure, and once the bundle is unloaded.
    AssetBundle* Bundle() const;
    // True when the bundle was read from the cache instead of the network.
    bool FromCache() const;

    const std::string& Url() const;
    std::uint32_t Version() const;

  private:
    friend class BundleCache;
    explicit BundleDownload(std::shared_ptr<detail::BundleDownloadOwner> owner);
    std::shared_ptr<detail::BundleDownloadOwner> owner_;
};

// The world service that downloads, caches, checks and owns bundles.
class BundleCache final : public WorldService {
  public:
    static constexpr std::size_t kMaxBundleBytes = kMaxJsonBytes;

    explicit BundleCache(World& world);
    ~BundleCache() override;

    // The service of a world, added on first use (after the content and the scene manager it uses).
    static BundleCache& Get(World& world);
    World& GetWorld() { return world_; }

    // The cache folder; empty while the persistent data folder is unset.
    static std::filesystem::path Folder();
    // The cache file of (url, version); empty while the persistent data folder is unset.
    static std::filesystem::path CacheFile(std::string_view url, std::uint32_t version);
    bool IsCached(std::string_view url, std::uint32_t version) const;
    // Drops every cached bundle; false when the folder could not be removed.
    bool ClearCache();

    // Starts a download through the cache. `sha256` is the expected digest (64 hexadecimal digits,
    // either case) or empty; `timeoutSeconds` <= 0 means the web request's default.
    BundleDownload Download(std::string url, std::uint32_t version, std::string sha256 = {},
                            float timeoutSeconds = 0.0f);

    // Loaded bundles, in load order; a named one, or null.
    std::vector<AssetBundle*> LoadedBundles() const;
    AssetBundle* FindLoaded(std::string_view name) const;
    void UnloadAll(bool unloadAllLoadedObjects);

    void OnPhase(Phase phase) override;

    // Internal: used by AssetBundle.
    AssetBundleRequest QueueLoad(AssetBundle& bundle, std::vector<std::string> names);
    void Release(AssetBundle& bundle, std::unique_ptr<Object> keep);

  private:
    struct AssetLoad {
        Ref<AssetBundle> bundle;
        std::vector<std::string> names;
        std::shared_ptr<AssetBundleRequest::State> state;
        std::int64_t frame = 0;
    };

    // Advances every download and completes the due asset loads (run from the message queue).
    void AdvanceAll();
    // Advances one download; true once it is finished and can be forgotten.
    bool Advance(detail::BundleDownloadState& download);
    void StartFetch(detail::BundleDownloadState& download);
    // Loads a checked bundle for the download, or refuses it.
    void Accept(detail::BundleDownloadState& download, detail::CheckedBundle& checked);
    void Refuse(detail::BundleDownloadState& download, std::string error);
    // Registers a checked document's scenes and files; null with the reason when it cannot load.
    AssetBundle* Register(BundleDocument& document, const std::string& sha256, std::string& error);
    void CompleteAssetLoads();

    World& world_;
    std::vector<std::shared_ptr<detail::BundleDownloadState>> downloads_;  // start order
    std::vector<AssetLoad> assetLoads_;                                    // request order
    std::vector<std::unique_ptr<AssetBundle>> bundles_;                    // load order
    std::vector<std::unique_ptr<AssetBundle>> released_;  // unloaded, freed in the next frame
    std::vector<std::unique_ptr<Object>> kept_;           // loaded objects kept past their bundle
};

}  // namespace engine
