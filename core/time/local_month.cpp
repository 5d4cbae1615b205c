#include "core/time/local_month.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "core/time/civil_date.h"

namespace nuvra {
namespace {

std::int32_t clamp_year(std::int64_t year) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(year, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

YearMonth year_month_of(std::int64_t time, std::int32_t offset_minutes) {
  const CivilDate date = civil_from_days(local_day_number(time, offset_minutes));
  return {clamp_year(date.year), date.month};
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
