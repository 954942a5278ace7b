/*
 * Runs an HTTP server on a background thread and answers GETs with fixed texts or with files read
 * from registered folders. Texts and folders are stored first and read without a lock by the
 * request handlers, so they must be in place before the server starts. Each request looks for an
 * exact text match, then for a file whose path passes character, link, location and size checks,
 * and otherwise gets a 404. Paths answered with content go into a mutex-guarded list that other
 * threads can copy at any time.
 */
#include "engine/net/file_server.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/net/httplib_config.h"

namespace engine {

namespace {

constexpr const char* kLoopback = "127.0.0.1";

// Since separators, colons and percent signs are refused, a segment can only name one entry inside
// its parent folder.
bool SafeSegment(std::string_view segment) {
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (const char c : segment) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool IsServablePath(std::string_view relative) {
    if (relative.empty() || relative.size() > 1024) return false;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash is refused: for "0/", start becomes 2, equal
    // to the size, and the last pass sees an empty segment.
    while (start <= relative.size()) {
        const std::size_t slash = relative.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? relative.size() : slash;
        if (!SafeSegment(relative.substr(start, end - start))) return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

struct FileServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = -1;
    std::map<std::string, std::filesystem::path, std::less<>> folders;
    std::map<std::string, std::string, std::less<>> texts;
    // Guards `served` alone, which request threads append to while `Served` copies it.
    mutable std::mutex mutex;
    std::vector<std::string> served;

    // The file for a request path, or empty.
    std::filesystem::path Resolve(std::string_view path) const {
        for (const auto& [prefix, folder] : folders) {
            // With the prefix "/bundles", "/bundles/0/x" leaves "0/x", while "/bundles2/x" is
            // skipped because the character after the prefix is not a slash. The first matching
            // prefix in map order decides; a refusal below it does not try later ones.
            if (path.size() <= prefix.size() + 1 || path.substr(0, prefix.size()) != prefix ||
                path[prefix.size()] != '/')
                continue;
            const std::string_view relative = path.substr(prefix.size() + 1);
            if (!IsServablePath(relative)) return {};
            std::error_code ec;
            const std::filesystem::path file = folder / std::filesystem::path(relative);
            // is_regular_file follows links, so a link as the last component needs its own test.
            if (std::filesystem::is_symlink(file, ec) || !std::filesystem::is_regular_file(file, ec))
                return {};
            // A linked folder on the way could still lead outside: the real path must stay inside.
            const std::filesystem::path real = std::filesystem::canonical(file, ec);
            if (ec) return {};
            const std::filesystem::path root = std::filesystem::canonical(folder, ec);
            if (ec) return {};
            // Compares whole path components, so a root "/srv/a" does not accept "/srv/ab/x" as a
            // plain string prefix test would.
            if (std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first != root.end())
                return {};
            const auto size = std::filesystem::file_size(file, ec);
            if (ec || size > kMaxServedFileBytes) return {};
            return file;
        }
        return {};
    }

    void Answer(const httplib::Request& request, httplib::Response& response) {
        if (const auto text = texts.find(request.path); text != texts.end()) {
            response.set_content(text->second, "text/plain");
            Record(request.path);
            return;
        }
        const std::filesystem::path file = Resolve(request.path);
        if (!file.empty()) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream content;
            content << in.rdbuf();
            // Tests the input stream, not `content`: an empty file sets the fail bit on `content`
            // only and is still answered with 200.
            if (in) {
                response.set_content(content.str(), "application/octet-stream");
                Record(request.path);
                return;
            }
        }
        response.status = 404;
        response.set_content("Not Found", "text/plain");
    }

    void Record(const std::string& path) {
        std::lock_guard lock(mutex);
        served.push_back(path);
    }
};

FileServer::FileServer() : impl_(std::make_unique<Impl>()) {}

FileServer::~FileServer() {
    Stop();
}

// Trailing slashes are dropped because `Resolve` expects the separator right after the prefix.
// Registering a prefix again replaces its folder.
void FileServer::ServeFolder(std::string prefix, std::filesystem::path folder) {
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    impl_->folders.insert_or_assign(std::move(prefix), std::move(folder));
}

void FileServer::ServeText(std::string path, std::string text) {
    impl_->texts.insert_or_assign(std::move(path), std::move(text));
}

bool FileServer::Start() {
    Impl& impl = *impl_;
    // While a thread is held, another call only reports the current state.
    if (impl.thread.joinable()) return impl.server.is_running();
    impl.server.Get(".*", [&impl](const httplib::Request& request, httplib::Response& response) {
        impl.Answer(request, response);
    });
    // Binding happens before the thread starts, so the port is already known to `Url` when this
    // method returns.
    impl.port = impl.server.bind_to_any_port(kLoopback);
    if (impl.port <= 0) {
        LogError("FileServer could not bind a loopback port");
        return false;
    }
    impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
    // stop() is ignored before the accept loop runs, so wait for it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!impl.server.is_running() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return impl.server.is_running();
}

bool FileServer::IsRunning() const {
    return impl_->server.is_running();
}

// Meaningful only once `Start` has bound a port. No separator is inserted, so `path` brings its
// own leading slash.
std::string FileServer::Url(std::string_view path) const {
    return "http://" + std::string(kLoopback) + ":" + std::to_string(impl_->port) + std::string(path);
}

std::vector<std::string> FileServer::Served() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->served;
}

// The join must follow stop(), which makes the accept loop return. The destructor relies on this
// too, as destroying a joinable std::thread terminates the program.
void FileServer::Stop() {
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace engine
