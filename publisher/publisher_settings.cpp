#include "publisher/publisher_settings.h"

#include "engine/core/log.h"

namespace {

PublisherSettings& Storage() {
    static PublisherSettings settings;
    return settings;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

PublisherSettings& PublisherSettings::Current() {
    return Storage();
}

void PublisherSettings::ResetForTests() {
    Storage() = PublisherSettings();
}

bool PublisherSettings::IsAllowedAddress(std::string_view address) {
    if (StartsWith(address, "https://")) return address.size() > 8;
    if (!StartsWith(address, "http://")) return false;
    std::string_view rest = address.substr(7);
    for (std::string_view host : {"127.0.0.1", "localhost", "[::1]"}) {
        if (!StartsWith(rest, host)) continue;
        std::string_view after = rest.substr(host.size());
        if (!after.empty() && after[0] == ':') {
            // A port: digits only, so that "host:port@elsewhere" is not taken for loopback.
            std::size_t digits = 1;
            while (digits < after.size() && after[digits] >= '0' && after[digits] <= '9') ++digits;
            if (digits == 1) return false;
            after = after.substr(digits);
        }
        if (after.empty() || after[0] == '/') return true;
    }
    return false;
}

bool PublisherSettings::TryMakeUrl(std::string_view path, std::string& out) const {
    if (!IsAllowedAddress(webHost)) {
        engine::LogError("Publisher: the web host setting is not an https address; nothing is fetched");
        return false;
    }
    out = webHost + std::string(path);
    return true;
}
