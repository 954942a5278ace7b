#pragma once
// `PublisherSettings`: where the publisher services find the maker's web documents, and how long
// a remote step may take.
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

    static void Reflect(engine::TypeBuilder<PublisherSettings>& t) {
        t.Field("webHost", &PublisherSettings::webHost)
            .Field("webSiteRoot", &PublisherSettings::webSiteRoot)
            .Field("requestTimeoutSeconds", &PublisherSettings::requestTimeoutSeconds);
    }

    // The settings of the current world (the defaults without a world).
    static const PublisherSettings& Current();
    static const PublisherSettings& Of(engine::World& world);
    static void Set(engine::World& world, PublisherSettings settings);
};

// True for an https address, or an http one on 127.0.0.1, [::1] or localhost; otherwise false with
// the reason in `why`.
bool IsAllowedWebAddress(std::string_view url, std::string& why);

// `IsAllowedWebAddress` for a base address that paths are appended to: it must also end in "/", so
// that a prefix test on it cannot match another host.
bool IsAllowedWebBase(std::string_view url, std::string& why);
