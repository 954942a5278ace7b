/*
 * Converts the wall clock's time since the Unix epoch to 100 ns ticks, rebases it to year 1 and
 * truncates it to a 32-bit seed.
 */
#include "kit/utility/clock_seed.h"

#include <chrono>

#include "engine/core/clock.h"

namespace Utility {

std::uint32_t ClockSeed() {
    // 100 ns ticks from 0001-01-01 to the Unix epoch.
    constexpr std::int64_t kTicksToUnixEpoch = 621355968000000000LL;
    const auto sinceEpoch = engine::WallClock::UtcNow().time_since_epoch();
    const std::int64_t ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(sinceEpoch)
            .count() +
        kTicksToUnixEpoch;
    // The seed wraps every 2^32 ticks, about 429.5 seconds.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) & 0xFFFFFFFFu);
}

}  // namespace Utility
