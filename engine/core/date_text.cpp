/*
 * Turns Unix seconds into an English long date through the chrono calendar types, with its own
 * name tables, so no locale is consulted.
 */
#include "engine/core/date_text.h"

#include <array>
#include <chrono>

#include <fmt/format.h>

namespace engine {

std::string LongDateText(std::int64_t unixSeconds) {
    using namespace std::chrono;
    static constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                             "Thursday", "Friday", "Saturday"};
    static constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                            "May",       "June",     "July",     "August",
                                                            "September", "October",  "November", "December"};
    // Floor to the day, so that a time before 1970 falls in the day that holds it.
    const sys_days day = floor<days>(sys_seconds(seconds(unixSeconds)));
    // For -1 the floored day is -1, giving "Wednesday, 31 December 1969"; truncation would give
    // day 0, a Thursday.
    const year_month_day date(day);
    const weekday wd(day);
    // c_encoding() is 0 for Sunday, matching kWeekdays, but months count from 1, hence the
    // subtraction.
    return fmt::format("{}, {:02} {} {}", kWeekdays[wd.c_encoding()], static_cast<unsigned>(date.day()),
                       kMonths[static_cast<unsigned>(date.month()) - 1], static_cast<int>(date.year()));
}

}  // namespace engine
