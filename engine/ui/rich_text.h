#pragma once
// Rich-text markup in UI texts: <b>, <i>, <size=N>, <color=#RRGGBB or name>, <material=N> and their
// closing tags, and the empty <quad .../>. Other text between angle brackets is not markup.

#include <string>
#include <string_view>

namespace engine {

// The text without its markup (what a reader sees, for measuring and for tests).
std::string StripRichText(std::string_view text);

}  // namespace engine
