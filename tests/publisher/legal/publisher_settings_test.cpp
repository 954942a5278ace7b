/*
 * Covers the rule for which web addresses are accepted and how the settings are read from
 * publisher.json. The address tests call the two check functions directly. The file tests add the
 * content first and then ask for the settings, because the first request is what reads the file.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/content.h"
#include "engine/testing/test_world.h"
#include "publisher/publisher_settings.h"

namespace {

TEST(WebAddress, OnlyHttpsOrLoopbackHttpIsAllowed) {
    struct Case {
        const char* url;
        bool address;
        bool base;
    };
    const Case cases[] = {
        {"https://legal.example.test/", true, true},
        {"HTTPS://legal.example.test/", true, true},
        {"https://legal.example.test", true, false},  // a base must end in "/"
        {"http://127.0.0.1:8080/", true, true},
        {"http://localhost/", true, true},
        {"http://[::1]:9000/", true, true},
        {"http://legal.example.test/", false, false},
        {"http://127.0.0.1.evil.test/", false, false},
        {"http://127.0.0.1@evil.test/", false, false},
        {"http://localhost.evil.test/", false, false},
        {"ftp://legal.example.test/", false, false},
        {"file:///etc/", false, false},
        {"https://", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(IsAllowedWebAddress(c.url, why), c.address) << c.url;
        EXPECT_EQ(IsAllowedWebBase(c.url, why), c.base) << c.url;
        if (!c.base) {
            EXPECT_FALSE(why.empty()) << c.url;
        }
    }
}

TEST(PublisherSettingsFile, IsReadFromTheContentOnFirstUse) {
    engine::testing::TestWorld world;
    engine::Content::Get(world).AddFile(
        "publisher.json", R"({"webHost": "https://legal.example.test/", "requestTimeoutSeconds": 4})");
    const PublisherSettings& settings = PublisherSettings::Current();
    EXPECT_EQ(settings.webHost, "https://legal.example.test/");
    // A field absent from the file keeps its default.
    EXPECT_EQ(settings.webSiteRoot, "");
    EXPECT_EQ(settings.requestTimeoutSeconds, 4.0f);
}

TEST(PublisherSettingsFile, MissingOrBrokenFileLeavesTheHostUnset) {
    // The cast gives the three list elements one type, which the range-based loop needs. They
    // stand for no file, a value of the wrong type, and JSON that ends too early.
    for (const char* text : {static_cast<const char*>(nullptr), "{\"webHost\": 3}", "{"}) {
        engine::testing::TestWorld world;
        if (text) engine::Content::Get(world).AddFile("publisher.json", text);
        const PublisherSettings& settings = PublisherSettings::Of(world);
        EXPECT_EQ(settings.webHost, "");
        EXPECT_EQ(settings.requestTimeoutSeconds, 10.0f);
        EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Error, "PublisherSettings"), 1u);
        // A second read of the file would log another error and raise the count to 2.
        PublisherSettings::Of(world);
        EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Error, "PublisherSettings"), 1u)
            << "read once";
    }
}

}  // namespace
