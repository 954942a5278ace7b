#include "engine/core/date_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(LongDateText, NamesTheUtcDayOfAUnixTime) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "Thursday, 01 January 1970"},
        {86399, "Thursday, 01 January 1970"},  // last second of the first day
        {86400, "Friday, 02 January 1970"},
        {-1, "Wednesday, 31 December 1969"},       // before the epoch: the day that holds it
        {951782400, "Tuesday, 29 February 2000"},  // leap day
        {1767614400, "Monday, 05 January 2026"},   // noon
        {2147483647, "Tuesday, 19 January 2038"},  // the largest 32-bit time
        {-2147483648LL, "Friday, 13 December 1901"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::LongDateText(c.seconds), c.text) << c.seconds;
}

}  // namespace
