#pragma once
// The defined values of a named enumeration (engine::EnumNames), in value order, each once.

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/enum_names.h"

namespace Utility {

template <engine::NamedEnum T>
std::vector<T> DefinedValues() {
    std::vector<T> values;
    for (const auto& entry : engine::EnumNames<T>::entries) values.push_back(entry.value);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

template <engine::NamedEnum T>
bool IsDefinedValue(T value) {
    for (const auto& entry : engine::EnumNames<T>::entries)
        if (entry.value == value) return true;
    return false;
}

}  // namespace Utility
