/*
 * Tests the address rule on PublisherSettings and the joining of a host with a path. A URL is
 * produced only if the host passes that rule; otherwise the caller gets false and an error is
 * logged.
 */
#include "publisher/publisher_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/test_world.h"

namespace {

TEST(PublisherSettingsTest, OnlyHttpsOrLoopbackHttpAddressesAreAllowed) {
    struct Case {
        const char* address;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"https://www.example.com/", true},
        {"http://127.0.0.1:8080/", true},
        {"http://localhost/", true},
        {"http://[::1]:99/", true},
        {"http://127.0.0.1", true},
        {"http://www.example.com/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://localhost.example.com/", false},
        {"ftp://www.example.com/", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"http://127.0.0.1:80@example.com/", false},
        {"http://localhost:/", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PublisherSettings::IsAllowedAddress(c.address), c.allowed) << c.address;
}

TEST(PublisherSettingsTest, UrlsAreMadeOnTheHostOnlyWhenItIsAllowed) {
    // The settings object stands alone, but the refusal is logged to this world, where the last
    // check reads it.
    engine::testing::TestWorld world;
    PublisherSettings settings;
    settings.webHost = "https://host.example/";
    std::string url = "unchanged";
    EXPECT_TRUE(settings.TryMakeUrl("papi/v2/config/dfputility", url));
    // The path is appended directly to the host, so the host brings the slash and the path starts
    // without one.
    EXPECT_EQ(url, "https://host.example/papi/v2/config/dfputility");
    settings.webHost = "http://host.example/";
    url = "unchanged";
    EXPECT_FALSE(settings.TryMakeUrl("freewheel/config.json", url));
    // On refusal the output string is left as it was, so callers must go by the return value.
    EXPECT_EQ(url, "unchanged");
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "not an https address"));
}

}  // namespace
