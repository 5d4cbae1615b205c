#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/decimal_number.h"

namespace nuvra {

// The word tables and token readers of spoken reminder times, English and Spanish. Unless a function
// says otherwise its word is a normalised word (normalize_token: lower-cased, letters and digits
// only, accents kept), so "mañana" and "manana" are different words and both are listed where both
// count.

// "january"/"enero" 1 to "december"/"diciembre" 12 ("setiembre" too).
std::optional<std::uint32_t> month_number(std::string_view word);

// The days a month allows, 1 to 12; February always allows 29.
std::uint32_t days_in_month(std::uint32_t month);

// "sunday"/"domingo" 0 to "saturday"/"sabado"/"sábado" 6.
std::optional<std::uint32_t> weekday_number(std::string_view word);

// "hour(s)"/"hora(s)" 3600, "minute(s)"/"minuto(s)" 60.
std::optional<std::uint64_t> relative_unit_seconds(std::string_view word);

// "a", "an", "un", "una": a count of one.
bool is_relative_count_word(std::string_view word);

// A Spanish hour word, "una"/"uno" 1 to "doce" 12, as a time token.
std::optional<std::uint32_t> spanish_hour_number(std::string_view token);

// Digits with an optional "st", "nd", "rd" or "th" after them, worth 1 to 31: "5", "05", "5th".
std::optional<std::uint32_t> parse_day_of_month(std::string_view word);

struct ClockTime {
  std::uint32_t hour = 0;
  std::uint32_t minute = 0;

  friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

// "H" or "H:MM" with H 0 to 23 and MM 0 to 59, each a decimal number (read_decimal), as a time token.
std::optional<ClockTime> parse_clock(std::string_view token);

// A word reduced to what a clock reading needs: ASCII letters (lower-cased) and digits stay, ":"
// stays, "." between two digits becomes ":", the Spanish accented vowels and "ñ" (either case) lose
// their accent, everything else is dropped. "5.30PM," gives "5:30pm"; "Mediodía" gives "mediodia".
// Takes the word as written, not normalised.
std::string time_token(std::string_view word);

}  // namespace nuvra
