/*
 * Strips markup in one pass, asking at each '<' whether a recognised tag starts there. Opening and
 * closing tags are not paired, so a lone closing tag is dropped too.
 */
#include "engine/ui/rich_text.h"

#include <array>

namespace engine {

namespace {

constexpr std::array<std::string_view, 6> kTags = {"b", "i", "size", "color", "material", "quad"};

// The length of the markup tag starting at text[at] ('<'), or 0 when it is not one.
std::size_t TagLength(std::string_view text, std::size_t at) {
    const std::size_t close = text.find('>', at + 1);
    if (close == std::string_view::npos) return 0;
    std::string_view inner = text.substr(at + 1, close - at - 1);
    const bool closing = !inner.empty() && inner.front() == '/';
    if (closing) inner.remove_prefix(1);
    // The name is the leading run of lowercase letters: "size=20" splits into "size" and "=20",
    // while a capital B gives an empty name and is not a tag.
    std::size_t nameEnd = 0;
    while (nameEnd < inner.size() && inner[nameEnd] >= 'a' && inner[nameEnd] <= 'z') ++nameEnd;
    const std::string_view name = inner.substr(0, nameEnd);
    const std::string_view rest = inner.substr(nameEnd);
    bool known = false;
    for (std::string_view tag : kTags) known = known || tag == name;
    if (!known) return 0;
    if (closing) {
        if (!rest.empty() || name == "quad") return 0;
    } else if (name == "b" || name == "i") {
        if (!rest.empty()) return 0;
    } else if (name == "quad") {
        // The name "quad" must be followed by a space or a slash; on its own it stays text.
        if (rest.empty() || (rest.front() != ' ' && rest.front() != '/')) return 0;
    } else if (rest.size() < 2 || rest.front() != '=') {
        // The remaining tags need '=' and at least one character after it; the value itself is not
        // checked.
        return 0;
    }
    return close - at + 1;
}

}  // namespace

std::string StripRichText(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            // A length of 0 falls through: the '<' is copied as text and the scan resumes right
            // after it.
            if (const std::size_t length = TagLength(text, i)) {
                i += length;
                continue;
            }
        }
        plain.push_back(text[i]);
        ++i;
    }
    return plain;
}

}  // namespace engine
