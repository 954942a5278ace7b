#pragma once
// The property checks of the fuzz targets: a broken property prints what broke and aborts, which
// libFuzzer reports as a crash and keeps the input of.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void Broken(const char* property, std::string_view detail) {
    std::fprintf(stderr, "fuzz property broken: %s\n%.*s\n", property, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

inline void Check(bool holds, const char* property, std::string_view detail = {}) {
    if (!holds) Broken(property, detail);
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
