#pragma once
// Calendar texts of Unix times, for logs: the long date form "Thursday, 01 January 1970" of the
// UTC day that holds a time.

#include <cstdint>
#include <string>

namespace engine {

// The long date of the UTC day holding `unixSeconds` (seconds after 1970-01-01 00:00:00 UTC;
// negative values are days before it), as "dddd, dd MMMM yyyy".
std::string LongDateText(std::int64_t unixSeconds);

}  // namespace engine
