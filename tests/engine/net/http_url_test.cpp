/*
 * Runs TryParseHttpUrl over tables of addresses and checks both outcomes: an accepted address is
 * split into a lower-case scheme, host and port plus a request target, and a refused one returns
 * false with a message in error. A last test fixes the length limit, the second argument, as one
 * that leaves the fragment out of the count.
 */
#include "engine/net/http_url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(HttpUrl, SplitsAddressesIntoOriginAndTarget) {
    struct Case {
        std::string url;
        std::string schemeHostPort;
        std::string target;
    };
    const std::vector<Case> cases = {
        {"http://example.com", "http://example.com", "/"},
        {"https://example.com/", "https://example.com", "/"},
        {"HTTPS://Example.COM:8443/papi/v2/config/dfputility", "https://example.com:8443",
         "/papi/v2/config/dfputility"},
        {"http://example.com?x=1", "http://example.com", "/?x=1"},
        {"http://example.com/a/b?x=1&y=%20#frag", "http://example.com", "/a/b?x=1&y=%20"},
        {"http://example.com/legal/priv_tou.html#textBox_priv_a", "http://example.com",
         "/legal/priv_tou.html"},
        {"http://example.com#only-fragment", "http://example.com", "/"},
        {"http://127.0.0.1:8080/Daily.xml", "http://127.0.0.1:8080", "/Daily.xml"},
        {"http://[::1]:8080/x", "http://[::1]:8080", "/x"},
        {"http://cdn.example.com/0/Android/leveltwo", "http://cdn.example.com", "/0/Android/leveltwo"},
        // Path case is kept; only the scheme and host are case-insensitive.
        {"http://EXAMPLE.com/Weekly.XML", "http://example.com", "/Weekly.XML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpAddress address;
        std::string error;
        ASSERT_TRUE(TryParseHttpUrl(c.url, 8192, address, error)) << error;
        EXPECT_EQ(address.schemeHostPort, c.schemeHostPort);
        EXPECT_EQ(address.target, c.target);
        EXPECT_EQ(address.Joined(), c.schemeHostPort + c.target);
    }
}

TEST(HttpUrl, RefusesWhatItCannotSendSafely) {
    // A line break kept in the target could start a header line of its own in the request. The
    // address with a zero byte needs its explicit length of 21 (19 characters, the zero and the
    // x), since a plain literal would end at the zero and look valid.
    const std::vector<std::string> urls = {
        "",
        "example.com/x",
        "ftp://example.com/x",
        "javascript://alert(1)",
        "http://",
        "http:///x",
        "http://user@example.com/",
        "http://example.com:0/",
        "http://example.com:65536/",
        "http://example.com:80a/",
        "http://exa mple.com/",
        "http://example.com/a\r\nHost: evil",
        std::string("http://example.com/\0x", 21),
        "http://[::1/",
        "http://[]/",
        "http://[::1]x/",
        "http://exa$mple.com/",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        HttpAddress address;
        std::string error;
        EXPECT_FALSE(TryParseHttpUrl(url, 8192, address, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(HttpUrl, RefusesAddressesOverTheLengthLimitNotCountingTheFragment) {
    const std::string base = "http://example.com/";
    HttpAddress address;
    std::string error;
    // The base has 19 characters, so ten more reach the limit of 29 exactly and pass despite 101
    // characters of fragment; eleven make 30 and are refused.
    EXPECT_TRUE(
        TryParseHttpUrl(base + std::string(10, 'a') + "#" + std::string(100, 'f'), 29, address, error));
    EXPECT_FALSE(TryParseHttpUrl(base + std::string(11, 'a'), 29, address, error));
    EXPECT_NE(error.find("longer than 29"), std::string::npos);
}

}  // namespace
}  // namespace engine
