/*
 * Splits a web address into a lower-cased origin and a request target. The fragment is cut first,
 * then length and control characters are checked, then scheme, authority and target are separated
 * as views into the caller's text. File-local helpers judge the authority by its characters and
 * port number, without resolving anything. The first failed check ends the parse with a reason,
 * and the result is written only after the last check has passed.
 */
#include "engine/net/http_url.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because std::tolower is undefined for the negative
    // values that a signed char gives from byte 0x80 up.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isHostNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

// Dots are allowed for the IPv6 form that ends in a dotted IPv4 part.
bool isIpv6Char(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
}

bool validPort(std::string_view port) {
    // Five digits at most also bound the sum below to 99999, so it cannot overflow an int. Leading
    // zeros pass: "00080" counts as 80.
    if (port.empty() || port.size() > 5) return false;
    int value = 0;
    for (char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

// Checks "host", "host:port", "[v6]" or "[v6]:port".
bool validAuthority(std::string_view authority, std::string& error) {
    const bool bracketed = !authority.empty() && authority.front() == '[';
    // Without a colon this is npos, which makes the host the whole text and skips the port check
    // below. In a bracketed address the first colon belongs to the address itself, so both values
    // are replaced.
    std::size_t hostEnd = authority.find(':');
    std::string_view host = authority.substr(0, hostEnd);
    if (bracketed) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            error = "unterminated IPv6 address";
            return false;
        }
        // For "[::1]:80" the bracket closes at 4, the host is "::1" and hostEnd is 5, the colon
        // before the port.
        host = authority.substr(1, close - 1);
        hostEnd = close + 1;
        if (hostEnd < authority.size() && authority[hostEnd] != ':') {
            error = "unexpected text after the IPv6 address";
            return false;
        }
    }
    if (host.empty()) {
        error = "empty host";
        return false;
    }
    if (!std::all_of(host.begin(), host.end(), bracketed ? isIpv6Char : isHostNameChar)) {
        error = bracketed ? "invalid IPv6 address" : "invalid character in the host";
        return false;
    }
    // A colon with nothing after it gives an empty port, which is refused.
    if (hostEnd < authority.size() && !validPort(authority.substr(hostEnd + 1))) {
        error = "invalid port";
        return false;
    }
    return true;
}

}  // namespace

bool TryParseHttpUrl(std::string_view url, std::size_t maxLength, HttpAddress& out, std::string& error) {
    const std::size_t hash = url.find('#');
    // Cutting before the length check means that a long fragment does not count towards maxLength.
    if (hash != std::string_view::npos) url = url.substr(0, hash);
    if (url.size() > maxLength) {
        error = "Malformed URL: longer than " + std::to_string(maxLength) + " characters";
        return false;
    }
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            error = "Malformed URL: control character";
            return false;
        }
    }
    const std::size_t separator = url.find("://");
    if (separator == std::string_view::npos) {
        error = "Malformed URL: no scheme";
        return false;
    }
    const std::string scheme = lowerAscii(url.substr(0, separator));
    if (scheme != "http" && scheme != "https") {
        error = "Unsupported protocol '" + scheme + "'";
        return false;
    }
    const std::string_view rest = url.substr(separator + 3);
    // A query may follow the host directly, so "?" ends the authority too. An "@" after this point
    // is part of the target and is accepted.
    const std::size_t authorityEnd = rest.find_first_of("/?");
    const std::string_view authority = rest.substr(0, authorityEnd);
    if (authority.find('@') != std::string_view::npos) {
        error = "Malformed URL: user information is not supported";
        return false;
    }
    if (authority.find(' ') != std::string_view::npos) {
        error = "Malformed URL: blank in the host";
        return false;
    }
    std::string why;
    if (!validAuthority(authority, why)) {
        error = "Malformed URL: " + why;
        return false;
    }
    std::string target(authorityEnd == std::string_view::npos ? std::string_view()
                                                              : rest.substr(authorityEnd));
    // A request target must start with a slash: "host?q=1" gives "/?q=1", and a bare host gives
    // "/".
    if (target.empty() || target.front() == '?') target.insert(0, "/");
    // Only scheme and host ignore case; the target keeps its own, since servers may tell "/A" from
    // "/a".
    out.schemeHostPort = scheme + "://" + lowerAscii(authority);
    out.target = std::move(target);
    return true;
}

}  // namespace engine
