#pragma once
// `PublisherSettings`: the maker's service addresses and ad-account values that the publisher code
// reads. They are settings, never logged; a test or the app sets them before the first use.
//
// Addresses must be https, or plain http on the loopback interface (127.0.0.1, localhost, [::1])
// for tests; `TryMakeUrl` refuses any other and the caller treats that as a failed request.

#include <string>
#include <string_view>

struct PublisherSettings {
    // The maker's web host, the base of every document address; ends with "/".
    std::string webHost = "https://www.zorbel-games.example/";
    // The maker's web site root, fetched once when the video-ad plug-in starts.
    std::string webSiteRoot = "https://www.zorbel-games.example/";
    // The time-out of every GET; a time-out counts as a failed attempt.
    float requestTimeoutSeconds = 30.0f;

    // Video-ad servers. The production values belong to the maker's ad account.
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

    // The settings in use.
    static PublisherSettings& Current();
    // Tests only: back to the built-in values.
    static void ResetForTests();

    // True when `address` is https, or http on loopback.
    static bool IsAllowedAddress(std::string_view address);
    // `webHost` followed by `path`; false (logged, `out` unchanged) when the host is not allowed.
    bool TryMakeUrl(std::string_view path, std::string& out) const;
};
