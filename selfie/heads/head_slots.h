#pragma once
// Per-head arrays: one slot per head, in `SelfieModeHeads` value order.

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/enums.h"
#include "core/globals.h"
#include "engine/core/log.h"

namespace Zorbel::SelfieMode {

// Calls fn(head, slot) for each slot of `slots` that has a head, in order. Slots past the last
// head are left out with a warning naming `owner` and `field`.
template <class Slot, class Fn>
void ForEachHeadSlot(const std::vector<Slot>& slots, std::string_view owner, std::string_view field,
                     Fn&& fn) {
    const auto& heads = Globals::SelfieModeHeads();
    if (slots.size() > heads.size())
        engine::LogWarning("{}: {} has {} slots; only the first {} (one per head) are used", owner, field,
                           slots.size(), heads.size());
    const std::size_t count = std::min(slots.size(), heads.size());
    for (std::size_t i = 0; i < count; ++i) fn(heads[i], slots[i]);
}

}  // namespace Zorbel::SelfieMode
