/*
 * Checks conversions between calendar dates and day numbers counted from 1970-01-01, the weekday
 * of a day, and the local day a time falls on. The C library gives a second reading over nine
 * centuries, while fixed cases pin days outside their month, rounding below zero and the extremes
 * of the integer types. Offsets are minutes subtracted from UTC, so a zone east of Greenwich has a
 * negative one.
 */
#include "core/time/civil_date.h"

#include <gtest/gtest.h>

#include <time.h>

#include <cstdint>
#include <limits>

namespace nuvra {
namespace {

// The C library's own calendar, an independent reading of the same days.
CivilDate libc_date(std::int64_t day) {
  const time_t time = static_cast<time_t>(day * seconds_per_day);
  tm parts{};
  gmtime_r(&time, &parts);
  return {parts.tm_year + 1900, static_cast<std::uint32_t>(parts.tm_mon + 1),
          static_cast<std::uint32_t>(parts.tm_mday)};
}

TEST(CivilDate, AgreesWithTheCLibraryAcrossCenturies) {
  // 1600-01-01 to 2500-01-01 in steps that land on every day of the month and every leap rule.
  for (std::int64_t day = -135'140; day <= 193'700; day += 37) {
    const CivilDate date = libc_date(day);
    ASSERT_EQ(civil_from_days(day), date) << day;
    ASSERT_EQ(days_from_civil(date.year, date.month, date.day), day) << day;
    // Day 0 is a Thursday, 4, and the 11 is 4 plus 7: day % 7 runs from -6 to 6, so the sum stays
    // positive. Day -1 gives (-1 + 11) % 7 = 3.
    ASSERT_EQ(weekday_of_day(day), static_cast<std::uint32_t>(((day % 7) + 11) % 7)) << day;
  }
}

TEST(CivilDate, ADayBeyondTheMonthRunsOn) {
  EXPECT_EQ(days_from_civil(2026, 2, 29), days_from_civil(2026, 3, 1));
  EXPECT_EQ(days_from_civil(2028, 2, 29) + 1, days_from_civil(2028, 3, 1));
  EXPECT_EQ(days_from_civil(2026, 4, 31), days_from_civil(2026, 5, 1));
  EXPECT_EQ(days_from_civil(2026, 12, 32), days_from_civil(2027, 1, 1));
  EXPECT_EQ(days_from_civil(2026, 3, 0), days_from_civil(2026, 2, 28));
}

TEST(CivilDate, WeekdaysCountFromSunday) {
  EXPECT_EQ(weekday_of_day(0), 4u);                            // 1970-01-01, a Thursday
  EXPECT_EQ(weekday_of_day(-1), 3u);                           // 1969-12-31
  EXPECT_EQ(weekday_of_day(days_from_civil(2026, 3, 2)), 1u);  // a Monday
  EXPECT_EQ(weekday_of_day(days_from_civil(2026, 3, 1)), 0u);  // a Sunday
}

TEST(LocalDayNumber, CountsLocalMidnights) {
  struct Case {
    std::int64_t time;
    std::int32_t offset;
    std::int64_t day;
  };
  // At offset 60, time 3'599 is local second -1, which must floor to day -1; truncating division
  // would give 0.
  const Case cases[] = {
      {0, 0, 0},   {86'399, 0, 0}, {86'400, 0, 1},   {-1, 0, -1},      {-86'400, 0, -1}, {-86'401, 0, -2},
      {0, 60, -1}, {0, -60, 0},    {82'800, -60, 1}, {82'799, -60, 0}, {3'600, 60, 0},   {3'599, 60, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(local_day_number(c.time, c.offset), c.day) << c.time << " " << c.offset;
    // Cast to unsigned, a negative time would wrap to a huge one.
    if (c.time >= 0) {
      EXPECT_EQ(local_day_number(static_cast<std::uint64_t>(c.time), c.offset), c.day)
          << c.time << " " << c.offset;
    }
  }
}

TEST(LocalDayNumber, TheEndsOfTheRangesDoNotOverflow) {
  constexpr auto min_offset = std::numeric_limits<std::int32_t>::min();
  constexpr auto max_offset = std::numeric_limits<std::int32_t>::max();
  constexpr auto max_unsigned = std::numeric_limits<std::uint64_t>::max();
  constexpr auto max_signed = std::numeric_limits<std::int64_t>::max();
  constexpr auto min_signed = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(local_day_number(max_unsigned, 0), static_cast<std::int64_t>(max_unsigned / 86'400));
  // The offset adds 2^31 minutes, about 1.49 million days, which carries the seconds past 64 bits.
  EXPECT_GT(local_day_number(max_unsigned, min_offset), local_day_number(max_unsigned, 0));
  EXPECT_LT(local_day_number(std::uint64_t{0}, max_offset), 0);
  EXPECT_EQ(local_day_number(max_signed, 0), max_signed / 86'400);
  // Division truncates toward zero and min_signed is no multiple of 86'400, so the floor is one
  // lower.
  EXPECT_EQ(local_day_number(min_signed, 0), min_signed / 86'400 - 1);
  EXPECT_LT(local_day_number(min_signed, max_offset), min_signed / 86'400 - 1);
  // These days lie hundreds of billions of years from 1970, so the round trip needs a year wider
  // than 32 bits.
  for (const std::int64_t day :
       {local_day_number(max_unsigned, min_offset), local_day_number(min_signed, max_offset)}) {
    EXPECT_EQ(
        days_from_civil(civil_from_days(day).year, civil_from_days(day).month, civil_from_days(day).day),
        day);
  }
}

}  // namespace
}  // namespace nuvra
