/*
 * Turns single words of a spoken reminder into numbers, by exact search in constant tables or by
 * reading digits. Words arrive in two forms: the date and unit readers take normalised words,
 * which keep their accents, while the clock and hour-word readers take the output of time_token,
 * which has none. A word that does not fit gives no value, so the caller can go on to try another
 * form.
 */
#include "core/grammar/reminder_time_words.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/text/utf8.h"

namespace nuvra {
namespace {

// Absence is reported apart from the value because 0 is a real entry: "sunday" gives 0, an unknown
// word gives nothing.
template <typename Value, std::size_t Size>
std::optional<Value> look_up(const std::array<std::pair<std::string_view, Value>, Size>& table,
                             std::string_view word) {
  const auto found = std::ranges::find(table, word, &std::pair<std::string_view, Value>::first);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

constexpr std::array<std::pair<std::string_view, std::uint32_t>, 25> months = {{
    {"january", 1},  {"enero", 1},     {"february", 2},   {"febrero", 2},   {"march", 3},
    {"marzo", 3},    {"april", 4},     {"abril", 4},      {"may", 5},       {"mayo", 5},
    {"june", 6},     {"junio", 6},     {"july", 7},       {"julio", 7},     {"august", 8},
    {"agosto", 8},   {"september", 9}, {"septiembre", 9}, {"setiembre", 9}, {"october", 10},
    {"octubre", 10}, {"november", 11}, {"noviembre", 11}, {"december", 12}, {"diciembre", 12},
}};

// Indexed by month minus one. February has 29 because the day is checked while the phrase is read,
// before a year is chosen.
constexpr std::array<std::uint32_t, 12> month_days = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The numbers must count the week as weekday_of_day does, since days_ahead subtracts one from the
// other: Monday (1) seen from Friday (5) is (1 - 5 + 7) % 7 = 3 days ahead.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 16> weekdays = {{
    {"sunday", 0},
    {"domingo", 0},
    {"monday", 1},
    {"lunes", 1},
    {"tuesday", 2},
    {"martes", 2},
    {"wednesday", 3},
    {"miercoles", 3},
    {"mi\u00e9rcoles", 3},
    {"thursday", 4},
    {"jueves", 4},
    {"friday", 5},
    {"viernes", 5},
    {"saturday", 6},
    {"sabado", 6},
    {"s\u00e1bado", 6},
}};

constexpr std::array<std::pair<std::string_view, std::uint64_t>, 8> units = {{
    {"hour", 3'600},
    {"hours", 3'600},
    {"hora", 3'600},
    {"horas", 3'600},
    {"minute", 60},
    {"minutes", 60},
    {"minuto", 60},
    {"minutos", 60},
}};

// "una" is also an hour in spanish_hours; the position tells them apart: "en una hora" is a count,
// "la una de la tarde" an hour.
constexpr std::array<std::string_view, 4> count_words = {"a", "an", "un", "una"};

constexpr std::array<std::pair<std::string_view, std::uint32_t>, 13> spanish_hours = {{
    {"una", 1},
    {"uno", 1},
    {"dos", 2},
    {"tres", 3},
    {"cuatro", 4},
    {"cinco", 5},
    {"seis", 6},
    {"siete", 7},
    {"ocho", 8},
    {"nueve", 9},
    {"diez", 10},
    {"once", 11},
    {"doce", 12},
}};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A zero char means the character has no plain form and is to be dropped. Both cases are listed
// because time_token lower-cases ASCII letters only.
char unaccented(char32_t c) {
  switch (c) {
    case U'\u00E1':
    case U'\u00C1': return 'a';
    case U'\u00E9':
    case U'\u00C9': return 'e';
    case U'\u00ED':
    case U'\u00CD': return 'i';
    case U'\u00F1':
    case U'\u00D1': return 'n';
    case U'\u00F3':
    case U'\u00D3': return 'o';
    case U'\u00FA':
    case U'\u00DA': return 'u';
    default: return '\0';
  }
}

}  // namespace

std::optional<std::uint32_t> month_number(std::string_view word) { return look_up(months, word); }

// The month must be 1 to 12. For 0 the subtraction wraps to a huge index, and at() throws instead
// of reading outside the table.
std::uint32_t days_in_month(std::uint32_t month) { return month_days.at(month - 1); }

std::optional<std::uint32_t> weekday_number(std::string_view word) { return look_up(weekdays, word); }

std::optional<std::uint64_t> relative_unit_seconds(std::string_view word) { return look_up(units, word); }

bool is_relative_count_word(std::string_view word) {
  return std::ranges::find(count_words, word) != count_words.end();
}

std::optional<std::uint32_t> spanish_hour_number(std::string_view token) {
  return look_up(spanish_hours, token);
}

std::optional<std::uint32_t> parse_day_of_month(std::string_view word) {
  for (const std::string_view suffix : {"st", "nd", "rd", "th"}) {
    if (word.ends_with(suffix)) {
      word.remove_suffix(suffix.size());
      // One suffix at most is cut; the view is a copy, so the caller's word is unchanged.
      break;
    }
  }
  // "th" alone is empty after the cut and is refused here, as is "5pm" for its letters.
  if (word.empty() || !std::ranges::all_of(word, is_digit)) return std::nullopt;
  const auto value = read_decimal(word);
  if (!value || *value < 1 || *value > 31) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

std::optional<ClockTime> parse_clock(std::string_view token) {
  const std::size_t colon = token.find(':');
  // Without a colon the position is npos, so substr takes the whole token: "17" is read as hour
  // 17, minute 0.
  const auto hour = read_decimal(token.substr(0, colon));
  if (!hour || *hour > 23) return std::nullopt;
  if (colon == std::string_view::npos) return ClockTime{static_cast<std::uint32_t>(*hour), 0};
  const auto minute = read_decimal(token.substr(colon + 1));
  if (!minute || *minute > 59) return std::nullopt;
  return ClockTime{static_cast<std::uint32_t>(*hour), static_cast<std::uint32_t>(*minute)};
}

std::string time_token(std::string_view word) {
  std::string token;
  for (std::size_t i = 0; i < word.size();) {
    const char c = word[i];
    // The cast matters where char is signed: a byte of a multi-byte character would be negative
    // and miss this test. Such a character is decoded and stepped over whole, so its later bytes
    // are not taken as characters.
    if (static_cast<unsigned char>(c) >= 0x80) {
      const Utf8Chars::Iterator character(word, i);
      if (const char plain = unaccented(character->code_point)) token.push_back(plain);
      i += character->size;
      continue;
    }
    if (c >= 'A' && c <= 'Z') {
      token.push_back(static_cast<char>(c - 'A' + 'a'));
    } else if ((c >= 'a' && c <= 'z') || is_digit(c) || c == ':') {
      token.push_back(c);
    } else if (c == '.' && i > 0 && i + 1 < word.size() && is_digit(word[i - 1]) && is_digit(word[i + 1])) {
      // Only a dot with a digit on both sides gets here: "5.30p.m." becomes "5:30pm", its other
      // dots being dropped.
      token.push_back(':');
    }
    ++i;
  }
  return token;
}

}  // namespace nuvra
