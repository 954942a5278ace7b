/*
 * Drives web requests end to end against servers on the local machine. A worker thread talks to
 * the server, and its result reaches the request handle only when the world steps a frame, so
 * tests start a request, step until it is done and then read it. An answer with an error status
 * keeps its status and body, while a network error reads as status 0 with an empty text. The
 * helpers poll in real time with a limit, so a request that never ends fails its test instead of
 * blocking the run.
 */
#include "engine/net/http.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/testing/http_test_server.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
using testing::HttpTestServer;
using testing::TestWorld;

// The steady clock never jumps, so a change of the system time cannot stretch or cut short a wait.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Steps frames until the request is done or `limit` real seconds passed; true when done.
bool stepUntilDone(TestWorld& world, const WebRequest& request, double limit = 5.0) {
    const auto start = Clock::now();
    while (!request.IsDone() && secondsSince(start) < limit) {
        world.Step();
        // The pause gives the worker time to run; it is skipped once the request is done, so
        // finished requests cost no extra delay.
        if (!request.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return request.IsDone();
}

// Waits (without stepping) until every worker thread has ended; true when they have.
bool waitForWorkers(double limit) {
    const auto start = Clock::now();
    while (HttpService::RunningWorkers() > 0 && secondsSince(start) < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The count is read afresh, so workers that ended just as the limit passed still count as
    // ended.
    return HttpService::RunningWorkers() == 0;
}

// TearDown runs when the handles local to the test body are gone but the server and the world
// still exist. Workers must therefore end by themselves within 2 seconds, without the world's
// destruction to stop them, and none may leak into the next test.
class HttpTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server.IsRunning()); }
    void TearDown() override { EXPECT_TRUE(waitForWorkers(2.0)); }

    HttpTestServer server;
    TestWorld world;
};

TEST_F(HttpTest, AnswersCarryStatusBodyAndErrorFlags) {
    struct Case {
        int status;
        std::string body;
        bool httpError;
        std::string error;
    };
    // An error status such as 404 is still a complete answer: it sets the HTTP error flag only,
    // and the body stays readable.
    const std::vector<Case> cases = {
        {200, R"({"legal":{"privacyUpdate":1}})", false, ""},
        {201, "created", false, ""},
        {404, "<h1>Not here</h1>", true, "HTTP 404"},
        {500, "oops", true, "HTTP 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const std::string path = "/status/" + std::to_string(c.status);
        server.Serve(path, c.status, c.body);
        WebRequest request = WebRequest::Get(server.Url(path));
        ASSERT_TRUE(stepUntilDone(world, request));
        EXPECT_FALSE(request.IsNetworkError());
        EXPECT_EQ(request.IsHttpError(), c.httpError);
        EXPECT_EQ(request.StatusCode(), c.status);
        EXPECT_EQ(request.Text(), c.body);
        EXPECT_EQ(request.Error(), c.error);
    }
}

TEST_F(HttpTest, ARefusedConnectionIsANetworkError) {
    WebRequest request = WebRequest::Get(server.RefusedUrl("/config.json"), 5);
    ASSERT_TRUE(stepUntilDone(world, request));
    EXPECT_TRUE(request.IsNetworkError());
    EXPECT_FALSE(request.IsHttpError());
    // Status 0 means that no answer was received.
    EXPECT_EQ(request.StatusCode(), 0);
    EXPECT_EQ(request.Text(), "");
    EXPECT_EQ(request.Error(), "Cannot connect to destination host");
}

TEST_F(HttpTest, AServerThatNeverAnswersTimesOut) {
    server.Hang("/dfputility");
    const auto start = Clock::now();
    WebRequest request = WebRequest::Get(server.Url("/dfputility"), 0.3f);
    ASSERT_TRUE(stepUntilDone(world, request, 5.0));
    const double took = secondsSince(start);
    EXPECT_TRUE(request.IsNetworkError());
    EXPECT_EQ(request.Error(), "Request timeout");
    EXPECT_EQ(request.StatusCode(), 0);
    // The lower bound shows that the request did not give up early. The upper one leaves slack for
    // a busy machine yet stays far below the default time-out of 30 s.
    EXPECT_GE(took, 0.3);
    EXPECT_LT(took, 1.5);
}

TEST_F(HttpTest, ASlowAnswerCountsOnlyWithinTheTimeout) {
    server.ServeAfterDelay("/slow", 0.2, 200, "late");
    // Both requests ask for the same answer, which comes after 0.2 s: within 3 s for the first,
    // too late for the 0.05 s of the second. They run side by side, so neither uses up the other's
    // time.
    WebRequest inTime = WebRequest::Get(server.Url("/slow"), 3.0f);
    WebRequest tooLate = WebRequest::Get(server.Url("/slow"), 0.05f);
    ASSERT_TRUE(stepUntilDone(world, inTime));
    ASSERT_TRUE(stepUntilDone(world, tooLate));
    EXPECT_FALSE(inTime.IsNetworkError());
    EXPECT_EQ(inTime.Text(), "late");
    EXPECT_TRUE(tooLate.IsNetworkError());
    EXPECT_EQ(tooLate.Error(), "Request timeout");
    EXPECT_EQ(tooLate.Text(), "");
}

TEST_F(HttpTest, TheTimeoutDefaultsToThirtySeconds) {
    server.Serve("/a", 200, "a");
    EXPECT_EQ(WebRequest::Get(server.Url("/a")).TimeoutSeconds(), 30.0f);
    // Zero and negative values count as not given and fall back to the default; they mean neither
    // "at once" nor "for ever".
    EXPECT_EQ(WebRequest::Get(server.Url("/a"), 0).TimeoutSeconds(), 30.0f);
    EXPECT_EQ(WebRequest::Get(server.Url("/a"), -4).TimeoutSeconds(), 30.0f);
    EXPECT_EQ(WebRequest::Get(server.Url("/a"), 60).TimeoutSeconds(), 60.0f);
}

TEST_F(HttpTest, TheFragmentIsNotSent) {
    server.Serve("/legal/priv_tou.html", 200, "<html>");
    WebRequest privacy = WebRequest::Get(server.Url("/legal/priv_tou.html#textBox_priv_a"));
    // The query is part of what is sent, so only the text from the # on may be cut off.
    WebRequest terms = WebRequest::Get(server.Url("/legal/priv_tou.html?v=2#textBox_tou_a"));
    ASSERT_TRUE(stepUntilDone(world, privacy));
    ASSERT_TRUE(stepUntilDone(world, terms));
    EXPECT_EQ(privacy.Text(), "<html>");
    EXPECT_EQ(terms.Text(), "<html>");
    EXPECT_EQ(privacy.SentUrl(), server.Url("/legal/priv_tou.html"));
    // Url keeps the address as the caller gave it, fragment included, while SentUrl shows what
    // went out.
    EXPECT_EQ(privacy.Url(), server.Url("/legal/priv_tou.html#textBox_priv_a"));
    std::vector<std::string> received = server.Requests();
    // The two requests run on separate workers and may arrive in either order, so the list is
    // sorted before comparing.
    std::sort(received.begin(), received.end());
    EXPECT_EQ(received, (std::vector<std::string>{"/legal/priv_tou.html", "/legal/priv_tou.html?v=2"}));
}

TEST_F(HttpTest, TheResultAppearsOnlyWhenAFrameDeliversIt) {
    server.Serve("/config.json", 200, "{}");
    WebRequest request = WebRequest::Get(server.Url("/config.json"));
    // Give the worker ample time to finish; without a frame nothing changes.
    const auto start = Clock::now();
    while (server.RequestCount("/config.json") == 0 && secondsSince(start) < 5.0)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The count only shows that the server has the request; the pause covers the answer's way back
    // to the worker.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(request.StatusCode(), 0);
    EXPECT_EQ(request.Text(), "");
    EXPECT_EQ(HttpService::Get(world).PendingCount(), 1u);
    // The answer is already waiting, so a single frame must be enough to deliver it.
    world.Step();
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Text(), "{}");
    EXPECT_EQ(HttpService::Get(world).PendingCount(), 0u);
}

TEST_F(HttpTest, RefusedAddressesFailInTheNextFrameWithAReason) {
    struct Case {
        std::string url;
        std::string error;
    };
    // Each address is turned down by its form alone, before any connection is tried. Port 99999,
    // for instance, is above 65535, the highest a port can be.
    const std::vector<Case> cases = {
        {"ftp://example.com/Daily.xml", "Unsupported protocol 'ftp'"},
        {"file:///etc/passwd", "Unsupported protocol 'file'"},
        {"example.com/Daily.xml", "Malformed URL: no scheme"},
        {"http:///Daily.xml", "Malformed URL: empty host"},
        {"http://user:pw@example.com/", "Malformed URL: user information is not supported"},
        {"http://example.com:99999/", "Malformed URL: invalid port"},
        {"", "Malformed URL: no scheme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        WebRequest request = WebRequest::Get(c.url);
        // Even a failure known from the start waits for a frame, so callers see the same sequence
        // as with a real answer and never a request that is done as soon as it is made.
        EXPECT_FALSE(request.IsDone());
        world.Step();
        ASSERT_TRUE(request.IsDone());
        EXPECT_TRUE(request.IsNetworkError());
        EXPECT_EQ(request.Error(), c.error);
        // Nothing went out, so there is no sent address to report.
        EXPECT_EQ(request.SentUrl(), "");
    }
    EXPECT_EQ(HttpService::RunningWorkers(), 0u);
}

TEST_F(HttpTest, RedirectsAreFollowed) {
    HttpTestServer::Reply redirect;
    redirect.status = 302;
    // The location is a bare path, so the client has to resolve it against the server it came
    // from.
    redirect.headers = {{"Location", "/new"}};
    server.Serve("/old", redirect);
    server.Serve("/new", 200, "moved here");
    WebRequest request = WebRequest::Get(server.Url("/old"));
    ASSERT_TRUE(stepUntilDone(world, request));
    EXPECT_EQ(request.StatusCode(), 200);
    EXPECT_EQ(request.Text(), "moved here");
}

TEST_F(HttpTest, ABodyOverTheLimitIsANetworkError) {
    // One byte over the limit is the smallest body that must be refused. The longer wait below
    // allows for its transfer.
    server.Serve("/huge", 200, std::string(WebRequest::kMaxBodyBytes + 1, 'x'));
    WebRequest request = WebRequest::Get(server.Url("/huge"));
    ASSERT_TRUE(stepUntilDone(world, request, 20.0));
    EXPECT_TRUE(request.IsNetworkError());
    // The part read before the limit is thrown away, so callers never take a cut-off body for a
    // whole one.
    EXPECT_EQ(request.Text(), "");
    EXPECT_NE(request.Error().find("over"), std::string::npos) << request.Error();
}

// `text` compressed as gzip (windowBits 15 + 16) or as a zlib stream (15).
std::string compress(const std::string& text, int windowBits) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the worst-case size, so the single deflate call below can finish the
    // whole stream; the 32 bytes on top are slack.
    std::string out(deflateBound(&stream, static_cast<uLong>(text.size())) + 32, '\0');
    // The zlib field is a pointer to non-const data, but deflate only reads its input, so casting
    // the const away changes nothing.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // The buffer was sized for the worst case; without this cut its unused zero bytes would follow
    // the stream as junk.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

TEST_F(HttpTest, CompressedBodiesInflateWholeOrFailAsNetworkErrors) {
    // The long run shrinks well, and the distinct tail shows whether the output was read right to
    // its end.
    const std::string text = std::string(5000, 'z') + R"({"missions":[1,2,3]})";
    const std::string gzip = compress(text, 15 + 16);
    struct Case {
        const char* name;
        std::string encoding;
        std::string body;
        std::string expected;  // the body read, or a part of the error
        bool fails;
    };
    // A gzip stream may consist of several members, whose outputs are joined, so a second one is
    // valid where plain junk is not. The trailer of a member is 8 bytes, a checksum and a length.
    // Cutting 4 of them leaves all of the compressed data in place, yet the body must still count
    // as truncated.
    const std::vector<Case> cases = {
        {"gzip", "gzip", gzip, text, false},
        {"two gzip members", "gzip", gzip + compress("!", 15 + 16), text + "!", false},
        {"deflate", "deflate", compress(text, 15), text, false},
        {"not compressed at all", "gzip", "this is plain text", "does not inflate", true},
        {"truncated", "gzip", gzip.substr(0, gzip.size() / 2), "truncated", true},
        {"cut just before its trailer", "gzip", gzip.substr(0, gzip.size() - 4), "truncated", true},
        {"junk after the stream", "gzip", gzip + "junk", "does not inflate", true},
        {"an encoding not asked for", "br", "\x0b\x02\x80hi\x03", "not asked for", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpTestServer::Reply reply;
        reply.body = c.body;
        reply.contentType = "application/octet-stream";
        reply.headers = {{"Content-Encoding", c.encoding}};
        const std::string path = "/feed/" + std::string(c.name);
        server.Serve(path, reply);
        WebRequest request = WebRequest::Get(server.Url(path));
        ASSERT_TRUE(stepUntilDone(world, request));
        EXPECT_EQ(request.IsNetworkError(), c.fails);
        if (c.fails) {
            // A body that cannot be inflated voids the whole answer, even though the server sent a
            // good status.
            EXPECT_EQ(request.StatusCode(), 0);
            EXPECT_EQ(request.Text(), "");
            EXPECT_NE(request.Error().find(c.expected), std::string::npos) << request.Error();
        } else {
            EXPECT_EQ(request.StatusCode(), 200);
            EXPECT_EQ(request.Text(), c.expected);
            EXPECT_EQ(request.Error(), "");
        }
    }
}

TEST_F(HttpTest, ABodyThatInflatesPastTheLimitIsANetworkError) {
    HttpTestServer::Reply reply;
    // The same letter repeated compresses to a small fraction of the limit, so the transfer itself
    // passes. Only a count of the inflated bytes can catch it, and the wording checked below tells
    // this error from that of a body too large in transfer.
    reply.body = compress(std::string(WebRequest::kMaxBodyBytes + 1, 'x'), 15 + 16);
    reply.contentType = "application/octet-stream";
    reply.headers = {{"Content-Encoding", "gzip"}};
    server.Serve("/bomb", reply);
    WebRequest request = WebRequest::Get(server.Url("/bomb"));
    ASSERT_TRUE(stepUntilDone(world, request, 20.0));
    EXPECT_TRUE(request.IsNetworkError());
    EXPECT_EQ(request.Text(), "");
    EXPECT_NE(request.Error().find("once inflated"), std::string::npos) << request.Error();
}

// A server on a loopback port that answers every connection with a status line and then sends
// `chunk` again and again, until the client goes or the server stops.
class EndlessHeaderServer {
  public:
    // Binds to port 0, for which the system picks a free port, and reads the chosen number back.
    // If any step fails, port_ stays 0 and no thread starts, which IsRunning then reports.
    explicit EndlessHeaderServer(std::string chunk) : chunk_(std::move(chunk)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        // The thread starts last, when the listener and the chunk it uses are already set.
        thread_ = std::thread([this] { Run(); });
    }
    // The order matters. The flag goes first so that Run leaves its loops, then the shutdown wakes
    // a thread blocked in accept, and the join waits for it. The listener is closed only after
    // that, as its number could otherwise be reused while Run still holds it. The thread is not
    // joinable when the constructor gave up early.
    ~EndlessHeaderServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/feed"; }
    bool IsRunning() const { return port_ != 0; }
    // Counts what the system took for sending, which can be more than the client has read.
    std::size_t BytesSent() const { return sent_.load(); }

  private:
    // Serves one connection at a time and goes back to accept when the client leaves. A failing
    // accept, as after the shutdown in the destructor, ends the thread.
    void Run() {
        while (!stop_) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) return;
            // Sends give up now and then, so that a stop is noticed even when the client stopped
            // reading without closing.
            const timeval wait{0, 50 * 1000};
            ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
            // Only the status line is complete. No blank line follows in the chunks used here, so
            // for the client the headers never end.
            const std::string head = "HTTP/1.1 200 OK\r\n";
            ::send(connection, head.data(), head.size(), MSG_NOSIGNAL);
            while (!stop_) {
                // MSG_NOSIGNAL turns a send to a closed connection into an error; otherwise the
                // signal would end the whole test process.
                const ssize_t n = ::send(connection, chunk_.data(), chunk_.size(), MSG_NOSIGNAL);
                // The send timed out after 50 ms with the client still connected, so the loop
                // looks at stop_ and tries again.
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
                if (n <= 0) break;
                // A send may take only a part of the chunk, so the returned count is added and not
                // the chunk's size.
                sent_ += static_cast<std::size_t>(n);
            }
            ::close(connection);
        }
    }

    std::string chunk_;
    int listener_ = -1;
    int port_ = 0;
    // Set by the destructor on the test's thread and read by Run on its own, hence atomic.
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> sent_{0};
    std::thread thread_;
};

TEST_F(HttpTest, EndlessResponseHeadersFailTheRequestOnceOverTheLimit) {
    // The two cases reach the limit by different ways: the first chunk holds no line end, so one
    // line grows for ever, while the second sends short, complete lines without number. A limit on
    // line length alone would miss the second.
    const struct {
        const char* name;
        std::string chunk;
    } cases[] = {
        {"one header line that never ends", "X-Long: " + std::string(16 * 1024, 'a')},
        {"header lines without end", "X-Many: value\r\nX-More: value\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a server of its own, which starts with a byte count of zero and is stopped
        // at the end of the turn.
        EndlessHeaderServer endless(c.chunk);
        ASSERT_TRUE(endless.IsRunning());
        WebRequest request = WebRequest::Get(endless.Url(), 20.0f);
        ASSERT_TRUE(stepUntilDone(world, request, 20.0));
        EXPECT_TRUE(request.IsNetworkError());
        // The status line did say 200, but an answer whose headers never ended does not count as
        // received.
        EXPECT_EQ(request.StatusCode(), 0);
        EXPECT_NE(request.Error().find("Response headers over"), std::string::npos) << request.Error();
        // The client stopped reading soon after the limit, not at the time-out.
        EXPECT_LT(endless.BytesSent(), 64u * 1024u * 1024u);
    }
}

TEST_F(HttpTest, AnAbortedRequestCompletesAtTheNextFrame) {
    server.Hang("/never");
    WebRequest request = WebRequest::Get(server.Url("/never"));
    const auto start = Clock::now();
    // Waiting until the server has the request makes sure that the abort hits an exchange under
    // way.
    while (server.RequestCount("/never") == 0 && secondsSince(start) < 5.0)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    request.Abort();
    // Aborting does not complete the request on the spot; like an answer, its outcome is delivered
    // by a frame.
    EXPECT_FALSE(request.IsDone());
    world.Step();
    ASSERT_TRUE(request.IsDone());
    EXPECT_TRUE(request.IsNetworkError());
    EXPECT_EQ(request.Error(), "Request aborted");
    // The worker gives up its connection at once, long before the 30 s time-out.
    EXPECT_TRUE(waitForWorkers(1.0));
}

TEST_F(HttpTest, DroppingTheLastHandleEndsTheWorker) {
    server.Hang("/never");
    {
        // Both handles go at the closing brace, while the server is still holding the request
        // back.
        WebRequest request = WebRequest::Get(server.Url("/never"));
        WebRequest copy = request;  // copies share the request
        const auto start = Clock::now();
        while (server.RequestCount("/never") == 0 && secondsSince(start) < 5.0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // No frame has been stepped since, so losing the last handle must be enough to stop the
    // worker. The step that follows then leaves nothing pending in the service.
    EXPECT_TRUE(waitForWorkers(1.0));
    world.Step();
    EXPECT_EQ(HttpService::Get(world).PendingCount(), 0u);
}

// Records what a routine sees after awaiting a request. The start values differ from real
// outcomes: an empty resumedAt means not resumed yet, and status -1 differs from the 0 of a failed
// request.
class Fetcher : public Component {
  public:
    std::string url;
    std::optional<std::int64_t> resumedAt;
    int status = -1;
    std::string body;

    Routine Fetch() {
        WebRequest request = WebRequest::Get(url);
        co_await request;
        // The results are copied to the component because the request is local to the routine and
        // goes when it ends.
        resumedAt = Time::frameCount();
        status = request.StatusCode();
        body = request.Text();
    }
};

TEST_F(HttpTest, ARoutineAwaitsTheRequest) {
    server.Serve("/Daily.xml", 200, "<missions/>");
    Fetcher& fetcher = world.CreateObject("feed").AddComponent<Fetcher>();
    fetcher.url = server.Url("/Daily.xml");
    fetcher.StartRoutine(fetcher.Fetch());
    const auto start = Clock::now();
    // The loop watches resumedAt, as the test holds no handle to the request inside the routine.
    while (!fetcher.resumedAt && secondsSince(start) < 5.0) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(fetcher.resumedAt.has_value());
    EXPECT_EQ(fetcher.status, 200);
    EXPECT_EQ(fetcher.body, "<missions/>");
}

TEST_F(HttpTest, AnAwaitedRequestThatFailsAtOnceResumesInTheNextFrame) {
    Fetcher& fetcher = world.CreateObject("feed").AddComponent<Fetcher>();
    fetcher.url = "gopher://example.com/";
    world.Step();  // frame 1
    fetcher.StartRoutine(fetcher.Fetch());
    // Starting the routine runs it up to the await, which must suspend even though the address is
    // refused without any network access.
    EXPECT_FALSE(fetcher.resumedAt.has_value());
    world.Step();
    ASSERT_TRUE(fetcher.resumedAt.has_value());
    // The routine was started after frame 1, so it resumes in frame 2, the very next one.
    EXPECT_EQ(*fetcher.resumedAt, 2);
    EXPECT_EQ(fetcher.status, 0);
}

// Uses no fixture, because the world has to be destroyed in the middle of the test while the
// server lives on.
TEST(HttpTeardown, AWorldWithAHangingRequestGoesWithoutWaitingForTheTimeout) {
    HttpTestServer server;
    ASSERT_TRUE(server.IsRunning());
    server.Hang("/never");
    std::optional<WebRequest> request;
    auto world = std::make_unique<TestWorld>();
    request = WebRequest::Get(server.Url("/never"), 30.0f);
    const auto waitStart = Clock::now();
    // Without this wait the world might go before the worker is stuck on the silent server, and
    // the test would show nothing.
    while (server.RequestCount("/never") == 0 && secondsSince(waitStart) < 5.0)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));

    const auto start = Clock::now();
    world.reset();
    // Far less than the 30 s time-out, so the teardown must cut the exchange short instead of
    // sitting it out.
    EXPECT_LT(secondsSince(start), 1.5);
    EXPECT_TRUE(waitForWorkers(1.0));
    // A handle that outlives its world reads as aborted.
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->IsNetworkError());
}

TEST(HttpWithoutWorld, ARequestWithoutAWorldFailsAtOnce) {
    // A world left over from an earlier test would take the request and hide the case tested here.
    ASSERT_EQ(World::Current(), nullptr);
    LogCapture logs;
    WebRequest request = WebRequest::Get("http://127.0.0.1:9/");
    // There is no frame to deliver a result, so the request has to be done from the start, or a
    // caller would wait for ever.
    EXPECT_TRUE(request.IsDone());
    EXPECT_TRUE(request.IsNetworkError());
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "without a running world"));
}

TEST(WebRequestHandle, AnEmptyRequestIsADoneNetworkError) {
    // A default-made handle stands for no request. It reads as done and failed, so code that waits
    // on it ends and code that reads it finds empty values.
    const WebRequest request;
    EXPECT_TRUE(request.IsDone());
    EXPECT_TRUE(request.IsNetworkError());
    EXPECT_FALSE(request.IsHttpError());
    EXPECT_EQ(request.StatusCode(), 0);
    EXPECT_EQ(request.Text(), "");
}

}  // namespace
}  // namespace engine
