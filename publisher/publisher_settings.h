#pragma once
// `PublisherSettings`: where the publisher services find the maker's web documents, how long a
// remote step may take, and the video-ad account values. They are settings, never logged.
//
// The settings of a world are read from the content's "publisher.json" on first use
// (`{"webHost": "https://host/", "webSiteRoot": "https://host/", "requestTimeoutSeconds": 10}`);
// tests set them with `Set`. A missing or unreadable file is logged once and leaves the defaults,
// whose empty addresses make every remote step fail into its error path.
//
// No address is built in. `IsAllowedWebAddress` is the one gate for addresses taken from here:
// https, or http on a loopback host (the tests' local server).

#include <string>
#include <string_view>

#include "engine/reflect/type_builder.h"
#include "engine/scene/world.h"

struct PublisherSettings {
    static constexpr std::string_view kFileName = "publisher.json";

    std::string webHost;      // base address of the maker's web documents; ends in "/"
    std::string webSiteRoot;  // the maker's site root
    float requestTimeoutSeconds = 10.0f;

    // Video-ad servers; the values belong to the maker's ad account (none is built in).
    std::string FW_PROD_URL;
    int FW_PROD_NETWORK_ID = 0;
    std::string FW_PROD_PROFILE;
    std::string FW_PROD_ASSET_ID;
    std::string FW_DEMO_URL;
    int FW_DEMO_NETWORK_ID = 0;
    std::string FW_DEMO_PROFILE;
    std::string FW_DEMO_SITE_SECTION_PREROLL;
    std::string FW_DEMO_SITE_SECTION_LOADING;
    std::string FW_DEMO_ASSET_ID;
    // Unscaled seconds a video-ad request may go without an answer before it counts as failed.
    float videoAdAnswerSeconds = 30.0f;

    static void Reflect(engine::TypeBuilder<PublisherSettings>& t) {
        t.Field("webHost", &PublisherSettings::webHost)
            .Field("webSiteRoot", &PublisherSettings::webSiteRoot)
            .Field("requestTimeoutSeconds", &PublisherSettings::requestTimeoutSeconds)
            .Field("FW_PROD_URL", &PublisherSettings::FW_PROD_URL)
            .Field("FW_PROD_NETWORK_ID", &PublisherSettings::FW_PROD_NETWORK_ID)
            .Field("FW_PROD_PROFILE", &PublisherSettings::FW_PROD_PROFILE)
            .Field("FW_PROD_ASSET_ID", &PublisherSettings::FW_PROD_ASSET_ID)
            .Field("FW_DEMO_URL", &PublisherSettings::FW_DEMO_URL)
            .Field("FW_DEMO_NETWORK_ID", &PublisherSettings::FW_DEMO_NETWORK_ID)
            .Field("FW_DEMO_PROFILE", &PublisherSettings::FW_DEMO_PROFILE)
            .Field("FW_DEMO_SITE_SECTION_PREROLL", &PublisherSettings::FW_DEMO_SITE_SECTION_PREROLL)
            .Field("FW_DEMO_SITE_SECTION_LOADING", &PublisherSettings::FW_DEMO_SITE_SECTION_LOADING)
            .Field("FW_DEMO_ASSET_ID", &PublisherSettings::FW_DEMO_ASSET_ID)
            .Field("videoAdAnswerSeconds", &PublisherSettings::videoAdAnswerSeconds);
    }

    // The settings of the current world, which code and tests may change (without a world: the
    // defaults, kept for nothing past the next call).
    static PublisherSettings& Current();
    static PublisherSettings& Of(engine::World& world);
    static void Set(engine::World& world, PublisherSettings settings);
    // Tests only: the current world's settings back to the defaults, without reading the content.
    static void ResetForTests();

    // True when `address` is https, or http on loopback (IsAllowedWebAddress).
    static bool IsAllowedAddress(std::string_view address);
    // `webHost` followed by `path`; false (logged, `out` unchanged) when the host is not allowed.
    bool TryMakeUrl(std::string_view path, std::string& out) const;
};

// True for an https address, or an http one on 127.0.0.1, [::1] or localhost; otherwise false with
// the reason in `why`.
bool IsAllowedWebAddress(std::string_view url, std::string& why);

// `IsAllowedWebAddress` for a base address that paths are appended to: it must also end in "/", so
// that a prefix test on it cannot match another host.
bool IsAllowedWebBase(std::string_view url, std::string& why);
