#pragma once
// HTTP GET as an awaitable operation.
//
//     engine::WebRequest request = engine::WebRequest::Get(url, 10);   // 0: the default 30 s
//     co_await request;                                                 // inside a routine
//     if (request.IsNetworkError()) { ... request.Error() ... }
//     else if (request.IsHttpError()) { ... request.StatusCode() ... }
//     else { use(request.Text()); }
//
// The request runs on a worker thread; its result is delivered to the main thread in the message
// phase of a frame of the world that started it (never before the next frame, also when it fails at
// once), and only then does `IsDone()` turn true. Until then the getters read as empty.
//
// Only http:// and https:// addresses are fetched (https with the system's certificates); a
// "#fragment" is not sent; redirects are followed. The whole request, redirects included, must end
// within the time-out, else it fails as a network error "Request timeout". Bodies over kMaxBodyBytes
// (also once inflated) and response headers over kMaxHeaderBytes fail as a network error, and so
// does a gzip or deflate body that does not inflate whole, or one in another encoding. A request whose last
// handle goes is aborted; a world being torn down aborts its requests without waiting for a slow server
// longer than about a second.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/world.h"

namespace engine {

namespace detail {
struct WebRequestState;
struct WebRequestOwner;
}  // namespace detail

// One HTTP GET and, once done, its result. Copies share the same request.
class WebRequest {
  public:
    static constexpr float kDefaultTimeoutSeconds = 30.0f;
    static constexpr std::size_t kMaxBodyBytes = 32u * 1024u * 1024u;
    // The bytes read from a connection before its response headers end. They count the TLS
    // handshake and read-ahead too, so this is well above any real set of headers.
    static constexpr std::size_t kMaxHeaderBytes = 128u * 1024u;
    static constexpr std::size_t kMaxUrlLength = 8192;

    // Starts a GET on the current world. `timeoutSeconds` <= 0 means kDefaultTimeoutSeconds.
    static WebRequest Get(std::string url, float timeoutSeconds = 0.0f);

    // An empty request: done, a network error with no address.
    WebRequest();

    bool IsDone() const;
    // No HTTP answer arrived: invalid address, refused or failed connection, time-out, abort, or a
    // body over the limit.
    bool IsNetworkError() const;
    // An answer arrived with a status of 400 or more.
    bool IsHttpError() const;
    // The status of the answer; 0 without one.
    int StatusCode() const;
    // The body of the answer (also of an HTTP error); empty on a network error.
    const std::string& Text() const;
    // Why the request failed ("Request timeout", "HTTP 404", ...); empty on success.
    const std::string& Error() const;

    // The address as given and the address sent (without the fragment).
    const std::string& Url() const;
    const std::string& SentUrl() const;
    float TimeoutSeconds() const;

    // Gives up: the request completes in the next message phase as a network error
    // "Request aborted" (unless its result was delivered already).
    void Abort();

  private:
    explicit WebRequest(std::shared_ptr<detail::WebRequestOwner> owner);
    std::shared_ptr<detail::WebRequestOwner> owner_;
};

// The world service that starts requests and delivers their results in the message phase.
class HttpService : public WorldService {
  public:
    explicit HttpService(WorldContext& world);
    ~HttpService() override;

    // The service of a world, added on first use.
    static HttpService& Get(World& world);

    void OnPhase(Phase phase) override;

    // Requests started on this world whose result is not delivered yet.
    std::size_t PendingCount() const { return pending_.size(); }
    // Worker threads of every world that have not ended yet.
    static std::size_t RunningWorkers();

    // Internal: called by WebRequest::Get.
    void Start(const std::shared_ptr<detail::WebRequestState>& state);

  private:
    struct Hub;
    void Sweep();

    std::shared_ptr<Hub> hub_;
    std::vector<std::shared_ptr<detail::WebRequestState>> pending_;  // start order
};

}  // namespace engine
