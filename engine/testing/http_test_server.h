#pragma once
// `HttpTestServer`: a local HTTP server for tests, on 127.0.0.1 at a free port, that answers GETs
// with replies the test sets per path.
//
//     engine::testing::HttpTestServer server;
//     server.Serve("/config.json", 200, R"({"a":1})");
//     server.ServeAfterDelay("/slow", 0.5, 200, "late");
//     server.Hang("/never");                       // answers only when the server stops
//     auto request = engine::WebRequest::Get(server.Url("/config.json"));
//     auto refused = engine::WebRequest::Get(server.RefusedUrl("/x"));   // connection refused
//
// Paths without a reply get 404 "Not Found". Replies can be changed while the server runs.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::testing {

// A loopback HTTP server with canned replies, delays, hangs and a port that refuses connections.
class HttpTestServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        double delaySeconds = 0.0;  // wait before answering (cut short when the server stops)
        bool hang = false;          // never answer until the server stops
        std::vector<std::pair<std::string, std::string>> headers;  // extra headers ("Location", ...)
    };

    // Starts listening; IsRunning() tells whether that worked.
    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    bool IsRunning() const;
    int Port() const;
    // "http://127.0.0.1:PORT" followed by `path` ("/a?b").
    std::string Url(std::string_view path) const;
    // An address on a loopback port where nothing listens, so connecting is refused.
    std::string RefusedUrl(std::string_view path) const;

    void Serve(std::string path, int status, std::string body);
    void Serve(std::string path, Reply reply);
    void ServeAfterDelay(std::string path, double delaySeconds, int status, std::string body);
    void Hang(std::string path);

    // The request targets received so far ("/path?query"), in arrival order.
    std::vector<std::string> Requests() const;
    std::size_t RequestCount(std::string_view path) const;

    // Releases every waiting request and stops the server (also done by the destructor).
    void Stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::testing
