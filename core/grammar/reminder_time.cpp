#include "core/grammar/reminder_time.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <vector>

#include "core/grammar/reminder_time_words.h"
#include "core/grammar/utterance_words.h"
#include "core/text/white_space_text.h"
#include "core/time/civil_date.h"

namespace nuvra {
namespace {

// Due times are worked out in 128 bits: a local day start of a 64-bit `now` plus a few days does not
// fit 64 bits, and a result outside 0 to 2^64 - 1 must be seen and refused rather than wrapped.
__extension__ typedef __int128 WideSeconds;

constexpr std::uint64_t half_hour = 1'800;

// The words of the text: as written, for the reminder text, and normalised, for comparing.
struct Words {
  std::vector<std::string_view> raw;
  std::vector<std::string> normal;

  // The normalised word at `index`, or "" past the end.
  std::string_view at(std::size_t index) const {
    if (index >= normal.size()) return {};
    return normal[index];
  }
  // The normalised word `distance` places before `index`, or "" before the start.
  std::string_view before(std::size_t index, std::size_t distance) const {
    return index >= distance ? at(index - distance) : std::string_view();
  }
};

Words split_words(std::string_view text) {
  Words words;
  words.raw = split_at_white_space(text);
  words.normal.reserve(words.raw.size());
  for (const std::string_view word : words.raw) words.normal.push_back(normalize_token(word));
  return words;
}

bool is_any_of(std::string_view word, std::initializer_list<std::string_view> choices) {
  for (const std::string_view choice : choices) {
    if (word == choice) return true;
  }
  return false;
}

bool is_manana(std::string_view word) { return is_any_of(word, {"ma\u00f1ana", "manana"}); }

// A relative form ("in 10 minutes", "en media hora"): how far ahead and which words said it.
// `overflow` marks an amount too large for 64 bits, which gives no time at all.
struct RelativeTime {
  std::uint64_t seconds = 0;
  WordRange range;
  bool overflow = false;
};

std::optional<RelativeTime> find_relative_time(const Words& words) {
  for (std::size_t i = 0; i < words.normal.size(); ++i) {
    const std::string_view word = words.normal[i];
    if (word != "in" && word != "en") continue;
    const std::string_view first = words.at(i + 1);
    const std::string_view second = words.at(i + 2);
    if (word == "en" && first == "media" && is_any_of(second, {"hora", "horas"})) {
      return RelativeTime{half_hour, {i, i + 2}};
    }
    if (word == "in" && first == "half") {
      if (is_any_of(second, {"hour", "hours"})) return RelativeTime{half_hour, {i, i + 2}};
      if (is_any_of(second, {"a", "an"}) && is_any_of(words.at(i + 3), {"hour", "hours"})) {
        return RelativeTime{half_hour, {i, i + 3}};
      }
    }
    const std::optional<std::uint64_t> unit = relative_unit_seconds(second);
    if (!unit) continue;
    std::uint64_t count = 1;
    if (!is_relative_count_word(first)) {
      const auto number = read_decimal(first);
      if (!number) {
        if (number.error() == DecimalError::TooLarge) return RelativeTime{0, {i, i + 2}, true};
        continue;
      }
      count = *number;
    }
    std::uint64_t seconds = 0;
    if (__builtin_mul_overflow(count, *unit, &seconds)) return RelativeTime{0, {i, i + 2}, true};
    if (seconds != 0) return RelativeTime{seconds, {i, i + 2}};
  }
  return std::nullopt;
}

enum class DateKind { Today, Tomorrow, DayAfterTomorrow, NextWeek, Weekday, CalendarDate };

struct DatePhrase {
  DateKind kind = DateKind::Today;
  std::uint32_t weekday = 0;  // for Weekday
  std::uint32_t month = 0;    // for CalendarDate
  std::uint32_t day = 0;      // for CalendarDate
  WordRange range;
};

// The date phrase at position `p`, the forms tried in their order of precedence.
std::optional<DatePhrase> date_phrase_at(const Words& words, std::size_t p) {
  const std::string_view word = words.at(p);
  const std::string_view next = words.at(p + 1);
  const std::string_view previous = words.before(p, 1);
  const auto starting_after = [&](std::initializer_list<std::string_view> lead_words) {
    return is_any_of(previous, lead_words) ? p - 1 : p;
  };

  if (const auto month = month_number(word)) {
    const auto day = parse_day_of_month(next);
    if (day && *day <= days_in_month(*month)) {
      return DatePhrase{DateKind::CalendarDate, 0, *month, *day, {starting_after({"on"}), p + 1}};
    }
  }
  if (const auto day = parse_day_of_month(word); day && next == "de") {
    const auto month = month_number(words.at(p + 2));
    if (month && *day <= days_in_month(*month)) {
      return DatePhrase{DateKind::CalendarDate, 0, *month, *day, {starting_after({"el"}), p + 2}};
    }
  }
  if (word == "next" && next == "week") return DatePhrase{DateKind::NextWeek, 0, 0, 0, {p, p + 1}};
  if (is_any_of(word, {"proxima", "pr\u00f3xima"}) && next == "semana") {
    return DatePhrase{DateKind::NextWeek, 0, 0, 0, {starting_after({"la"}), p + 1}};
  }
  if (word == "pasado" && is_manana(next)) {
    return DatePhrase{DateKind::DayAfterTomorrow, 0, 0, 0, {starting_after({"el"}), p + 1}};
  }
  std::optional<DateKind> day_word;
  // "de la mañana" is the morning, a part of the time of day.
  if (is_manana(word) && !(words.before(p, 2) == "de" && previous == "la")) day_word = DateKind::Tomorrow;
  if (word == "tomorrow") day_word = DateKind::Tomorrow;
  if (is_any_of(word, {"today", "hoy", "tonight"})) day_word = DateKind::Today;
  if (day_word) return DatePhrase{*day_word, 0, 0, 0, {starting_after({"on", "el", "la"}), p}};
  if (const auto weekday = weekday_number(word)) {
    // "next monday" is the same day as "monday"; the word only joins the phrase.
    std::size_t first = starting_after({"on", "el", "la"});
    if (is_any_of(previous, {"next", "proximo", "pr\u00f3ximo"})) {
      first = words.before(p, 2) == "el" ? p - 2 : p - 1;
    }
    return DatePhrase{DateKind::Weekday, *weekday, 0, 0, {first, p}};
  }
  return std::nullopt;
}

std::optional<DatePhrase> find_date_phrase(const Words& words) {
  for (std::size_t p = 0; p < words.normal.size(); ++p) {
    if (auto phrase = date_phrase_at(words, p)) return phrase;
  }
  return std::nullopt;
}

// A time of day and the words that said it. `hour` is 0 to 23, or 24 to 28 for the night that ends
// the day: its midnight ("las 12 de la noche") and the small hours after it ("la una de la noche").
struct TimePhrase {
  std::uint32_t hour = 0;
  std::uint32_t minute = 0;
  WordRange range;
};

std::uint32_t morning_hour(std::uint32_t hour) { return hour == 12 ? 0 : hour; }
std::uint32_t afternoon_hour(std::uint32_t hour) { return hour == 12 ? 12 : hour + 12; }
// "De la noche" is the evening from 5 to 11, and from 12 (or 0) to 4 the night that ends the day: "las
// 12 de la noche" is the midnight at the end of that day and "las dos de la noche" the 2:00 after it, so
// they fall on the next date; said without a date, in the coming night.
std::uint32_t night_hour(std::uint32_t hour) {
  if (hour == 0 || hour == 12) return 24;
  if (hour >= 1 && hour <= 4) return hour + 24;
  return hour + 12;
}

// Completes an open hour (a clock up to 12 or a Spanish hour word at `index`) with the words after
// it: "y media" or "y" and a minute, then "am"/"pm" or "de la mañana"/"de la tarde"/"de la noche".
std::optional<TimePhrase> complete_open_hour(const Words& words, std::size_t index, ClockTime open) {
  std::size_t next = index + 1;
  if (words.at(next) == "y") {
    if (words.at(next + 1) == "media") {
      open.minute = 30;
      next += 2;
    } else if (const auto minute = read_decimal(words.at(next + 1)); minute && *minute < 60) {
      open.minute = static_cast<std::uint32_t>(*minute);
      next += 2;
    }
  }
  const std::size_t start = extend_time_phrase_start(words.normal, index);
  if (words.at(next) == "am") return TimePhrase{morning_hour(open.hour), open.minute, {start, next}};
  if (words.at(next) == "pm") return TimePhrase{afternoon_hour(open.hour), open.minute, {start, next}};
  if (words.at(next) != "de" || words.at(next + 1) != "la") return std::nullopt;
  const std::string_view part = words.at(next + 2);
  const WordRange range{start, next + 2};
  if (is_manana(part)) return TimePhrase{morning_hour(open.hour), open.minute, range};
  if (part == "tarde") return TimePhrase{afternoon_hour(open.hour), open.minute, range};
  if (part == "noche") return TimePhrase{night_hour(open.hour), open.minute, range};
  return std::nullopt;
}

// The first time of day in the words, with the date phrase's words already blanked out.
std::optional<TimePhrase> find_time_phrase(const Words& words) {
  for (std::size_t i = 0; i < words.raw.size(); ++i) {
    if (words.raw[i].empty()) continue;
    const std::string token = time_token(words.raw[i]);
    const std::size_t start = extend_time_phrase_start(words.normal, i);
    if (token == "noon" || token == "mediodia") return TimePhrase{12, 0, {start, i}};
    if (token == "midnight" || token == "medianoche") return TimePhrase{0, 0, {start, i}};
    if (token.ends_with("am") || token.ends_with("pm")) {
      if (const auto clock = parse_clock(std::string_view(token).substr(0, token.size() - 2))) {
        if (clock->hour < 1 || clock->hour > 12) continue;
        const std::uint32_t hour =
            token.ends_with("pm") ? afternoon_hour(clock->hour) : morning_hour(clock->hour);
        return TimePhrase{hour, clock->minute, {start, i}};
      }
    }
    std::optional<ClockTime> open = parse_clock(token);
    if (open && open->hour >= 13) return TimePhrase{open->hour, open->minute, {start, i}};
    if (!open) {
      const auto hour = spanish_hour_number(token);
      if (!hour) continue;
      open = ClockTime{*hour, 0};
    }
    if (auto completed = complete_open_hour(words, i, *open)) return completed;
  }
  return std::nullopt;
}

// Whole days from the local day `today` to the day the date phrase names.
std::int64_t days_ahead(const std::optional<DatePhrase>& date, std::int64_t today, bool time_has_passed) {
  if (!date) return time_has_passed ? 1 : 0;
  switch (date->kind) {
    case DateKind::Today: return 0;
    case DateKind::Tomorrow: return 1;
    case DateKind::DayAfterTomorrow: return 2;
    case DateKind::NextWeek: return 7;
    case DateKind::Weekday: {
      const std::int64_t days = (std::int64_t{date->weekday} - weekday_of_day(today) + 7) % 7;
      return days == 0 && time_has_passed ? 7 : days;
    }
    case DateKind::CalendarDate: {
      const std::int64_t year = civil_from_days(today).year;
      const std::int64_t days = days_from_civil(year, date->month, date->day) - today;
      if (days > 0 || (days == 0 && !time_has_passed)) return days;
      return days_from_civil(year + 1, date->month, date->day) - today;
    }
  }
  return 0;
}

std::optional<ReminderTime> reminder_with_text(const Words& words, std::span<const WordRange> phrases,
                                               std::uint64_t due_ts) {
  std::string text = remove_word_ranges(words.raw, phrases);
  if (text.empty()) return std::nullopt;
  return ReminderTime{std::move(text), due_ts};
}

}  // namespace

std::optional<ReminderTime> parse_reminder_time(std::string_view text, std::uint64_t now,
                                                std::int32_t offset_minutes) {
  Words words = split_words(text);

  if (const auto relative = find_relative_time(words)) {
    std::uint64_t due_ts = 0;
    if (relative->overflow || __builtin_add_overflow(now, relative->seconds, &due_ts)) return std::nullopt;
    return reminder_with_text(words, std::array{relative->range}, due_ts);
  }

  const std::optional<DatePhrase> date = find_date_phrase(words);
  Words undated = words;
  if (date) {
    for (std::size_t i = date->range.first; i <= date->range.last; ++i) {
      undated.raw[i] = {};
      undated.normal[i].clear();
    }
  }
  const std::optional<TimePhrase> time = find_time_phrase(undated);
  if (!time) return std::nullopt;

  const std::int64_t today = local_day_number(now, offset_minutes);
  const WideSeconds today_start = WideSeconds{today} * seconds_per_day + WideSeconds{60} * offset_minutes;
  WideSeconds time_of_day = WideSeconds{3'600} * time->hour + WideSeconds{60} * time->minute;
  // Without a date, the small hours of the night are the coming ones: "la una de la noche" said at
  // 00:30 is 01:00 today, half an hour away, not the night after.
  if (!date && time->hour > 24 && today_start + time_of_day - seconds_per_day >= WideSeconds{now}) {
    time_of_day -= seconds_per_day;
  }
  const bool time_has_passed = today_start + time_of_day < WideSeconds{now};
  const WideSeconds due =
      today_start + WideSeconds{days_ahead(date, today, time_has_passed)} * seconds_per_day + time_of_day;
  if (due < 0 || due > WideSeconds{std::numeric_limits<std::uint64_t>::max()}) return std::nullopt;

  std::vector<WordRange> phrases{time->range};
  if (date) phrases.push_back(date->range);
  return reminder_with_text(words, phrases, static_cast<std::uint64_t>(due));
}

std::string remove_word_ranges(std::span<const std::string_view> words, std::span<const WordRange> ranges) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const bool removed = std::ranges::any_of(
        ranges, [i](const WordRange& range) { return i >= range.first && i <= range.last; });
    if (removed) continue;
    if (!text.empty()) text += ' ';
    text += words[i];
  }
  return std::string(trim_white_space(text));
}

std::size_t extend_time_phrase_start(std::span<const std::string> words, std::size_t index) {
  if (index >= 1 && index <= words.size() && words[index - 1] == "at") return index - 1;
  if (index >= 2 && index <= words.size() && words[index - 2] == "a" &&
      (words[index - 1] == "la" || words[index - 1] == "las")) {
    return index - 2;
  }
  return index;
}

}  // namespace nuvra
