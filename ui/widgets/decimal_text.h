#pragma once
// Whole numbers as shown in the menus: plain decimal, no grouping, the same in every locale.

#include <charconv>
#include <string>

namespace Zorbel::UI {

inline std::string DecimalText(int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace Zorbel::UI
