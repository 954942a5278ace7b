#pragma once
// Splits an http:// or https:// address into what the HTTP client needs.

#include <string>
#include <string_view>

namespace engine {

// An address ready to send: "https://example.com:8443" and "/path?query" (never empty).
struct HttpAddress {
    std::string schemeHostPort;
    std::string target;

    // The address as sent: schemeHostPort + target.
    std::string Joined() const { return schemeHostPort + target; }
};

// Parses `url`, dropping a "#fragment". The scheme (http or https, any case) is lower-cased; the
// host must be non-empty (a name, an IPv4 address or a bracketed IPv6 address), a port must be
// 1 to 65535, user information ("user@host") is refused, and so are control characters, blanks
// outside the path and addresses longer than `maxLength`. False with the reason in `error`.
bool TryParseHttpUrl(std::string_view url, std::size_t maxLength, HttpAddress& out, std::string& error);

}  // namespace engine
