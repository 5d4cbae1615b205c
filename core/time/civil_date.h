#pragma once

#include <cstdint>

namespace nuvra {

// Day arithmetic of the proleptic Gregorian calendar, shared by everything that turns Unix times
// into local dates and back. Days are counted from 1970-01-01 (day 0), negative before it. A time
// zone is only the offset the hub reports: a signed count of minutes that, added to local time,
// gives UTC (UTC+1 is -60); no time-zone database takes part.

inline constexpr std::int64_t seconds_per_day = 86'400;

// Division rounding towards minus infinity; `divisor` must be positive.
constexpr std::int64_t floor_divide(std::int64_t dividend, std::int64_t divisor) {
  const std::int64_t quotient = dividend / divisor;
  return (dividend % divisor != 0 && dividend < 0) ? quotient - 1 : quotient;
}

// The local day of a Unix time: floor((time - 60 * offset_minutes) / 86400), computed so that no
// time of either type and no offset can overflow. A day begins at local midnight, on either side
// of 1970.
std::int64_t local_day_number(std::int64_t time, std::int32_t offset_minutes);
std::int64_t local_day_number(std::uint64_t time, std::int32_t offset_minutes);

struct CivilDate {
  std::int64_t year = 1970;
  std::uint32_t month = 1;  // 1 to 12
  std::uint32_t day = 1;    // 1 to 31

  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// The date of a day number. Defined for every day number that local_day_number gives.
CivilDate civil_from_days(std::int64_t day);

// The day number of a date; `month` must be 1 to 12. A day beyond the month's end runs on into the
// next month (2026-02-29 is 2026-03-01), and day 0 is the last day of the month before. Years
// within a few hundred billion of 1970 (every year civil_from_days gives) do not overflow.
std::int64_t days_from_civil(std::int64_t year, std::uint32_t month, std::uint32_t day);

// The weekday of a day number, Sunday 0 to Saturday 6 (1970-01-01 was a Thursday).
std::uint32_t weekday_of_day(std::int64_t day);

}  // namespace nuvra
