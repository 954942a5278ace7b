#pragma once
// `FileServer`: a small HTTP server on 127.0.0.1 that answers GETs from a folder of files and from
// texts set by path, for running the app against content of its own machine.
//
//     engine::FileServer server;
//     server.ServeFolder("/bundles", contentFolder / "bundles");   // GET /bundles/0/x -> the file
//     server.ServeText("/missions.xml", text);
//     if (server.Start()) use(server.Url("/bundles"));
//
// Only loopback is listened on. A request path is answered from a folder only when every segment
// is made of letters, digits, '.', '_' and '-', no segment is "." or "..", and the file is a regular
// file (not a link) of at most kMaxServedFileBytes whose real path is inside the folder; anything
// else is 404. Texts set by path take precedence over folders.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::size_t kMaxServedFileBytes = 64u * 1024u * 1024u;

class FileServer {
  public:
    FileServer();
    ~FileServer();
    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;

    // Set before Start.
    void ServeFolder(std::string prefix, std::filesystem::path folder);
    void ServeText(std::string path, std::string text);

    // Listens on a free loopback port; false with an error line when that fails.
    bool Start();
    bool IsRunning() const;
    // "http://127.0.0.1:PORT" followed by `path`.
    std::string Url(std::string_view path) const;
    // The request paths answered so far with 200, in arrival order.
    std::vector<std::string> Served() const;
    void Stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Whether a request path below a folder prefix is safe to map to a file ("0/iOS/leveltwo").
bool IsServablePath(std::string_view relative);

}  // namespace engine
