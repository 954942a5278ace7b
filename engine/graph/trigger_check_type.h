#pragma once
// `TriggerCheckType`: which trigger contact a graph condition waits for.

#include <string_view>

#include "engine/graph/common/bb_param.h"

namespace engine {

enum class TriggerCheckType { Enter = 0, Exit = 1, Stay = 2 };

template <>
struct EnumTypeName<TriggerCheckType> {
    static constexpr std::string_view name = "engine.TriggerCheckType";
};

}  // namespace engine
