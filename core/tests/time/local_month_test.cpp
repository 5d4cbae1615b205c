/*
 * Checks how a UTC time in seconds maps to a local year and month, the step to the month before,
 * the count of times within one month, and the text key of a month. As with day numbers, the
 * offset is in minutes and is subtracted, so UTC+1 is -60. Most cases sit in pairs one second or
 * one hour apart, on either side of a month boundary.
 */
#include "core/time/local_month.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace nuvra {
namespace {

// 2024-12-31 23:00:00 UTC and the midnights around it.
constexpr std::int64_t new_year_eve_2300 = 1'735'686'000;
// 3'600 seconds after the constant above, so -60 moves that one exactly onto local midnight.
constexpr std::int64_t new_year_2025 = 1'735'689'600;

TEST(YearMonthOf, GivesTheLocalMonthUnderTheOffset) {
  struct Case {
    const char* name;
    std::int64_t time;
    std::int32_t offset;
    YearMonth month;
  };
  // Worked through for the half-hour zone: the time is 23:29:59 UTC on 29 February, and -330 adds
  // five and a half hours, giving 04:59:59 on 1 March.
  const Case cases[] = {
      {"the epoch", 0, 0, {1970, 1}},
      {"one second before the epoch", -1, 0, {1969, 12}},
      {"a day before the epoch", -86'400, 0, {1969, 12}},
      {"the first second of 1969-12", -2'678'400, 0, {1969, 12}},
      {"one second before 1969-12", -2'678'401, 0, {1969, 11}},
      {"the epoch east of Greenwich is already local 1970", 0, -60, {1970, 1}},
      {"the epoch west of Greenwich is still local 1969", 0, 300, {1969, 12}},
      {"an hour before the epoch is local midnight at UTC+1", -3'600, -60, {1970, 1}},
      {"23:00 UTC on new year's eve at UTC+1", new_year_eve_2300, -60, {2025, 1}},
      {"23:00 UTC on new year's eve at UTC", new_year_eve_2300, 0, {2024, 12}},
      {"midnight UTC on new year's day at UTC-1", new_year_2025, 60, {2024, 12}},
      {"2000-02-29, leap day of a 400-year cycle", 951'782'400, 0, {2000, 2}},
      {"2000-03-01", 951'868'800, 0, {2000, 3}},
      {"2100-02-28", 4'107'456'000, 0, {2100, 2}},
      {"2100-03-01, no leap day in 2100", 4'107'542'400, 0, {2100, 3}},
      {"2024-02-29 23:59:59", 1'709'251'199, 0, {2024, 2}},
      {"a half-hour zone crosses the month first", 1'709'251'199 - 1'800, -330, {2024, 3}},
      {"1900-03-01 before the epoch", -2'203'891'200, 0, {1900, 3}},
      {"1900-02-28 23:59:59", -2'203'891'201, 0, {1900, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(year_month_of(c.time, c.offset), c.month) << c.name;
}

TEST(YearMonthOf, AbsurdTimesStayInsideTheYearRange) {
  constexpr auto max_time = std::numeric_limits<std::int64_t>::max();
  constexpr auto min_time = std::numeric_limits<std::int64_t>::min();
  constexpr auto max_offset = std::numeric_limits<std::int32_t>::max();
  constexpr auto min_offset = std::numeric_limits<std::int32_t>::min();
  // The largest time lies about 292 billion years ahead, so the year is held at the 32-bit limit
  // instead of wrapping.
  EXPECT_EQ(year_month_of(max_time, min_offset).year, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(year_month_of(min_time, max_offset).year, std::numeric_limits<std::int32_t>::min());
  // Stepping back from the lowest year must not wrap round to the highest.
  EXPECT_EQ(previous_year_month(min_time, 0).year, std::numeric_limits<std::int32_t>::min());
}

TEST(PreviousYearMonth, StepsBackOneMonth) {
  struct Case {
    std::int64_t time;
    std::int32_t offset;
    YearMonth month;
  };
  // The step is taken from the local month: 23:00 UTC on 31 December is already January at UTC+1,
  // so it gives December, but November at UTC.
  const Case cases[] = {
      {0, 0, {1969, 12}},
      {new_year_eve_2300, -60, {2024, 12}},
      {new_year_eve_2300, 0, {2024, 11}},
      {951'868'800, 0, {2000, 2}},  // March gives February of the same year
  };
  for (const Case& c : cases) EXPECT_EQ(previous_year_month(c.time, c.offset), c.month) << c.time;
}

TEST(CountInYearMonth, CountsTheTimesOfTheLocalMonth) {
  EXPECT_EQ(count_in_year_month({}, 2025, 1, 0), 0u);

  // The times are unsigned and in no order. The positive constants convert implicitly inside the
  // braces, but -1 needs its cast because narrowing a negative constant there is an error.
  const std::vector<std::uint64_t> times = {
      new_year_2025,      // local midnight of the first day: January
      new_year_2025 - 1,  // one second earlier: December
      new_year_2025 + 31 * 86'400 - 1,
      new_year_2025 + 31 * 86'400,     // February
      static_cast<std::uint64_t>(-1),  // reads as one second before the epoch
      new_year_2025 + 10,
  };
  EXPECT_EQ(count_in_year_month(times, 2025, 1, 0), 3u);
  EXPECT_EQ(count_in_year_month(times, 2024, 12, 0), 1u);
  EXPECT_EQ(count_in_year_month(times, 2025, 2, 0), 1u);
  EXPECT_EQ(count_in_year_month(times, 1969, 12, 0), 1u);
  // At UTC+1 the last second of December UTC is already January, and the last of January February.
  EXPECT_EQ(count_in_year_month(times, 2025, 1, -60), 3u);
  // January still counts three, but not the same three: new_year_2025 - 1 has come in from
  // December, and the last second of January UTC has gone to February.
  EXPECT_EQ(count_in_year_month(times, 2024, 12, -60), 0u);
  EXPECT_EQ(count_in_year_month(times, 2025, 2, -60), 2u);
}

TEST(YearMonthKey, PadsYearAndMonth) {
  struct Case {
    std::int32_t year;
    std::uint32_t month;
    const char* key;
  };
  // Four is a minimum width, so 12345 keeps its five digits, and a minus sign takes one of the
  // four places: -1 becomes "-001".
  const Case cases[] = {
      {2026, 3, "2026-03"}, {987, 1, "0987-01"}, {2025, 12, "2025-12"},
      {0, 1, "0000-01"},    {-1, 5, "-001-05"},  {12345, 10, "12345-10"},
  };
  for (const Case& c : cases) EXPECT_EQ(year_month_key(c.year, c.month), c.key);
}

}  // namespace
}  // namespace nuvra
