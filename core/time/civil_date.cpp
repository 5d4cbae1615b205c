#include "core/time/civil_date.h"

namespace nuvra {
namespace {

// The whole UTC days and the second of the day are split before the offset is applied, so the
// offset never meets a time near the ends of the range. 60 * offset_minutes is far inside 64 bits.
std::int64_t local_day_from_parts(std::int64_t utc_day, std::int64_t second_of_day,
                                  std::int32_t offset_minutes) {
  return utc_day + floor_divide(second_of_day - 60 * std::int64_t{offset_minutes}, seconds_per_day);
}

// Days from 0000-03-01 to 1970-01-01. The calendar below counts years from 1 March so that the leap
// day ends them, in eras of 400 years (146097 days).
constexpr std::int64_t days_to_epoch = 719'468;
constexpr std::int64_t days_per_era = 146'097;

}  // namespace

std::int64_t local_day_number(std::int64_t time, std::int32_t offset_minutes) {
  std::int64_t second_of_day = time % seconds_per_day;
  if (second_of_day < 0) second_of_day += seconds_per_day;  // 0 to 86399
  return local_day_from_parts(floor_divide(time, seconds_per_day), second_of_day, offset_minutes);
}

std::int64_t local_day_number(std::uint64_t time, std::int32_t offset_minutes) {
  constexpr auto day = static_cast<std::uint64_t>(seconds_per_day);
  return local_day_from_parts(static_cast<std::int64_t>(time / day), static_cast<std::int64_t>(time % day),
                              offset_minutes);
}

CivilDate civil_from_days(std::int64_t day) {
  const std::int64_t z = day + days_to_epoch;
  const std::int64_t era = floor_divide(z, days_per_era);
  const std::int64_t day_of_era = z - days_per_era * era;  // 0 to 146096
  const std::int64_t year_of_era =                         // 0 to 399
      (day_of_era - day_of_era / 1'460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t month_from_march = (5 * day_of_year + 2) / 153;  // 0 to 11
  const auto month =
      static_cast<std::uint32_t>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
  const auto day_of_month = static_cast<std::uint32_t>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
  return {400 * era + year_of_era + (month <= 2 ? 1 : 0), month, day_of_month};
}

std::int64_t days_from_civil(std::int64_t year, std::uint32_t month, std::uint32_t day) {
  const std::int64_t march_year = month <= 2 ? year - 1 : year;
  const std::int64_t era = floor_divide(march_year, 400);
  const std::int64_t year_of_era = march_year - 400 * era;  // 0 to 399
  const std::int64_t month_from_march = month > 2 ? month - 3 : month + 9;
  const std::int64_t day_of_year = (153 * month_from_march + 2) / 5 + std::int64_t{day} - 1;
  const std::int64_t day_of_era = 365 * year_of_era + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * days_per_era + day_of_era - days_to_epoch;
}

std::uint32_t weekday_of_day(std::int64_t day) {
  const std::int64_t weekday = (day + 4) % 7;
  return static_cast<std::uint32_t>(weekday < 0 ? weekday + 7 : weekday);
}

}  // namespace nuvra
