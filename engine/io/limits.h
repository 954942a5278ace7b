#pragma once
// Bounds on outside input (saved files, downloaded documents) that the readers enforce before or
// while parsing.

#include <cstddef>

namespace engine {

inline constexpr std::size_t kMaxJsonBytes = 8u * 1024u * 1024u;
// Containers nested deeper than this ({"a":[{...}]} counts 3) are refused.
inline constexpr int kMaxJsonDepth = 64;

inline constexpr std::size_t kMaxXmlBytes = 1024u * 1024u;
// Elements nested deeper than this are refused (the root element counts 1).
inline constexpr int kMaxXmlDepth = 64;

}  // namespace engine
