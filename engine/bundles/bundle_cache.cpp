/*
 * Fetches bundles from a disk cache or the network, checks them on worker threads and adds
 * accepted ones to the world's scenes and content. Download makes a state per call, held by the
 * cache's list and, through an owner object, by the caller's handles. While work is pending, each
 * message phase posts AdvanceAll, which moves the states through their stages by polling and then
 * completes due asset loads. Workers get copies of their input and answer through a future, so
 * they never touch a state or the world. Unloaded bundles sit in a separate list until the next
 * message phase frees them.
 */
#include "engine/bundles/bundle_cache.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <system_error>

#include "engine/bundles/sha256.h"
#include "engine/content/content.h"
#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/net/http.h"

namespace engine {

namespace detail {

// The outcome of checking one bundle document (on a worker thread).
struct CheckedBundle {
    bool ok = false;
    bool damaged = false;  // a cached file that is stale, damaged or unreadable, and is dropped
    std::string error;
    std::string sha256;
    BundleDocument document;
    std::string cacheWarning;  // a checked bundle that could not be written to the cache
};

// One download from start to result: the fields down to abandoned drive the work, and those from
// done on are what the handles read.
struct BundleDownloadState {
    // A good cache file ends the download from ReadingCache; a bad one leads on to Fetching and
    // then Checking. Refused holds a failure known before any check could run, which Advance
    // reports in a later frame.
    enum class Stage { ReadingCache, Fetching, Checking, Refused };

    std::string url;
    std::uint32_t version = 0;
    std::string expectedSha256;
    float timeoutSeconds = 0.0f;
    std::filesystem::path cacheFile;
    // Advance takes no result until the frame count passes this: a download started in frame 10
    // finishes in frame 11 at the earliest.
    std::int64_t startFrame = 0;
    Stage stage = Stage::Refused;
    WebRequest request;
    std::future<CheckedBundle> job;
    bool abandoned = false;

    bool done = false;
    bool networkError = false;
    bool httpError = false;
    int statusCode = 0;
    std::string error;
    Ref<AssetBundle> bundle;
    bool fromCache = false;
};

// The handles' share of a download: when the last handle goes, the download is dropped.
struct BundleDownloadOwner {
    explicit BundleDownloadOwner(std::shared_ptr<BundleDownloadState> s) : state(std::move(s)) {}
    // Only raises a flag, because the cache's list still holds the state; the next Advance aborts
    // the request and lets the state go once no job is running.
    ~BundleDownloadOwner() { state->abandoned = true; }
    BundleDownloadOwner(const BundleDownloadOwner&) = delete;
    BundleDownloadOwner& operator=(const BundleDownloadOwner&) = delete;
    std::shared_ptr<BundleDownloadState> state;
};

}  // namespace detail

namespace {

using detail::BundleDownloadState;
using detail::CheckedBundle;
using Stage = BundleDownloadState::Stage;

// Cache files are read, written and removed under this lock, so that two downloads of the same
// (address, version), in this world or another, never meet half-way through a write.
std::mutex& cacheFilesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string sizeOverLimit(std::size_t size) {
    return "the bundle of " + std::to_string(size) + " bytes is over the limit of " +
           std::to_string(BundleCache::kMaxBundleBytes) + " bytes";
}

// damaged starts true and is cleared once the text has parsed, so it tells bad bytes from a
// refusal that has nothing to do with them. readCached deletes a file only for the former.
CheckedBundle checkBundle(const std::string& text, const std::string& expectedSha256) {
    CheckedBundle checked;
    checked.damaged = true;
    // The size test comes first to bound the hashing and parsing, and the digest is compared
    // before parsing so that a text that does not match is never parsed.
    if (text.size() > BundleCache::kMaxBundleBytes) {
        checked.error = sizeOverLimit(text.size());
        return checked;
    }
    checked.sha256 = Sha256Hex(text);
    if (!expectedSha256.empty() && checked.sha256 != expectedSha256) {
        checked.error = "its SHA-256 " + checked.sha256 + " does not match the expected " + expectedSha256;
        return checked;
    }
    std::string why;
    if (!TryReadBundle(text, checked.document, why)) {
        checked.error = "it is not a bundle: " + why;
        return checked;
    }
    // From here the bytes are intact: a content bundle asked for without a digest is refused, but
    // its cache file stays for a later download that gives one.
    checked.damaged = false;
    if (checked.document.HoldsContent() && expectedSha256.empty()) {
        checked.error = "the bundle '" + checked.document.name +
                        "' holds content and loads only with the SHA-256 that its manifest lists";
        return checked;
    }
    checked.ok = true;
    return checked;
}

// The bytes of a file exactly as stored (Files::ReadAllText would drop a byte-order mark, which
// the digest covers).
bool readBytes(const std::filesystem::path& path, std::string& out, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read '" + path.string() + "': " + ec.message();
        return false;
    }
    if (size > BundleCache::kMaxBundleBytes) {
        error = sizeOverLimit(static_cast<std::size_t>(size));
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // The buffer has exactly the size found above, so a file that has become shorter since then
    // makes read fail here instead of leaving zero bytes at the end.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        error = "cannot read '" + path.string() + "'";
        return false;
    }
    out = std::move(text);
    return true;
}

CheckedBundle readCached(const std::filesystem::path& file, const std::string& expectedSha256) {
    std::string text, error;
    {
        std::lock_guard lock(cacheFilesMutex());
        if (!readBytes(file, text, error)) {
            CheckedBundle unreadable;
            unreadable.damaged = true;
            unreadable.error = error;
            return unreadable;
        }
    }
    CheckedBundle checked = checkBundle(text, expectedSha256);
    if (checked.damaged) {
        std::lock_guard lock(cacheFilesMutex());
        std::error_code ec;
        // A failed removal is ignored, since Advance goes on to fetch the bundle whether or not
        // the file is gone.
        std::filesystem::remove(file, ec);
    }
    return checked;
}

// Checks a downloaded text and stores it only when it passes. A failed write leaves ok set, so the
// bundle still loads and Advance logs the warning. file is empty when there is no persistent data
// folder, and then nothing is written.
CheckedBundle checkAndCache(const std::string& text, const std::string& expectedSha256,
                            const std::filesystem::path& file) {
    CheckedBundle checked = checkBundle(text, expectedSha256);
    if (!checked.ok || file.empty()) return checked;
    std::lock_guard lock(cacheFilesMutex());
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (ec) {
        checked.cacheWarning = "cannot create '" + file.parent_path().string() + "': " + ec.message();
    } else if (!Files::WriteAllText(file, text, error)) {
        checked.cacheWarning = error;
    }
    return checked;
}

// Runs a check on a worker thread; false with the reason when no thread could be started.
bool startJob(BundleDownloadState& download, std::function<CheckedBundle()> job) {
    // std::async throws when the system cannot start a thread. The stage then becomes Refused, so
    // a later Advance reports the error and callers can ignore the return value.
    try {
        download.job = std::async(std::launch::async, [job = std::move(job)]() {
            // A standard exception from the job becomes an ordinary failed result, so that get()
            // in Advance does not throw it into the message phase. With ok and damaged both false,
            // a cache read falls back to the network and a downloaded text is refused.
            try {
                return job();
            } catch (const std::exception& e) {
                CheckedBundle failed;
                failed.error = std::string("the bundle check failed: ") + e.what();
                return failed;
            }
        });
        return true;
    } catch (const std::exception& e) {
        download.stage = Stage::Refused;
        download.error = std::string("cannot start the bundle check: ") + e.what();
        return false;
    }
}

// A wait of zero seconds polls without blocking the frame. valid() comes first because wait_for is
// undefined on a future that has no job or whose result was taken.
bool jobReady(const std::future<CheckedBundle>& job) {
    return job.valid() && job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// ---- BundleDownload --------------------------------------------------------------------------

BundleDownload::BundleDownload() {
    // An empty handle gets a finished state of its own, so the accessors can read owner_ without a
    // special case.
    auto state = std::make_shared<BundleDownloadState>();
    state->done = true;
    state->networkError = true;
    state->error = "no download";
    owner_ = std::make_shared<detail::BundleDownloadOwner>(std::move(state));
}

BundleDownload::BundleDownload(std::shared_ptr<detail::BundleDownloadOwner> owner)
    : owner_(std::move(owner)) {}

bool BundleDownload::IsDone() const {
    return owner_->state->done;
}
// Results stay hidden until done, since some fields are filled earlier: Advance stores the status
// code when the answer arrives, while its text is still to be checked.
bool BundleDownload::IsNetworkError() const {
    return owner_->state->done && owner_->state->networkError;
}
bool BundleDownload::IsHttpError() const {
    return owner_->state->done && owner_->state->httpError;
}
int BundleDownload::StatusCode() const {
    return owner_->state->done ? owner_->state->statusCode : 0;
}
const std::string& BundleDownload::Error() const {
    static const std::string none;
    return owner_->state->done ? owner_->state->error : none;
}
AssetBundle* BundleDownload::Bundle() const {
    return owner_->state->bundle.Get();
}
bool BundleDownload::FromCache() const {
    return owner_->state->done && owner_->state->fromCache;
}
const std::string& BundleDownload::Url() const {
    return owner_->state->url;
}
std::uint32_t BundleDownload::Version() const {
    return owner_->state->version;
}

// ---- BundleCache -----------------------------------------------------------------------------

BundleCache::BundleCache(World& world) : world_(world) {}

BundleCache::~BundleCache() {
    // A check still running finishes here, so that it writes no cache file after the world is gone.
    for (const auto& download : downloads_)
        if (download->job.valid()) download->job.wait();
}

BundleCache& BundleCache::Get(World& world) {
    if (BundleCache* cache = world.GetService<BundleCache>()) return *cache;
    // Added before this service, so that they are torn down after it.
    Content::Get(world);
    SceneManager::Get(world);
    HttpService::Get(world);
    return world.GetOrAddService<BundleCache>();
}

std::filesystem::path BundleCache::Folder() {
    // An empty path is passed on as it is: joined with "bundles" it would name a folder relative
    // to the working directory, which ClearCache would then delete.
    const std::filesystem::path data = Files::PersistentDataPath();
    return data.empty() ? data : data / "bundles";
}

std::filesystem::path BundleCache::CacheFile(std::string_view url, std::uint32_t version) {
    const std::filesystem::path folder = Folder();
    if (folder.empty()) return folder;
    // The version follows the last line break, so distinct pairs give distinct texts.
    return folder / (Sha256Hex(std::string(url) + "\n" + std::to_string(version)) + ".bundle");
}

bool BundleCache::IsCached(std::string_view url, std::uint32_t version) const {
    const std::filesystem::path file = CacheFile(url, version);
    return !file.empty() && Files::Exists(file);
}

bool BundleCache::ClearCache() {
    const std::filesystem::path folder = Folder();
    if (folder.empty()) return true;
    std::lock_guard lock(cacheFilesMutex());
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return !ec;
}

// Returns without waiting for any result. Even a malformed digest only sets the Refused stage, so
// callers see every failure the same way, through the handle in a later frame.
BundleDownload BundleCache::Download(std::string url, std::uint32_t version, std::string sha256,
                                     float timeoutSeconds) {
    auto download = std::make_shared<BundleDownloadState>();
    download->url = std::move(url);
    download->version = version;
    download->expectedSha256 = lowercase(std::move(sha256));
    download->timeoutSeconds = timeoutSeconds;
    download->startFrame = world_.GetClock().frameCount;
    if (!download->expectedSha256.empty() && !IsSha256Hex(download->expectedSha256)) {
        download->stage = Stage::Refused;
        download->error =
            "'" + download->expectedSha256 + "' is not a SHA-256 digest (64 hexadecimal digits)";
    } else {
        download->cacheFile = CacheFile(download->url, version);
        if (!download->cacheFile.empty() && Files::Exists(download->cacheFile)) {
            download->stage = Stage::ReadingCache;
            startJob(*download, [file = download->cacheFile, expected = download->expectedSha256]() {
                return readCached(file, expected);
            });
        } else {
            StartFetch(*download);
        }
    }
    downloads_.push_back(download);
    // The list holds the state itself and the handles share the owner, so the list's share does
    // not keep a download from being dropped with its last handle.
    return BundleDownload(std::make_shared<detail::BundleDownloadOwner>(download));
}

void BundleCache::StartFetch(BundleDownloadState& download) {
    download.stage = Stage::Fetching;
    download.request = WebRequest::Get(download.url, download.timeoutSeconds);
}

bool BundleCache::Advance(BundleDownloadState& download) {
    if (download.abandoned) {
        download.request = WebRequest();  // its last handle: the request is aborted
        // An unfinished job keeps the state in the list, because destroying a future from
        // std::async blocks until its thread ends.
        return !download.job.valid() || jobReady(download.job);
    }
    if (world_.GetClock().frameCount <= download.startFrame) return false;
    switch (download.stage) {
        case Stage::ReadingCache: {
            if (!jobReady(download.job)) return false;
            CheckedBundle checked = download.job.get();
            if (checked.ok) {
                download.fromCache = true;
                Accept(download, checked);
                return true;
            }
            StartFetch(download);  // stale, damaged or unreadable: the server has the bundle
            return false;
        }
        case Stage::Fetching: {
            const WebRequest& request = download.request;
            if (!request.IsDone()) return false;
            download.statusCode = request.StatusCode();
            if (request.IsNetworkError() || request.IsHttpError()) {
                download.networkError = request.IsNetworkError();
                download.httpError = request.IsHttpError();
                download.error = request.Error();
                download.done = true;
                return true;
            }
            // Set before startJob, which replaces it with Refused when no thread starts. In the
            // other order the download would wait forever in Checking for a job that does not
            // exist.
            download.stage = Stage::Checking;
            startJob(download, [text = request.Text(), expected = download.expectedSha256,
                                file = download.cacheFile]() { return checkAndCache(text, expected, file); });
            // The job has its own copy of the text, so the request can go now. The reference named
            // request means this same object and no longer gives the answer after this line.
            download.request = WebRequest();
            return false;
        }
        case Stage::Checking: {
            if (!jobReady(download.job)) return false;
            CheckedBundle checked = download.job.get();
            if (!checked.ok) {
                Refuse(download, checked.error);
                return true;
            }
            if (!checked.cacheWarning.empty())
                LogWarning("Could not cache the bundle from '{}': {}", download.url, checked.cacheWarning);
            Accept(download, checked);
            return true;
        }
        case Stage::Refused:
            Refuse(download, download.error);
            return true;
    }
    return true;
}

// Ends the download either way: Register can still refuse a well-formed document over a name or
// file clash, and then Refuse sets done. checked is not const because Register moves the texts out
// of its document.
void BundleCache::Accept(BundleDownloadState& download, CheckedBundle& checked) {
    std::string error;
    AssetBundle* bundle = Register(checked.document, checked.sha256, error);
    if (!bundle) {
        Refuse(download, error);
        return;
    }
    download.bundle = bundle;
    download.done = true;
}

// error is taken by value because the Refused stage passes download.error itself, which is
// assigned here.
void BundleCache::Refuse(BundleDownloadState& download, std::string error) {
    LogWarning("Refused the bundle from '{}': {}", download.url, error);
    download.error = std::move(error);
    download.done = true;
}

AssetBundle* BundleCache::Register(BundleDocument& document, const std::string& sha256, std::string& error) {
    // A manifest may have no name, so several unnamed ones can be loaded together.
    if (!document.name.empty() && FindLoaded(document.name)) {
        error = "a bundle named '" + document.name + "' is loaded already";
        return nullptr;
    }
    SceneManager& scenes = SceneManager::Get(world_);
    Content& content = Content::Get(world_);
    // All clashes with registered files are looked for before anything is added. If the second of
    // two scenes is loadable already, the first has not been added yet, so a refusal leaves
    // nothing to undo.
    for (const BundleFile& scene : document.scenes) {
        if (scenes.CanLoad(scene.file)) {
            error = "its scene '" + scene.file + "' is loadable already";
            return nullptr;
        }
    }
    for (const auto* files : {&document.templates, &document.assets}) {
        for (const BundleFile& file : *files) {
            if (content.HasFile(file.file)) {
                error = "its file '" + file.file + "' is in the content already";
                return nullptr;
            }
        }
    }
    // Built first, while the document still has the texts that the loops below move out.
    auto bundle = std::make_unique<AssetBundle>(*this, document, sha256);
    for (BundleFile& scene : document.scenes) scenes.AddScene(scene.file, std::move(scene.text));
    for (auto* files : {&document.templates, &document.assets})
        for (BundleFile& file : *files) content.AddFile(file.file, std::move(file.text));
    bundles_.push_back(std::move(bundle));
    return bundles_.back().get();
}

std::vector<AssetBundle*> BundleCache::LoadedBundles() const {
    std::vector<AssetBundle*> loaded;
    loaded.reserve(bundles_.size());
    for (const auto& bundle : bundles_) loaded.push_back(bundle.get());
    return loaded;
}

AssetBundle* BundleCache::FindLoaded(std::string_view name) const {
    for (const auto& bundle : bundles_)
        if (bundle->Name() == name) return bundle.get();
    return nullptr;
}

void BundleCache::UnloadAll(bool unloadAllLoadedObjects) {
    // Walks the copy made by LoadedBundles, since Release erases from bundles_ and would upset a
    // loop over that list.
    for (AssetBundle* bundle : LoadedBundles()) bundle->Unload(unloadAllLoadedObjects);
}

AssetBundleRequest BundleCache::QueueLoad(AssetBundle& bundle, std::vector<std::string> names) {
    auto state = std::make_shared<AssetBundleRequest::State>();
    // The list and the returned request share one state, through which CompleteAssetLoads
    // delivers. The frame number delays it: a load asked for in frame 20 completes in frame 21 at
    // the earliest.
    assetLoads_.push_back({Ref<AssetBundle>(bundle), std::move(names), state, world_.GetClock().frameCount});
    return AssetBundleRequest(std::move(state));
}

// The bundle is moved to released_ rather than destroyed, so a caller still running inside it can
// return; the next message phase frees it. keep stays in kept_ for the rest of the cache's life.
void BundleCache::Release(AssetBundle& bundle, std::unique_ptr<Object> keep) {
    auto it =
        std::find_if(bundles_.begin(), bundles_.end(), [&](const auto& b) { return b.get() == &bundle; });
    if (it != bundles_.end()) {
        released_.push_back(std::move(*it));
        bundles_.erase(it);
    }
    if (keep) kept_.push_back(std::move(keep));
}

void BundleCache::CompleteAssetLoads() {
    // Loading an asset runs its OnLoaded, which may ask for more loads: those join the list after
    // the ones not yet due.
    const std::int64_t frame = world_.GetClock().frameCount;
    std::vector<AssetLoad> pending = std::move(assetLoads_);
    assetLoads_.clear();
    std::vector<AssetLoad> later;
    for (AssetLoad& load : pending) {
        if (load.frame >= frame) {
            later.push_back(std::move(load));
            continue;
        }
        // When the bundle is gone the request still completes, with no assets, so that nothing
        // waits for it forever. A name that yields no object adds nothing either, so assets can be
        // shorter than names.
        if (AssetBundle* bundle = load.bundle.Get()) {
            for (const std::string& name : load.names)
                if (Object* asset = bundle->LoadNow(name)) load.state->assets.emplace_back(asset);
        }
        load.state->done = true;
    }
    for (AssetLoad& load : assetLoads_) later.push_back(std::move(load));
    assetLoads_ = std::move(later);
}

void BundleCache::OnPhase(Phase phase) {
    if (phase != Phase::Messages) return;
    released_.clear();
    // Downloads and loads complete from the world's message queue, behind the web results that
    // arrived before this frame's message phase.
    if (!downloads_.empty() || !assetLoads_.empty()) world_.Messages().Post([this] { AdvanceAll(); });
}

void BundleCache::AdvanceAll() {
    // The index moves on only when nothing is erased. With downloads A, B and C and A finished, B
    // slides to index 0 and is advanced next, and the start order is kept.
    for (std::size_t i = 0; i < downloads_.size();) {
        if (Advance(*downloads_[i]))
            downloads_.erase(downloads_.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    CompleteAssetLoads();
}

}  // namespace engine
