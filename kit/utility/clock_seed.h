#pragma once
// The seed the kit's own generators start from: the low 32 bits of the wall clock's date-and-time
// tick count (100 ns steps since 0001-01-01). Tests pin the wall clock, so this is fixed there.

#include <cstdint>

namespace Utility {
std::uint32_t ClockSeed();
}
