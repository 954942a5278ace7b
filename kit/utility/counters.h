#pragma once
// Per-enumeration maps: one entry for every defined value of T, filled in value order.

#include <map>

#include "engine/core/enum_names.h"
#include "kit/ranges/min_max.h"
#include "kit/utility/enum_values.h"

namespace Utility {

// A count per value, each starting at 0.
template <engine::NamedEnum T>
class Counter : public std::map<T, int> {
  public:
    Counter() {
        for (T v : DefinedValues<T>()) this->emplace(v, 0);
    }
};

// A MinMaxFloat(min, max, value) per value.
template <engine::NamedEnum T>
class MinMaxFloatCounter : public std::map<T, MinMaxFloat> {
  public:
    MinMaxFloatCounter(float min, float max, float value) {
        for (T v : DefinedValues<T>()) this->emplace(v, MinMaxFloat(min, max, value));
    }
};

// A MinMaxInt(min, max, value) per value.
template <engine::NamedEnum T>
class MinMaxIntCounter : public std::map<T, MinMaxInt> {
  public:
    MinMaxIntCounter(int min, int max, int value) {
        for (T v : DefinedValues<T>()) this->emplace(v, MinMaxInt(min, max, value));
    }
};

}  // namespace Utility
