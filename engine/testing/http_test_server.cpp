/*
 * Runs an HTTP server on its own thread and answers GET requests from a table of replies that the
 * test fills in. The constructor binds a port, starts the thread and waits for the accept loop.
 * Requests then reach Impl::Answer on the server's threads, which logs the target, looks up the
 * path and waits if the reply asks for it. The reply table, the request log and the stopping flag
 * are shared with the test's thread, so one mutex guards them. Stop raises the flag, wakes the
 * waiting handlers and joins the thread.
 */
#include "engine/testing/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/net/httplib_config.h"

namespace engine::testing {

namespace {

constexpr const char* kLoopback = "127.0.0.1";

// A loopback socket that is bound but never listens: connections to its port are refused, and
// holding it keeps another program from taking the port.
int bindRefusingSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the system pick a free port; getsockname reads back which one it chose.
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

struct HttpTestServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = -1;
    // -1 means there is no socket to close.
    int refusingSocket = -1;
    int refusingPort = 0;

    mutable std::mutex mutex;
    std::condition_variable released;  // signalled when the server stops
    bool stopping = false;
    std::map<std::string, Reply, std::less<>> replies;
    std::vector<std::string> requests;

    void Answer(const httplib::Request& request, httplib::Response& response) {
        Reply reply;
        bool found = false;
        {
            std::unique_lock lock(mutex);
            // Logged before the lookup, so requests that end in a 404 or are still hanging count
            // too.
            requests.push_back(request.target.empty() ? request.path : request.target);
            if (const auto it = replies.find(request.path); it != replies.end()) {
                // Copied, so that the response can be built without the lock and a Serve during
                // the wait does not alter this answer.
                reply = it->second;
                found = true;
            }
            // A hang wins over a delay. Both waits give up the mutex while they block, so other
            // requests and calls to Serve go on, and a request that arrives after Stop does not
            // wait.
            if (found && reply.hang) {
                released.wait(lock, [this] { return stopping; });
            } else if (found && reply.delaySeconds > 0.0) {
                released.wait_for(lock, std::chrono::duration<double>(reply.delaySeconds),
                                  [this] { return stopping; });
            }
        }
        if (!found) {
            response.status = 404;
            response.set_content("Not Found", "text/plain");
            return;
        }
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) response.set_header(name, value);
        response.set_content(reply.body, reply.contentType);
    }
};

HttpTestServer::HttpTestServer() : impl_(std::make_unique<Impl>()) {
    Impl& impl = *impl_;
    impl.refusingSocket = bindRefusingSocket(impl.refusingPort);
    // One route takes every GET path, which leaves the choice to the reply table and lets a test
    // change replies while the server runs. The captured reference stays valid because the
    // destructor joins the thread before Impl is freed.
    impl.server.Get(".*", [&impl](const httplib::Request& request, httplib::Response& response) {
        impl.Answer(request, response);
    });
    // Binding here, before the thread starts, means Port and Url are settled when the constructor
    // returns.
    impl.port = impl.server.bind_to_any_port(kLoopback);
    if (impl.port <= 0) {
        LogError("HttpTestServer could not bind a loopback port");
        return;
    }
    impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
    // stop() is ignored before the accept loop runs, so wait for it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The time limit keeps a server that does not come up from blocking the test for good.
    while (!impl.server.is_running() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpTestServer::~HttpTestServer() {
    // Must come first: the server thread uses Impl until it is joined.
    Stop();
    if (impl_->refusingSocket >= 0) ::close(impl_->refusingSocket);
}

bool HttpTestServer::IsRunning() const {
    return impl_->server.is_running();
}

int HttpTestServer::Port() const {
    return impl_->port;
}

std::string HttpTestServer::Url(std::string_view path) const {
    return "http://" + std::string(kLoopback) + ":" + std::to_string(impl_->port) + std::string(path);
}

std::string HttpTestServer::RefusedUrl(std::string_view path) const {
    return "http://" + std::string(kLoopback) + ":" + std::to_string(impl_->refusingPort) + std::string(path);
}

void HttpTestServer::Serve(std::string path, int status, std::string body) {
    ServeAfterDelay(std::move(path), 0.0, status, std::move(body));
}

void HttpTestServer::ServeAfterDelay(std::string path, double delaySeconds, int status, std::string body) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.delaySeconds = delaySeconds;
    Serve(std::move(path), std::move(reply));
}

void HttpTestServer::Serve(std::string path, Reply reply) {
    std::lock_guard lock(impl_->mutex);
    // A second reply for the same path replaces the first. The key is compared with the request's
    // path without its query, so it should hold no "?".
    impl_->replies.insert_or_assign(std::move(path), std::move(reply));
}

void HttpTestServer::Hang(std::string path) {
    Reply reply;
    reply.hang = true;
    Serve(std::move(path), std::move(reply));
}

std::vector<std::string> HttpTestServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

std::size_t HttpTestServer::RequestCount(std::string_view path) const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<std::size_t>(
        std::count_if(impl_->requests.begin(), impl_->requests.end(), [&](const std::string& target) {
            // Cuts the query off: "/a?x=1" counts for "/a". Without a "?", find gives npos and
            // substr keeps the whole target.
            return std::string_view(target).substr(0, target.find('?')) == path;
        }));
}

void HttpTestServer::Stop() {
    {
        std::lock_guard lock(impl_->mutex);
        // Set under the mutex, so that a handler about to wait either sees the flag or is already
        // waiting when the notify comes.
        impl_->stopping = true;
    }
    // Handlers must be released before the join, which would otherwise wait for a hanging request.
    impl_->released.notify_all();
    impl_->server.stop();
    // A second call, such as the destructor's after an explicit Stop, finds nothing to join.
    if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace engine::testing
