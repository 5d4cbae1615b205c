#include "local_month.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace nuvra {
namespace {

constexpr std::int64_t seconds_per_day = 86'400;

// Division rounding towards minus infinity.
constexpr std::int64_t floor_divide(std::int64_t a, std::int64_t b) {
  const std::int64_t quotient = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

// The local day number, counted from 1970-01-01. The time is split into whole days first, so that
// a time near the ends of the 64-bit range minus the offset cannot overflow.
std::int64_t local_day(std::int64_t time, std::int32_t offset_minutes) {
  const std::int64_t day = floor_divide(time, seconds_per_day);
  std::int64_t second_of_day = time % seconds_per_day;
  if (second_of_day < 0) second_of_day += seconds_per_day;  // 0 to 86399
  return day + floor_divide(second_of_day - 60 * std::int64_t{offset_minutes}, seconds_per_day);
}

std::int32_t clamp_year(std::int64_t year) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(year, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The civil date of a day number: the year and month of the day `day` days after 1970-01-01, with
// the year counted from 1 March so that the leap day ends it.
YearMonth civil_year_month(std::int64_t day) {
  const std::int64_t z = day + 719'468;  // days since 0000-03-01
  const std::int64_t era = floor_divide(z, 146'097);
  const std::int64_t day_of_era = z - 146'097 * era;  // 0 to 146096
  const std::int64_t year_of_era =                    // 0 to 399
      (day_of_era - day_of_era / 1'460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t month_from_march = (5 * day_of_year + 2) / 153;  // 0 to 11
  const auto month =
      static_cast<std::uint32_t>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
  const std::int64_t year = 400 * era + year_of_era + (month <= 2 ? 1 : 0);
  return {clamp_year(year), month};
}

}  // namespace

YearMonth year_month_of(std::int64_t time, std::int32_t offset_minutes) {
  return civil_year_month(local_day(time, offset_minutes));
}

YearMonth previous_year_month(std::int64_t time, std::int32_t offset_minutes) {
  const YearMonth current = year_month_of(time, offset_minutes);
  if (current.month > 1) return {current.year, current.month - 1};
  return {clamp_year(std::int64_t{current.year} - 1), 12};
}

std::size_t count_in_year_month(std::span<const std::uint64_t> times, std::int32_t year, std::uint32_t month,
                                std::int32_t offset_minutes) {
  const YearMonth wanted{year, month};
  return static_cast<std::size_t>(std::ranges::count_if(times, [&](std::uint64_t time) {
    return year_month_of(static_cast<std::int64_t>(time), offset_minutes) == wanted;
  }));
}

std::string year_month_key(std::int32_t year, std::uint32_t month) {
  return fmt::format("{:04}-{:02}", year, month);
}

}  // namespace nuvra
