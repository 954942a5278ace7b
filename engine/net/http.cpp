#include "engine/net/http.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/http_socket.h"
#include "engine/net/http_url.h"
#include "engine/net/httplib_config.h"

namespace engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr auto kTeardownWait = std::chrono::seconds(1);
constexpr std::string_view kTimeoutText = "Request timeout";
constexpr std::string_view kAbortText = "Request aborted";

std::atomic<std::size_t> g_runningWorkers{0};

const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

namespace detail {

// What one request produced.
struct WebRequestOutcome {
    bool networkError = true;
    int status = 0;
    std::string body;
    std::string error;
};

// A request shared by its handles, its world's service and its worker thread.
struct WebRequestState {
    // Set before the worker starts, then read-only.
    std::string url;
    HttpAddress address;
    std::string sentUrl;
    std::string invalidReason;  // the address was refused: the request fails without a worker
    float timeoutSeconds = WebRequest::kDefaultTimeoutSeconds;
    SteadyClock::time_point deadline;

    // Shared with the worker.
    std::atomic<bool> cancel{false};
    std::mutex clientMutex;             // guards `client` against its destruction by the worker
    httplib::Client* client = nullptr;  // while the worker's request runs

    // Written by the worker before it posts the state to the hub; read by the main thread after.
    WebRequestOutcome arrived;
    SteadyClock::time_point arrivedAt;

    // Main thread only.
    bool done = false;
    bool aborted = false;
    WebRequestOutcome result;
};

// The handle side: the request is aborted when the last handle goes.
struct WebRequestOwner {
    explicit WebRequestOwner(std::shared_ptr<WebRequestState> s) : state(std::move(s)) {}
    ~WebRequestOwner();
    WebRequestOwner(const WebRequestOwner&) = delete;
    WebRequestOwner& operator=(const WebRequestOwner&) = delete;
    std::shared_ptr<WebRequestState> state;
};

}  // namespace detail

using detail::SocketBytesConsumed;
using detail::WebRequestOutcome;
using detail::WebRequestState;

struct HttpService::Hub {
    std::mutex mutex;
    std::condition_variable workerEnded;
    std::size_t workers = 0;
    std::shared_ptr<MessageQueue> messages;  // the world's: results are posted there on arrival
};

namespace {

WebRequestOutcome failure(std::string_view error) {
    WebRequestOutcome out;
    out.error = std::string(error);
    return out;
}

// Makes a running request give up: flags it for its callbacks, and shuts its socket down from a
// helper thread, because the client holds its lock while it connects and the caller must not wait.
void interrupt(const std::shared_ptr<WebRequestState>& state) {
    if (state->cancel.exchange(true)) return;
    {
        std::lock_guard lock(state->clientMutex);
        if (state->client == nullptr) return;
    }
    ++g_runningWorkers;
    try {
        std::thread([s = state]() mutable {
            {
                std::lock_guard lock(s->clientMutex);
                if (s->client != nullptr) s->client->stop();
            }
            s.reset();
            --g_runningWorkers;
        }).detach();
    } catch (const std::exception&) {
        // No thread to spare: the worker still ends by its own time-outs.
        --g_runningWorkers;
    }
}

std::string transportErrorText(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection:
            return "Cannot connect to destination host";
        case httplib::Error::ConnectionTimeout:
            return std::string(kTimeoutText);
        case httplib::Error::Read:
            return "Failed to receive data";
        case httplib::Error::Write:
            return "Failed to send data";
        case httplib::Error::ExceedRedirectCount:
            return "Redirect limit exceeded";
        case httplib::Error::SSLConnection:
            return "SSL connection failed";
        case httplib::Error::SSLLoadingCerts:
            return "Unable to load the certificate store";
        case httplib::Error::SSLServerVerification:
            return "Unable to verify the server certificate";
        case httplib::Error::Compression:
            return "Failed to decompress the response";
        default:
            return "Request failed: " + httplib::to_string(error);
    }
}

// Inflates a gzip or zlib ("deflate") body whole: the stream must end, and nothing but further
// gzip members may follow it. False with the reason otherwise, or when it inflates past the limit.
bool inflateBody(const std::string& compressed, std::string& out, std::string& error) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {  // 15 + 32: a gzip or a zlib header, detected
        error = "Response body could not be inflated: no memory";
        return false;
    }
    std::string inflated;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    char buffer[64 * 1024];
    int result = Z_OK;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof buffer - stream.avail_out;
        if (inflated.size() + produced > WebRequest::kMaxBodyBytes) {
            inflateEnd(&stream);
            error =
                "Response body over " + std::to_string(WebRequest::kMaxBodyBytes) + " bytes once inflated";
            return false;
        }
        inflated.append(buffer, produced);
        if (result == Z_STREAM_END) {
            if (stream.avail_in == 0) break;
            // Another gzip member follows.
            if (inflateReset(&stream) != Z_OK) break;
            continue;
        }
        if (result == Z_OK) continue;
        // Z_BUF_ERROR with no input left: the stream stopped before its end.
        break;
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END || stream.avail_in != 0) {
        error = result == Z_BUF_ERROR ? "Response body is truncated: its compressed stream does not end"
                                      : "Response body does not inflate: it is not valid compressed data";
        return false;
    }
    out = std::move(inflated);
    return true;
}

// Watches the connection of a running request while its response headers arrive, and stops the
// request once more than kMaxHeaderBytes were read from it before they ended: the client library
// would otherwise keep growing a header line for as long as the server sends one.
class HeaderWatch {
  public:
    explicit HeaderWatch(httplib::Client& client) : client_(client) {
        client_.set_socket_options([this](socket_t socket) {
            {
                std::lock_guard lock(mutex_);
                socket_ = socket;  // a new connection (one per redirect): its headers are to come
                headersDone_ = false;
            }
            wake_.notify_all();
        });
        thread_ = std::thread([this] { Run(); });
    }
    ~HeaderWatch() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    HeaderWatch(const HeaderWatch&) = delete;
    HeaderWatch& operator=(const HeaderWatch&) = delete;

    void HeadersDone() {
        std::lock_guard lock(mutex_);
        headersDone_ = true;
    }
    bool Exceeded() const { return exceeded_.load(); }

  private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (!finished_) {
            if (headersDone_ || socket_ == INVALID_SOCKET) {
                wake_.wait(lock);  // until a connection opens or the request ends
                continue;
            }
            wake_.wait_for(lock, std::chrono::milliseconds(2));
            if (finished_ || headersDone_ || socket_ == INVALID_SOCKET) continue;
            if (SocketBytesConsumed(socket_) <= WebRequest::kMaxHeaderBytes) continue;
            exceeded_ = true;
            lock.unlock();
            client_.stop();
            return;
        }
    }

    httplib::Client& client_;
    std::mutex mutex_;
    std::condition_variable wake_;
    socket_t socket_ = INVALID_SOCKET;
    bool headersDone_ = false;
    bool finished_ = false;
    std::atomic<bool> exceeded_{false};
    std::thread thread_;
};

template <class Duration>
std::chrono::microseconds asMicroseconds(Duration d) {
    return std::max(std::chrono::duration_cast<std::chrono::microseconds>(d),
                    std::chrono::microseconds(1000));
}

// Makes the worker's client reachable by `interrupt` while it runs; refused once the request was
// cancelled.
class ClientRegistration {
  public:
    ClientRegistration(WebRequestState& state, httplib::Client& client) : state_(state) {
        std::lock_guard lock(state_.clientMutex);
        registered_ = !state_.cancel;
        if (registered_) state_.client = &client;
    }
    ~ClientRegistration() {
        std::lock_guard lock(state_.clientMutex);
        state_.client = nullptr;
    }
    ClientRegistration(const ClientRegistration&) = delete;
    ClientRegistration& operator=(const ClientRegistration&) = delete;
    bool Registered() const { return registered_; }

  private:
    WebRequestState& state_;
    bool registered_ = false;
};

// Runs the request on the worker thread.
WebRequestOutcome fetch(WebRequestState& state) {
    try {
        httplib::Client client(state.address.schemeHostPort);
        if (!client.is_valid()) return failure("Malformed URL");
        const auto timeout = asMicroseconds(std::chrono::duration<double>(state.timeoutSeconds));
        client.set_connection_timeout(timeout);
        client.set_read_timeout(timeout);
        client.set_write_timeout(timeout);
        client.set_follow_location(true);
        client.set_keep_alive(false);
        // Bodies are inflated below, where a stream that does not inflate whole is an error.
        client.set_decompress(false);
        const ClientRegistration registration(state, client);
        if (!registration.Registered()) return failure(kAbortText);
        HeaderWatch headerWatch(client);

        bool tooLarge = false;
        std::string body;
        const auto keepGoing = [&state] {
            return !state.cancel.load() && SteadyClock::now() < state.deadline;
        };
        const auto onResponse = [&](const httplib::Response& response) {
            headerWatch.HeadersDone();
            if (response.has_header("Content-Length")) {
                const auto length = response.get_header_value<std::uint64_t>("Content-Length");
                if (length > WebRequest::kMaxBodyBytes) {
                    tooLarge = true;
                    return false;
                }
                body.reserve(static_cast<std::size_t>(length));
            }
            return keepGoing();
        };
        const auto onBody = [&](const char* data, std::size_t size) {
            if (body.size() + size > WebRequest::kMaxBodyBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, size);
            return keepGoing();
        };
        const auto onProgress = [&](std::uint64_t, std::uint64_t) { return keepGoing(); };
        const httplib::Headers headers{{"User-Agent", "zorbel-engine"}, {"Accept-Encoding", "gzip, deflate"}};
        httplib::Result response = client.Get(state.address.target, headers, onResponse, onBody, onProgress);

        if (headerWatch.Exceeded()) {
            return failure("Response headers over " + std::to_string(WebRequest::kMaxHeaderBytes) + " bytes");
        }
        if (response) {
            WebRequestOutcome out;
            out.networkError = false;
            out.status = response->status;
            const std::string encoding = response->get_header_value("Content-Encoding");
            if (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate") {
                std::string error;
                if (!inflateBody(body, out.body, error)) return failure(error);
            } else if (encoding.empty() || encoding == "identity") {
                out.body = std::move(body);
            } else {
                return failure("Response body has the content encoding \"" + encoding.substr(0, 64) +
                               "\", which was not asked for");
            }
            if (out.status >= 400) out.error = "HTTP " + std::to_string(out.status);
            return out;
        }
        if (tooLarge)
            return failure("Response body over " + std::to_string(WebRequest::kMaxBodyBytes) + " bytes");
        if (SteadyClock::now() >= state.deadline) return failure(kTimeoutText);
        if (state.cancel) return failure(kAbortText);
        return failure(transportErrorText(response.error()));
    } catch (const std::exception& e) {
        return failure(std::string("Request failed: ") + e.what());
    } catch (...) {
        return failure("Request failed");
    }
}

}  // namespace

detail::WebRequestOwner::~WebRequestOwner() {
    if (state->done) return;
    state->aborted = true;
    interrupt(state);
}

// ---- WebRequest ------------------------------------------------------------------------------

WebRequest::WebRequest() = default;

WebRequest::WebRequest(std::shared_ptr<detail::WebRequestOwner> owner) : owner_(std::move(owner)) {}

WebRequest WebRequest::Get(std::string url, float timeoutSeconds) {
    auto state = std::make_shared<WebRequestState>();
    state->url = std::move(url);
    state->timeoutSeconds = timeoutSeconds > 0.0f ? timeoutSeconds : kDefaultTimeoutSeconds;
    state->deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                               std::chrono::duration<double>(state->timeoutSeconds));
    if (TryParseHttpUrl(state->url, kMaxUrlLength, state->address, state->invalidReason)) {
        state->sentUrl = state->address.Joined();
    } else if (state->invalidReason.empty()) {
        state->invalidReason = "Malformed URL";
    }
    WebRequest request(std::make_shared<detail::WebRequestOwner>(state));
    World* world = World::Current();
    if (world == nullptr || world->HasQuit()) {
        LogError("Web request to {} made without a running world; it fails", state->url);
        state->done = true;
        state->result = failure("No world to run the request");
        return request;
    }
    HttpService::Get(*world).Start(state);
    return request;
}

bool WebRequest::IsDone() const {
    return !owner_ || owner_->state->done;
}

bool WebRequest::IsNetworkError() const {
    if (!owner_) return true;
    return owner_->state->done && owner_->state->result.networkError;
}

bool WebRequest::IsHttpError() const {
    if (!owner_ || !owner_->state->done) return false;
    const WebRequestOutcome& r = owner_->state->result;
    return !r.networkError && r.status >= 400;
}

int WebRequest::StatusCode() const {
    return owner_ && owner_->state->done ? owner_->state->result.status : 0;
}

const std::string& WebRequest::Text() const {
    return owner_ && owner_->state->done ? owner_->state->result.body : emptyText();
}

const std::string& WebRequest::Error() const {
    return owner_ && owner_->state->done ? owner_->state->result.error : emptyText();
}

const std::string& WebRequest::Url() const {
    return owner_ ? owner_->state->url : emptyText();
}

const std::string& WebRequest::SentUrl() const {
    return owner_ ? owner_->state->sentUrl : emptyText();
}

float WebRequest::TimeoutSeconds() const {
    return owner_ ? owner_->state->timeoutSeconds : 0.0f;
}

void WebRequest::Abort() {
    if (!owner_ || owner_->state->done) return;
    owner_->state->aborted = true;
    interrupt(owner_->state);
}

// ---- HttpService -----------------------------------------------------------------------------

HttpService::HttpService(WorldContext& world) : hub_(std::make_shared<Hub>()) {
    hub_->messages = world.SharedMessages();
}

namespace {

// Runs in the message phase, in arrival order among every other completion of the world. A
// result that came after its deadline counts as a time-out.
void FinishArrived(WebRequestState& state) {
    if (state.done) return;
    if (state.aborted)
        state.result = failure(kAbortText);
    else if (state.arrivedAt > state.deadline)
        state.result = failure(kTimeoutText);
    else
        state.result = std::move(state.arrived);
    state.done = true;
}

}  // namespace

HttpService::~HttpService() {
    for (const auto& state : pending_) {
        if (state->done) continue;
        state->done = true;
        state->result = failure(std::string(kAbortText) + ": the world ended");
        interrupt(state);
    }
    // Interrupted workers end at once, except one still connecting; that one is left to its own
    // time-out (it shares only reference-counted state) rather than holding up the teardown.
    std::unique_lock lock(hub_->mutex);
    hub_->workerEnded.wait_for(lock, kTeardownWait, [this] { return hub_->workers == 0; });
}

HttpService& HttpService::Get(World& world) {
    return world.GetOrAddService<HttpService>();
}

std::size_t HttpService::RunningWorkers() {
    return g_runningWorkers.load();
}

void HttpService::Start(const std::shared_ptr<WebRequestState>& state) {
    pending_.push_back(state);
    const auto postNow = [&](std::string error) {
        state->arrived = failure(error);
        state->arrivedAt = SteadyClock::now();
        hub_->messages->Post([state] { FinishArrived(*state); });
    };
    if (!state->invalidReason.empty()) {
        postNow(state->invalidReason);
        return;
    }
    {
        std::lock_guard lock(hub_->mutex);
        ++hub_->workers;
    }
    ++g_runningWorkers;
    try {
        std::thread([s = state, hub = hub_]() mutable {
            s->arrived = fetch(*s);
            s->arrivedAt = SteadyClock::now();
            hub->messages->Post([s] { FinishArrived(*s); });
            {
                std::lock_guard lock(hub->mutex);
                --hub->workers;
            }
            hub->workerEnded.notify_all();
            s.reset();
            hub.reset();
            --g_runningWorkers;
        }).detach();
    } catch (const std::exception& e) {
        --g_runningWorkers;
        {
            std::lock_guard lock(hub_->mutex);
            --hub_->workers;
        }
        postNow(std::string("Cannot start the request: ") + e.what());
    }
}

void HttpService::OnPhase(Phase phase) {
    // The sweep is queued behind the results that arrived before this frame's message phase.
    if (phase == Phase::Messages && !pending_.empty()) hub_->messages->Post([this] { Sweep(); });
}

void HttpService::Sweep() {
    // The aborted and the overdue requests that have not arrived, in start order.
    const auto now = SteadyClock::now();
    for (const auto& state : pending_) {
        if (state->done) continue;
        if (state->aborted) {
            state->result = failure(kAbortText);
            state->done = true;
        } else if (now >= state->deadline) {
            state->result = failure(kTimeoutText);
            state->done = true;
            interrupt(state);
        }
    }
    std::erase_if(pending_, [](const auto& state) { return state->done; });
}

}  // namespace engine
