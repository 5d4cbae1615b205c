/*
 * Checks that a reminder sentence is split into its text and a due time in Unix seconds. Most
 * sentences go through expect_readings, which parses each one at seven different moments and
 * compares the result with expected_due, a second calculation built on the C library's calendar.
 * Separate tables with fixed times cover the small hours of the night, 29 February, 64-bit limits
 * and extreme offsets. The last tests take the helpers for word ranges and single tokens on their
 * own. Offsets are in minutes and count positive to the west, so UTC+1 is -60 and UTC-5 is 300.
 */
#include "core/grammar/reminder_time.h"

#include <gtest/gtest.h>

#include <time.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/grammar/reminder_time_words.h"

namespace nuvra {

// Stands in nuvra and not in the unnamed namespace below, because GoogleTest finds it by
// argument-dependent lookup on ReminderTime, which does not look into unnamed namespaces.
void PrintTo(const ReminderTime& reminder, std::ostream* out) {
  *out << "{\"" << reminder.text << "\", " << reminder.due_ts << "}";
}

namespace {

// Expected due times are worked out from the C library's calendar (timegm, gmtime_r), by searching
// day after day, not from the parser's own day arithmetic.

// The Unix time of a local date and time; days and minutes beyond their ranges run on.
std::uint64_t local_time(int year, int month, int day, int hour, int minute, std::int32_t offset) {
  tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  // The offset is added to get from local time to UTC: 10:15 at offset -60 is 09:15 UTC. timegm
  // ignores the time zone of the machine and carries excess days over, so 32 March becomes 1
  // April.
  return static_cast<std::uint64_t>(timegm(&parts) + 60 * std::int64_t{offset});
}

// The inverse of local_time. The subtraction is done in signed numbers, so a moment just after
// 1970 with a western offset becomes a negative local time instead of wrapping. gmtime_r then
// splits the shifted value without applying the machine's own time zone.
tm local_parts(std::uint64_t time, std::int32_t offset) {
  const auto local = static_cast<time_t>(static_cast<std::int64_t>(time) - 60 * std::int64_t{offset});
  tm parts{};
  gmtime_r(&local, &parts);
  return parts;
}

// The name goes into failure messages, since the same sentence is tried at each of these moments
// and may fail at just one of them.
struct Now {
  const char* name;
  std::uint64_t time;
  std::int32_t offset;
};

// Monday 2 March 2026 and other days that move the readings about.
const Now nows[] = {
    {"a Monday before 9 am at UTC", local_time(2026, 3, 2, 7, 30, 0), 0},
    {"a Monday after 9 am at UTC+1", local_time(2026, 3, 2, 10, 15, -60), -60},
    {"the last day of a month late in the evening at UTC-5", local_time(2026, 3, 31, 22, 45, 300), 300},
    {"28 February of a non-leap year at UTC+5:30", local_time(2026, 2, 28, 12, 0, -330), -330},
    {"new year's eve before midnight at UTC-8", local_time(2026, 12, 31, 23, 50, 480), 480},
    {"a Sunday night at UTC+14", local_time(2026, 6, 14, 21, 5, -840), -840},
    {"just after local midnight at UTC-3", local_time(2026, 5, 20, 0, 10, 180), 180},
};

// What a text should give, said at some `now`.
struct Expect {
  // The kind decides which of the fields below count; the others stay zero and are not looked at.
  enum class Kind { Nothing, In, Upcoming, OnDay, NextWeekday, NextDate } kind = Kind::Nothing;
  std::int64_t seconds = 0;  // In
  int days = 0;              // OnDay: days from today
  int weekday = 0;           // NextWeekday, Sunday 0
  int month = 0;             // NextDate
  int day = 0;               // NextDate
  int hour = 0;
  int minute = 0;

  // These factories fill the struct by position. The fields are nearly all plain integers, so
  // changing their order would put values into the wrong ones without a compile error.
  static Expect nothing() { return {}; }
  static Expect in(std::int64_t seconds) { return {Kind::In, seconds}; }
  // The next H:M at or after now: today's, or tomorrow's once it has passed.
  static Expect upcoming(int hour, int minute) { return {Kind::Upcoming, 0, 0, 0, 0, 0, hour, minute}; }
  static Expect on_day(int days, int hour, int minute) {
    return {Kind::OnDay, 0, days, 0, 0, 0, hour, minute};
  }
  // The first such weekday from today on whose H:M has not passed.
  static Expect next_weekday(int weekday, int hour, int minute) {
    return {Kind::NextWeekday, 0, 0, weekday, 0, 0, hour, minute};
  }
  // The first such date from today on whose H:M has not passed.
  static Expect next_date(int month, int day, int hour, int minute) {
    return {Kind::NextDate, 0, 0, 0, month, day, hour, minute};
  }
};

// An empty result means that the parser should find no time. Everything but In is reckoned from
// the local date of `now`, which can differ from the UTC date: 22:45 on 31 March at offset 300 is
// already 1 April in UTC.
std::optional<std::uint64_t> expected_due(const Expect& expect, const Now& now) {
  const tm today = local_parts(now.time, now.offset);
  // The expected clock time, `days` after today's local date. Adding to tm_mday is enough at the
  // end of a month, since local_time lets the day run on.
  const auto at = [&](int days) {
    return local_time(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday + days, expect.hour,
                      expect.minute, now.offset);
  };
  // Takes the first day that matches and whose clock time is not past; a time equal to `now` still
  // counts. For Monday at 9:00, a Monday at 07:30 gives the same day, and a Monday at 10:15 gives
  // the one seven days later. The limit of 1,000 days only ends the loop, as a weekday or a yearly
  // date turns up well before it.
  const auto first_day = [&](auto matches) -> std::optional<std::uint64_t> {
    for (int days = 0; days < 1'000; ++days) {
      const tm day = local_parts(at(days), now.offset);
      if (matches(day) && at(days) >= now.time) return at(days);
    }
    return std::nullopt;
  };
  switch (expect.kind) {
    case Expect::Kind::Nothing: return std::nullopt;
    // An amount of time is added to the moment itself, so the offset plays no part.
    case Expect::Kind::In: return now.time + static_cast<std::uint64_t>(expect.seconds);
    case Expect::Kind::Upcoming: return at(0) >= now.time ? at(0) : at(1);
    // A named day is taken at its word even if the clock time is past: "today at 8am" said at
    // 10:15 is due more than two hours before `now`.
    case Expect::Kind::OnDay: return at(expect.days);
    case Expect::Kind::NextWeekday:
      return first_day([&](const tm& day) { return day.tm_wday == expect.weekday; });
    case Expect::Kind::NextDate:
      return first_day(
          [&](const tm& day) { return day.tm_mon + 1 == expect.month && day.tm_mday == expect.day; });
  }
  return std::nullopt;
}

struct ReminderCase {
  std::string_view text;
  std::string_view reminder;  // the text left; unused when nothing is expected
  Expect expect;
};

// Parses each sentence at each moment in `nows`. Failures are recorded and the loop goes on, so
// one run shows every sentence and moment that disagree.
void expect_readings(std::span<const ReminderCase> cases) {
  for (const Now& now : nows) {
    for (const ReminderCase& c : cases) {
      const std::optional<ReminderTime> parsed = parse_reminder_time(c.text, now.time, now.offset);
      const std::optional<std::uint64_t> due = expected_due(c.expect, now);
      if (!due) {
        EXPECT_EQ(parsed, std::nullopt) << c.text << " / " << now.name;
        continue;
      }
      // Reported here and skipped, because the checks below dereference `parsed`.
      if (!parsed) {
        ADD_FAILURE() << "no time in \"" << c.text << "\" / " << now.name;
        continue;
      }
      EXPECT_EQ(parsed->text, c.reminder) << c.text << " / " << now.name;
      // The unsigned difference wraps when the parsed time is too early; the cast to signed turns
      // it back into a readable number, such as -3600 for an hour early.
      EXPECT_EQ(parsed->due_ts, *due) << c.text << " / " << now.name << ": off by "
                                      << static_cast<std::int64_t>(parsed->due_ts - *due) << " s";
    }
  }
}

using E = Expect;

// A reading needs both a time and some text left over, so "in 10 minutes" alone gives nothing. A
// bare hour such as "at 5" could be morning or evening and is refused, while "at 17" is clear. A
// relative amount wins over a clock time, which then stays in the text, as in "check the oven at
// 5pm". With the day put first, "5 March" is not read as a date: it stays in the text and only
// 14:30 counts.
TEST(ParseReminderTime, ReadsEnglishTimes) {
  const ReminderCase cases[] = {
      {"call mom in 10 minutes", "call mom", E::in(600)},
      {"in 10 minutes", "", E::nothing()},
      {"in an hour stretch", "stretch", E::in(3'600)},
      {"stretch in half an hour", "stretch", E::in(1'800)},
      {"water the plants in half hour", "water the plants", E::in(1'800)},
      {"check the oven in +5 minutes", "check the oven", E::in(300)},
      {"check the oven in a minute at 5pm", "check the oven at 5pm", E::in(60)},
      // A count of nothing is no relative time; the clock reading after it is.
      {"call mom in 0 minutes at 5pm", "call mom in 0 minutes", E::upcoming(17, 0)},
      {"call mom tomorrow at 5pm", "call mom", E::on_day(1, 17, 0)},
      {"call mom tomorrow at 5", "", E::nothing()},
      {"call mom tomorrow at 17", "call mom", E::on_day(1, 17, 0)},
      {"report on March 5th at 14:30", "report", E::next_date(3, 5, 14, 30)},
      {"report on 5 March at 14:30", "report on 5 March", E::upcoming(14, 30)},
      {"standup monday 9am", "standup", E::next_weekday(1, 9, 0)},
      {"standup next Monday at 9am", "standup", E::next_weekday(1, 9, 0)},
      {"meet Ann on Friday at 6:15pm", "meet Ann", E::next_weekday(5, 18, 15)},
      {"pay rent today at 8am", "pay rent", E::on_day(0, 8, 0)},
      {"call Bob tonight at 9 pm", "call Bob", E::on_day(0, 21, 0)},
      {"sleep 12am", "sleep", E::upcoming(0, 0)},
      {"sleep 12pm", "sleep", E::upcoming(12, 0)},
      {"medicine 5.30pm", "medicine", E::upcoming(17, 30)},
      {"call Bob at 7:45 p.m.", "call Bob", E::upcoming(19, 45)},
      {"review next week at 10am", "review", E::on_day(7, 10, 0)},
      {"lunch at noon", "lunch", E::upcoming(12, 0)},
      {"backup at midnight", "backup", E::upcoming(0, 0)},
      {"close the books December 31 at 23:59", "close the books", E::next_date(12, 31, 23, 59)},
      {"call Bob at 13pm", "", E::nothing()},
      {"call Bob at 24:00", "", E::nothing()},
      {"at 5pm", "", E::nothing()},
      {"ship it tomorrow", "", E::nothing()},
      {"buy milk", "", E::nothing()},
  };
  expect_readings(cases);
}

// "Mañana" is both tomorrow and the morning, and one sentence may use both: "mañana a las 8 de la
// mañana" is 8:00 on the next day. Here the day comes first in a date, so "el 5 de marzo" is read.
// "A la medianoche" is removed whole, but "a mediodía" leaves its "a" behind in "comer a", since a
// lone "a" is not taken as part of the time.
TEST(ParseReminderTime, ReadsSpanishTimes) {
  const ReminderCase cases[] = {
      {"llamar a Ana en media hora", "llamar a Ana", E::in(1'800)},
      {"llamar a Ana en 2 horas", "llamar a Ana", E::in(7'200)},
      {"estirar en una hora", "estirar", E::in(3'600)},
      {"estirar en 15 minutos", "estirar", E::in(900)},
      {"dentista mañana a las 8 de la mañana", "dentista", E::on_day(1, 8, 0)},
      {"dentista manana a las 8 de la manana", "dentista", E::on_day(1, 8, 0)},
      {"cita el 5 de marzo a las 10 y media de la mañana", "cita", E::next_date(3, 5, 10, 30)},
      {"gimnasio pasado mañana a las 7 de la tarde", "gimnasio", E::on_day(2, 19, 0)},
      {"revisar la próxima semana a las 10 de la mañana", "revisar", E::on_day(7, 10, 0)},
      {"reunión el próximo lunes a las 9am", "reunión", E::next_weekday(1, 9, 0)},
      {"reunión el lunes a las 9 de la mañana", "reunión", E::next_weekday(1, 9, 0)},
      {"el miércoles a las 3 de la tarde clase", "clase", E::next_weekday(3, 15, 0)},
      {"cita el sábado a la una de la tarde", "cita", E::next_weekday(6, 13, 0)},
      {"cena hoy a las 9 de la noche", "cena", E::on_day(0, 21, 0)},
      {"llamar a las cinco y 15 de la tarde", "llamar", E::upcoming(17, 15)},
      {"comer a mediodía", "comer a", E::upcoming(12, 0)},
      {"copia de seguridad a la medianoche", "copia de seguridad", E::upcoming(0, 0)},
      // "Las 12 de la noche" is the midnight that ends the day: without a date the coming one.
      {"dormir 12 de la noche", "dormir", E::on_day(1, 0, 0)},
      {"llamar a las 12 de la noche", "llamar", E::on_day(1, 0, 0)},
      {"pagar hoy a las 12 de la noche", "pagar", E::on_day(1, 0, 0)},
      {"viaje mañana a las doce de la noche", "viaje", E::on_day(2, 0, 0)},
      {"apagar a las 12 y media de la noche", "apagar", E::on_day(1, 0, 30)},
      // From one to four "de la noche" is the night that follows the day named, like its midnight;
      // without a day, the coming one.
      {"llamar a la una de la noche", "llamar", E::upcoming(1, 0)},
      {"dormir hoy a las dos de la noche", "dormir", E::on_day(1, 2, 0)},
      {"salir mañana a las cuatro de la noche", "salir", E::on_day(2, 4, 0)},
      {"volver a las 4 de la noche", "volver", E::upcoming(4, 0)},
      {"apagar a las 0 de la noche", "apagar", E::on_day(1, 0, 0)},
      {"cerrar a las dos y media de la noche", "cerrar", E::upcoming(2, 30)},
      {"tren pasado mañana a las 3 y 15 de la noche", "tren", E::on_day(3, 3, 15)},
      {"cena a las cinco de la noche", "cena", E::upcoming(17, 0)},
      {"cena mañana a las 5 de la noche", "cena", E::on_day(1, 17, 0)},
      {"leer a las once y media de la noche", "leer", E::upcoming(23, 30)},
      {"llamar a las 5", "", E::nothing()},
      {"llamar a las 25 de la tarde", "", E::nothing()},
      {"a las 8 de la mañana", "", E::nothing()},
      {"comprar pan mañana", "", E::nothing()},
  };
  expect_readings(cases);
}

// Around Saturday 7 March 2026: the small hours after a named day fall on the next date, and said
// without a day they are the coming ones.
TEST(ParseReminderTime, TheSmallHoursOfTheNightAreTheOnesAfterTheDayNamedOrTheComingOnes) {
  // `due` is written out as a fixed time, because no kind of Expect describes a night hour that
  // belongs to the weekday before it.
  struct Case {
    const char* name;
    const char* text;
    std::uint64_t now;
    std::int32_t offset;
    std::uint64_t due;
  };
  constexpr const char* saturday = "fiesta el sábado a la una de la noche";
  constexpr const char* undated = "fiesta a la una de la noche";
  // In the third case Saturday ended half an hour ago. "El sábado" therefore means 14 March, and
  // its small hours are 01:00 on the 15th, although 01:00 on the 8th is still ahead. The undated
  // cases close in on the limit: at 01:00 exactly the reminder is due at once, and at 01:05 it
  // moves to the next night.
  const Case cases[] = {
      {"earlier in the week", saturday, local_time(2026, 3, 2, 10, 0, 0), 0, local_time(2026, 3, 8, 1, 0, 0)},
      {"late on that Saturday", saturday, local_time(2026, 3, 7, 23, 30, 0), 0,
       local_time(2026, 3, 8, 1, 0, 0)},
      {"in the small hours after it", saturday, local_time(2026, 3, 8, 0, 30, 0), 0,
       local_time(2026, 3, 15, 1, 0, 0)},
      {"undated, in the evening", undated, local_time(2026, 3, 7, 22, 0, 0), 0,
       local_time(2026, 3, 8, 1, 0, 0)},
      {"undated, just after midnight", undated, local_time(2026, 3, 8, 0, 30, 0), 0,
       local_time(2026, 3, 8, 1, 0, 0)},
      {"undated, at that very minute", undated, local_time(2026, 3, 8, 1, 0, 0), 0,
       local_time(2026, 3, 8, 1, 0, 0)},
      {"undated, just after it", undated, local_time(2026, 3, 8, 1, 5, 0), 0,
       local_time(2026, 3, 9, 1, 0, 0)},
      {"undated, an hour ahead of UTC", undated, local_time(2026, 3, 8, 0, 30, -60), -60,
       local_time(2026, 3, 8, 1, 0, -60)},
  };
  for (const Case& c : cases) {
    // Compares the whole ReminderTime, so "el sábado a la una de la noche" must also be gone from
    // the text.
    EXPECT_EQ(parse_reminder_time(c.text, c.now, c.offset), (ReminderTime{"fiesta", c.due})) << c.name;
  }
}

// The replacement is chosen year by year and no year is skipped. At 10:00 on 1 March 2026 that
// year's 9:00 is past, so the next is 1 March 2027, not the real 29 February of 2028. From June
// 2027 the next one falls in 2028, which has the day.
TEST(ParseReminderTime, AFebruary29ThatTheYearLacksIsTheFirstOfMarch) {
  struct Case {
    std::uint64_t now;
    std::uint64_t due;
  };
  const Case cases[] = {
      {local_time(2026, 2, 10, 12, 0, 0), local_time(2026, 3, 1, 9, 0, 0)},
      {local_time(2026, 2, 28, 12, 0, 0), local_time(2026, 3, 1, 9, 0, 0)},
      {local_time(2026, 3, 1, 8, 0, 0), local_time(2026, 3, 1, 9, 0, 0)},
      {local_time(2026, 3, 1, 10, 0, 0), local_time(2027, 3, 1, 9, 0, 0)},
      {local_time(2027, 6, 1, 10, 0, 0), local_time(2028, 2, 29, 9, 0, 0)},
      {local_time(2028, 2, 29, 8, 0, 0), local_time(2028, 2, 29, 9, 0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_reminder_time("renew permit february 29 at 9am", c.now, 0),
              (ReminderTime{"renew permit", c.due}))
        << c.now;
  }
}

// Due times are unsigned 64-bit seconds, where a sum that is too large would wrap to a small
// number and look like a time long past. Each limit is tried with input that must give no time,
// and two cases sit right on the edge and must still work.
TEST(ParseReminderTime, GivesNoTimeRatherThanAWrappedOne) {
  constexpr auto max = std::numeric_limits<std::uint64_t>::max();
  constexpr std::uint64_t now = 1'772'440'200;  // 2026-03-02 08:30 UTC
  struct Case {
    const char* name;
    std::string_view text;
    std::uint64_t now;
    std::int32_t offset;
    std::optional<std::uint64_t> due;
  };
  // Five minutes are 300 seconds: max - 300 reaches max exactly, while max - 299 would wrap to 0.
  // For the time before 1970, `now` is 0 and the offset 600, so it is 14:00 on 31 December 1969
  // locally, and 8:00 that day is 18:00 UTC, six hours before zero. A due time of 0 is valid,
  // which is why an absent time needs the optional. An oversized day is not read as a date, so the
  // clock after it counts alone.
  const Case cases[] = {
      {"a count beyond 64 bits", "call in 99999999999999999999999 minutes", now, 0, std::nullopt},
      {"a count beyond 64 bits refuses the clock after it", "call in 99999999999999999999999 minutes at 5pm",
       now, 0, std::nullopt},
      {"a count times its unit beyond 64 bits", "call in 18446744073709551615 hours", now, 0, std::nullopt},
      {"now plus the amount beyond 64 bits", "call in 5 minutes", max - 299, 0, std::nullopt},
      {"now plus the amount at the very end", "call in 5 minutes", max - 300, 0, max},
      {"a clock time beyond 64 bits", "call at 11pm", max - 60, 0, std::nullopt},
      {"a clock time before 1970", "call today at 8am", 0, 600, std::nullopt},
      {"a clock time at the first second of 1970", "call at midnight", 0, 0, 0},
      {"a digit run as a day", "call on march 99999999999999999999999 at 5pm", now, 0,
       local_time(2026, 3, 2, 17, 0, 0)},
      {"a digit run as an hour", "call at 99999999999999999999999 pm", now, 0, std::nullopt},
      {"a digit run as minutes", "call at 5:99999999999999999999999pm", now, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_reminder_time(c.text, c.now, c.offset);
    // ASSERT ends the test on a mismatch. After it both values are present or both absent, so a
    // parsed result makes it valid to dereference `c.due`.
    ASSERT_EQ(parsed.has_value(), c.due.has_value()) << c.name;
    if (parsed) {
      EXPECT_EQ(parsed->due_ts, *c.due) << c.name;
    }
  }
}

// Nothing here says which time is right, only that a result lies close to `now`. An offset that
// overflowed on the way to seconds would throw it thousands of years off: the largest is
// 2,147,483,647 minutes, about 4,083 years, and needs more than 32 bits once multiplied by 60.
TEST(ParseReminderTime, ExtremeOffsetsStayNearNow) {
  constexpr auto max = std::numeric_limits<std::uint64_t>::max();
  // max / 2 is the largest value that still fits a signed 64-bit number, and max does not fit one.
  for (const std::uint64_t now : {std::uint64_t{0}, std::uint64_t{1'772'440'200}, max / 2, max}) {
    for (const std::int32_t offset :
         {std::numeric_limits<std::int32_t>::min(), -1, 1, std::numeric_limits<std::int32_t>::max()}) {
      for (const std::string_view text : {"call at 11pm", "call at midnight", "call next week at 9am",
                                          "call december 31 at 23:59", "call on sunday at noon"}) {
        const auto parsed = parse_reminder_time(text, now, offset);
        // Having no time is acceptable, as a due time may fall outside the 64-bit range. It does
        // for 11pm at max with a zero offset, for example, and shifted clocks can do the same.
        if (!parsed) continue;
        // Never before the start of today's local day, never more than two years ahead.
        if (parsed->due_ts < now) {
          // The branches keep the unsigned subtraction from wrapping. A time before `now` can only
          // be a clock time earlier on the same local day, so it is less than 86,400 seconds back.
          EXPECT_LT(now - parsed->due_ts, std::uint64_t{86'400}) << text << " " << now << " " << offset;
        } else {
          EXPECT_LE(parsed->due_ts - now, std::uint64_t{800} * 86'400) << text << " " << now << " " << offset;
        }
      }
    }
  }
}

// Ranges hold word indexes and include both ends: {3, 4} is "at 5pm" and {2, 2} is "tomorrow".
// They may come in any order and may overlap, as with {0, 1} and {1, 2}, which together remove the
// first three words.
TEST(RemoveWordRanges, JoinsTheWordsOutsideTheRanges) {
  const std::vector<std::string_view> words = {"call", "mom", "tomorrow", "at", "5pm"};
  const WordRange time[] = {{3, 4}, {2, 2}};
  EXPECT_EQ(remove_word_ranges(words, time), "call mom");
  const WordRange overlapping[] = {{0, 1}, {1, 2}};
  EXPECT_EQ(remove_word_ranges(words, overlapping), "at 5pm");
  const WordRange everything[] = {{0, 4}};
  EXPECT_EQ(remove_word_ranges(words, everything), "");
  EXPECT_EQ(remove_word_ranges(words, {}), "call mom tomorrow at 5pm");
}

// Takes the index of the time itself and returns where its phrase starts. From "5" at index 3 it
// goes back over "las" and "a" to 1, and from the "6" at index 5 over "at" to 4. At index 0 there
// is no word before it to look at.
TEST(ExtendTimePhraseStart, TakesInAtAndALaOrALas) {
  const std::vector<std::string> words = {"llamar", "a",  "las", "5", "at", "6",
                                          "a",      "la", "una", "y", "a",  "7"};
  EXPECT_EQ(extend_time_phrase_start(words, 3), 1u);
  EXPECT_EQ(extend_time_phrase_start(words, 5), 4u);
  EXPECT_EQ(extend_time_phrase_start(words, 8), 6u);
  EXPECT_EQ(extend_time_phrase_start(words, 11), 11u);  // a lone "a" stays
  EXPECT_EQ(extend_time_phrase_start(words, 0), 0u);
}

// A clock is an hour from 0 to 23 with optional minutes from 0 to 59 and at most one leading plus;
// 24 is refused, not turned into 0. A day of the month runs from 1 to 31 whatever the month, and
// may carry an ending such as "th".
TEST(ReminderTimeTokens, ReadClocksAndDays) {
  EXPECT_EQ(parse_clock("5"), (ClockTime{5, 0}));
  EXPECT_EQ(parse_clock("+5:07"), (ClockTime{5, 7}));
  EXPECT_EQ(parse_clock("23:59"), (ClockTime{23, 59}));
  EXPECT_EQ(parse_clock("0"), (ClockTime{0, 0}));
  for (const std::string_view no_clock : {"24", "5:60", "", ":30", "5:", "5:3a", "-5", "++5", "1:2:3"}) {
    EXPECT_EQ(parse_clock(no_clock), std::nullopt) << no_clock;
  }
  EXPECT_EQ(parse_day_of_month("5th"), 5u);
  EXPECT_EQ(parse_day_of_month("31"), 31u);
  EXPECT_EQ(parse_day_of_month("01"), 1u);
  for (const std::string_view no_day : {"0", "32", "th", "5x", "99999999999999999999999"}) {
    EXPECT_EQ(parse_day_of_month(no_day), std::nullopt) << no_day;
  }
  // A dot between digits becomes a colon, so "5.30PM," and "5:30pm" end up as the same token. A
  // dot before "pm" is dropped instead, and accents are folded as in other match words.
  EXPECT_EQ(time_token("5.30PM,"), "5:30pm");
  EXPECT_EQ(time_token("Mediodía"), "mediodia");
  EXPECT_EQ(time_token("5.pm"), "5pm");
  EXPECT_EQ(time_token("(14:30)"), "14:30");
  // The literal is split because a hex escape takes in all hex digits that follow, and "\xff5"
  // would be read as one escape. The byte 0xFF is not valid UTF-8 and is dropped.
  EXPECT_EQ(time_token("\xff"
                       "5"),
            "5");
}

}  // namespace
}  // namespace nuvra
