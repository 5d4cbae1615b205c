#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace nuvra {

// Calendar months of the user's time zone, as the monthly reports count them. The zone is only the
// offset the hub reports: a signed count of minutes that, added to local time, gives UTC (UTC+1 is
// -60). No calendar library and no time-zone database take part. Times are Unix seconds, before
// 1970 included; a local day begins at local midnight, so the last second before it belongs to the
// day before, on either side of 1970.

struct YearMonth {
  // Years beyond the 32-bit range, which only absurd times reach, are held at its ends.
  std::int32_t year = 1970;
  std::uint32_t month = 1;  // 1 to 12

  friend bool operator==(const YearMonth&, const YearMonth&) = default;
};

// The local month of a Unix time in the proleptic Gregorian calendar.
YearMonth year_month_of(std::int64_t time, std::int32_t offset_minutes);

// The month before the local month of a Unix time.
YearMonth previous_year_month(std::int64_t time, std::int32_t offset_minutes);

// How many of the times fall in the local month. Stored times are unsigned; a value beyond the
// signed range reads as the negative time it stands for. One pass, no allocation.
std::size_t count_in_year_month(std::span<const std::uint64_t> times, std::int32_t year, std::uint32_t month,
                                std::int32_t offset_minutes);

// "{:04}-{:02}": 2026 and 3 give "2026-03", 987 and 1 give "0987-01"; a minus sign counts in the
// width ("-001-05").
std::string year_month_key(std::int32_t year, std::uint32_t month);

}  // namespace nuvra
