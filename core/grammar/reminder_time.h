#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nuvra {

// The due time spoken in a reminder's text, English or Spanish ("call mom tomorrow at 5pm",
// "dentista mañana a las 8 de la mañana", "stretch in half an hour"), and the text left without
// the time and date words.
struct ReminderTime {
  std::string text;          // the remaining words joined by single spaces; never empty
  std::uint64_t due_ts = 0;  // Unix seconds

  friend bool operator==(const ReminderTime&, const ReminderTime&) = default;
};

// Reads the due time out of `text` at the instant `now` (Unix seconds) in the time zone
// `offset_minutes` (minutes that, added to local time, give UTC: 300 for UTC-5, -60 for UTC+1).
// Absent when the text holds no usable time, when nothing but time words remain, and when the time
// would fall outside the Unix seconds a reminder can hold (before 1970, or beyond 64 bits): such a
// time is refused, never wrapped. A pure function; it keeps no state.
std::optional<ReminderTime> parse_reminder_time(std::string_view text, std::uint64_t now,
                                                std::int32_t offset_minutes);

// Word positions `first` to `last`, both included.
struct WordRange {
  std::size_t first = 0;
  std::size_t last = 0;
};

// The words outside every range, joined by single spaces and trimmed of white space.
std::string remove_word_ranges(std::span<const std::string_view> words, std::span<const WordRange> ranges);

// Where a time phrase whose time word stands at `index` begins: one word earlier over a preceding
// "at", two words earlier over a preceding "a la" or "a las", else `index`. `words` are normalised.
std::size_t extend_time_phrase_start(std::span<const std::string> words, std::size_t index);

}  // namespace nuvra
