/*
 * Holds one set of publisher settings per world and judges the web addresses taken from them. Of
 * creates the world's service on first use and fills it from the content file, while Set fills the
 * same service directly and so prevents that read. Current forwards to the current world's
 * service. IsAllowedWebAddress decides on scheme and host, TryMakeUrl asks it before joining a
 * path, and IsAllowedWebBase adds the final slash rule.
 */
#include "publisher/publisher_settings.h"

#include <algorithm>
#include <cctype>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/io/json_record.h"

namespace {

// The settings of one world, read once.
class PublisherSettingsService final : public engine::WorldService {
  public:
    PublisherSettings settings;
    bool ready = false;
};

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

void ReadFromContent(engine::World& world, PublisherSettings& out) {
    std::string text, error;
    engine::Content& content = engine::Content::Get(world);
    if (!content.ReadFile(PublisherSettings::kFileName, text, error)) {
        engine::LogError("PublisherSettings: cannot read '{}': {}; the web host is unset",
                         PublisherSettings::kFileName, error);
        return;
    }
    // Parsing fills a local first, so a file that fails partway leaves `out` untouched.
    PublisherSettings read;
    if (!engine::TryFromJson(text, read, error)) {
        engine::LogError("PublisherSettings: '{}' cannot be read: {}; the web host is unset",
                         PublisherSettings::kFileName, error);
        return;
    }
    out = std::move(read);
}

}  // namespace

PublisherSettings& PublisherSettings::Current() {
    if (engine::World* world = engine::World::Current()) return Of(*world);
    static PublisherSettings detached;
    // Callers without a world share this one object, so a reference from an earlier call sees the
    // reset too.
    detached = PublisherSettings{};
    return detached;
}

void PublisherSettings::ResetForTests() {
    if (engine::World* world = engine::World::Current()) Set(*world, PublisherSettings{});
}

bool PublisherSettings::IsAllowedAddress(std::string_view address) {
    std::string why;
    return IsAllowedWebAddress(address, why);
}

bool PublisherSettings::TryMakeUrl(std::string_view path, std::string& out) const {
    if (std::string why; !IsAllowedWebAddress(webHost, why)) {
        engine::LogError("Publisher: the web host setting is not an https address; nothing is fetched");
        return false;
    }
    out = webHost + std::string(path);
    return true;
}

PublisherSettings& PublisherSettings::Of(engine::World& world) {
    auto& service = world.GetOrAddService<PublisherSettingsService>();
    if (!service.ready) {
        // Marked before the read, so a failed read is not tried again and the defaults stay until
        // Set replaces them.
        service.ready = true;
        ReadFromContent(world, service.settings);
    }
    return service.settings;
}

void PublisherSettings::Set(engine::World& world, PublisherSettings settings) {
    auto& service = world.GetOrAddService<PublisherSettingsService>();
    service.settings = std::move(settings);
    service.ready = true;
}

bool IsAllowedWebAddress(std::string_view url, std::string& why) {
    const std::string lower = Lower(url);
    if (lower.starts_with("https://") && lower.size() > 8) return true;
    if (lower.starts_with("http://")) {
        std::string_view rest = std::string_view(lower).substr(7);
        const std::size_t end = rest.find_first_of("/?#");
        const std::string_view authority = rest.substr(0, end);
        // No user part: "http://127.0.0.1@evil/" names the host after the "@".
        if (authority.find('@') == std::string_view::npos) {
            std::string_view host = authority;
            if (host.starts_with("[")) {
                // A bracketed IPv6 host contains colons, so it is cut after "]" instead. If the
                // bracket is missing, npos + 1 wraps to 0, the host is empty and the address is
                // refused.
                host = host.substr(0, host.find(']') + 1);
            } else {
                host = host.substr(0, host.find(':'));
            }
            // A port, when one is written, is digits only.
            std::string_view port = authority.substr(host.size());
            // A lone ":" is refused, as is text after the host that does not start with a colon,
            // such as "[::1]x".
            const bool portOk =
                port.empty() || (port.size() > 1 && port[0] == ':' &&
                                 port.substr(1).find_first_not_of("0123456789") == std::string_view::npos);
            if (portOk && (host == "127.0.0.1" || host == "localhost" || host == "[::1]")) return true;
        }
    }
    // `why` is written only on refusal; on success it keeps its earlier content.
    why = url.empty() ? std::string("no address is set")
                      : "'" + std::string(url) + "' is neither https nor http on a loopback address";
    return false;
}

bool IsAllowedWebBase(std::string_view url, std::string& why) {
    if (!IsAllowedWebAddress(url, why)) return false;
    if (!url.ends_with("/")) {
        why = "'" + std::string(url) + "' does not end in \"/\"";
        return false;
    }
    return true;
}
