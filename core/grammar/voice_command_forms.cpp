/*
 * Recognises the spoken command forms by comparing an utterance's words with small word tables
 * anchored at its start or its end. Comparisons use the normalised match words, while arguments
 * and longer texts are rebuilt from the raw words at the same indexes, so both lists must stay
 * aligned. Several forms build on others: the prefix form calls the tag form on what follows the
 * prefix, and the two forms for a misheard wake word put the real one in its place and run the
 * ordinary matchers again. The only state kept between calls is constant tables, so a result
 * depends on the words and the language alone.
 */
#include "core/grammar/voice_command_forms.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/unicode_properties.h"
#include "core/text/utf8.h"

namespace nuvra {
namespace {

using WordList = std::span<const std::string_view>;

// Compared with match words, so entries here and in the tables below must be lower-case, free of
// accents and free of punctuation; an entry such as "transcripción" could never match.
constexpr std::array<std::string_view, 9> cloud_words = {"cloud", "crowd", "clout", "kloud", "nubes",
                                                         "loud",  "nube",  "nuve",  "lube"};

// The single words each form looks for, per language.
struct FormWords {
  WordList tag;
  WordList open;
  // A single word, unlike the lists around it, so it is compared with == and allows no misheard
  // variants.
  std::string_view history;
  WordList email;
  WordList reply;
  WordList clip;
};

constexpr std::array<std::string_view, 1> english_tag_words = {"tag"};
constexpr std::array<std::string_view, 2> spanish_tag_words = {"etiqueta", "tiqueta"};
constexpr std::array<std::string_view, 1> english_open_words = {"open"};
constexpr std::array<std::string_view, 2> spanish_open_words = {"abre", "abrir"};
constexpr std::array<std::string_view, 2> english_email_words = {"email", "ebayle"};
constexpr std::array<std::string_view, 6> spanish_email_words = {"correo",  "korreo",  "koreo",
                                                                 "korreos", "correos", "coreo"};
constexpr std::array<std::string_view, 1> english_reply_words = {"reply"};
constexpr std::array<std::string_view, 2> spanish_reply_words = {"responde", "responder"};
constexpr std::array<std::string_view, 1> english_clip_words = {"clip"};
constexpr std::array<std::string_view, 2> spanish_clip_words = {"recorte", "rrecorte"};

constexpr FormWords english_form_words{english_tag_words,   english_open_words,  "history",
                                       english_email_words, english_reply_words, english_clip_words};
constexpr FormWords spanish_form_words{spanish_tag_words,   spanish_open_words,  "historial",
                                       spanish_email_words, spanish_reply_words, spanish_clip_words};

const FormWords& form_words(bool spanish) { return spanish ? spanish_form_words : english_form_words; }

// Spanish "kovi correo" as the recogniser splits it, with nothing after it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> spanish_split_email_words = {{
    {"cor", "reo"},
    {"co", "reo"},
    {"co", "leo"},
    {"ko", "reo"},
    {"co", "rreo"},
    {"co", "reos"},
}};

// Directive phrases, tried in order; the command's word is filled in from the word after the
// phrase.
std::span<const CommandPhrase> directive_phrases(bool spanish) {
  // Built on the first call and kept for the rest of the run, so the returned span stays valid.
  // Every row starts with the wake word and has it nowhere else, and all are compared directly
  // before the last word, so no two of these rows can fit the same utterance.
  static const std::vector<CommandPhrase> english = {
      {"kovi clean up", voice::SetCleanup{}},
      {"kovi transcription", voice::SetTranscription{}},
      {"kovi cleanup", voice::SetCleanup{}},
  };
  static const std::vector<CommandPhrase> spanish_rows = {
      {"kovi transcripcion", voice::SetTranscription{}},
      {"kovi transcription", voice::SetTranscription{}},
      {"kovi limpieza", voice::SetCleanup{}},
      {"kovi limpia", voice::SetCleanup{}},
      {"kovi mi pieza", voice::SetCleanup{}},
      {"kovi me empieza", voice::SetCleanup{}},
      {"kovi empieza", voice::SetCleanup{}},
      {"kovi ni empieza", voice::SetCleanup{}},
      {"kovi dimpieza", voice::SetCleanup{}},
      {"kovi impieza", voice::SetCleanup{}},
      {"kovi limpia es la", voice::SetCleanup{}},
  };
  return spanish ? spanish_rows : english;
}

bool is_one_of(std::string_view word, WordList list) { return std::ranges::find(list, word) != list.end(); }

// Whether the match words from `at` are exactly `phrase`, word for word.
bool words_equal_at(const UtteranceWords& words, std::size_t at, std::span<const std::string_view> phrase) {
  // The first test keeps the unsigned subtraction from wrapping: with 3 words and `at` 4, 3 - 4
  // would become a huge number and pass the length test.
  if (at > words.size() || words.size() - at < phrase.size()) return false;
  return std::ranges::equal(phrase, std::span(words.match).subspan(at, phrase.size()));
}

bool is_wake_word(const UtteranceWords& words, std::size_t at) {
  return at < words.size() && words.match[at] == wake_word;
}

ParsedVoiceCommand result(VoiceCommand command, std::string argument = {}) {
  return ParsedVoiceCommand{std::move(command), std::move(argument), std::nullopt};
}

// A tag, query or directive word: the last raw word's letters and digits, lower-cased but not
// accent-folded, so "Mañana!" names the tag "mañana".
std::string last_word_name(const UtteranceWords& words) { return normalize_token(words.raw.back()); }

// The text with every trailing character that is not a letter or digit removed.
std::string_view trim_trailing_non_alphanumeric(std::string_view text) {
  // Byte offset just past the last letter or digit seen so far. Punctuation between words survives
  // because a later letter moves the end beyond it: "e-mail app!" gives "e-mail app". A text
  // without letters or digits leaves it at 0 and gives an empty view.
  std::size_t end = 0;
  for (const Utf8Char& c : Utf8Chars(text)) {
    if (is_alphanumeric(c.code_point)) end = c.offset + c.size;
  }
  return text.substr(0, end);
}

// The words with the first one read as the wake word, for forms reached through a shortened or
// aliased wake word.
UtteranceWords with_wake_word_first(const UtteranceWords& words) {
  // Only the match word changes. The raw word stays as spoken, so an argument that includes the
  // first word still reads "Covey" or "Ko".
  UtteranceWords copy = words;
  if (!copy.match.empty()) copy.match.front() = std::string(wake_word);
  return copy;
}

// "kovi <open word> <tag or history word> <name>" at the end; the index of "kovi" when it fits.
std::optional<std::size_t> open_phrase_start(const UtteranceWords& words, bool spanish, bool history) {
  const std::size_t n = words.size();
  // Four words are the shortest fit, and the test also keeps the n - 4 below from wrapping. In
  // "buy milk kovi open tag work" n is 6 and the result is 2, so the caller's argument is the
  // words before index 2, "buy milk". The last word is not examined here; callers reject it when
  // it normalises to nothing.
  if (n < 4) return std::nullopt;
  const FormWords& language = form_words(spanish);
  const std::string_view third = words.match[n - 2];
  const bool third_fits = history ? third == language.history : is_one_of(third, language.tag);
  if (!is_wake_word(words, n - 4) || !is_one_of(words.match[n - 3], language.open) || !third_fits) {
    return std::nullopt;
  }
  return n - 4;
}

}  // namespace

std::optional<ParsedVoiceCommand> match_cloud_instruction(const UtteranceWords& words) {
  if (words.size() < 2 || !is_wake_word(words, 0) || !is_one_of(words.match[1], cloud_words))
    return std::nullopt;
  // With just two words the range is empty and the command carries an empty instruction; it still
  // counts as a match.
  return result(voice::CloudInstruction{words.raw_text(2, words.size())});
}

std::optional<ParsedVoiceCommand> match_trailing_phrase(const UtteranceWords& words,
                                                        std::span<const CommandPhrase> rows) {
  const std::size_t n = words.size();
  // The first fitting row wins, so where one row's words end another's, the longer row has to come
  // first. A row that covers the whole utterance matches with an empty argument.
  for (const CommandPhrase& row : rows) {
    if (row.words.size() > n) continue;
    const std::size_t start = n - row.words.size();
    if (words_equal_at(words, start, row.words)) return result(row.command, words.raw_text(0, start));
  }
  return std::nullopt;
}

std::optional<ParsedVoiceCommand> match_prefix_phrase(const UtteranceWords& words,
                                                      std::span<const CommandPhrase> rows, bool spanish) {
  const std::size_t n = words.size();
  for (const CommandPhrase& row : rows) {
    // Demands at least one word after the prefix; a bare prefix phrase is left to other forms. As
    // in the trailing form, the first fitting row decides, so a longer row must precede a shorter
    // one that begins it.
    if (n <= row.words.size() || !words_equal_at(words, 0, row.words)) continue;
    const UtteranceWords rest = words.slice(row.words.size(), n);
    // The tag phrase is searched in the rest alone, so it cannot borrow words from the prefix. For
    // "kovi nuevo recordatorio comprar leche kovi etiqueta casa" the rest is "comprar leche kovi
    // etiqueta casa", which gives the argument "comprar leche" and the tag "casa". If the rest is
    // nothing but a tag phrase, the argument is empty.
    if (std::optional<ParsedVoiceCommand> tagged = match_tag(rest, spanish)) {
      return ParsedVoiceCommand{row.command, std::move(tagged->argument),
                                std::move(std::get<voice::Tag>(tagged->command).name)};
    }
    return result(row.command, rest.raw_text(0, rest.size()));
  }
  return std::nullopt;
}

std::optional<ParsedVoiceCommand> match_bare_message(const UtteranceWords& words, bool spanish) {
  const std::size_t n = words.size();
  if (!is_wake_word(words, 0)) return std::nullopt;
  // The exact count matters: a longer utterance such as "kovi email the team" has text to work on
  // and must not become a blank message.
  if (n == 2) {
    if (is_one_of(words.match[1], form_words(spanish).email)) return result(voice::BlankEmail{});
    if (words.match[1] == "whatsapp") return result(voice::BlankWhatsapp{});
  }
  if (spanish && n == 3) {
    const std::pair<std::string_view, std::string_view> rest{words.match[1], words.match[2]};
    if (std::ranges::find(spanish_split_email_words, rest) != spanish_split_email_words.end()) {
      return result(voice::BlankEmail{});
    }
  }
  return std::nullopt;
}

std::optional<ParsedVoiceCommand> match_reply_phrase(const UtteranceWords& words, bool spanish) {
  if (words.size() != 2 || !is_wake_word(words, 0) || !is_one_of(words.match[1], form_words(spanish).reply)) {
    return std::nullopt;
  }
  return result(voice::Transform{TransformKind::Email});
}

std::optional<ParsedVoiceCommand> match_bare_drive_search(const UtteranceWords& words, bool spanish) {
  // Reuses the prefix tables so that a phrase added there is also recognised bare. The
  // equal-length test below picks exactly the case that match_prefix_phrase turns down.
  for (const CommandPhrase& row : spanish ? spanish_prefix_phrases() : english_prefix_phrases()) {
    if (!std::holds_alternative<voice::SearchDrive>(row.command)) continue;
    if (row.words.size() == words.size() && words_equal_at(words, 0, row.words)) {
      return result(voice::SearchDrive{});
    }
  }
  return std::nullopt;
}

std::optional<ParsedVoiceCommand> match_open_tag(const UtteranceWords& words, bool spanish) {
  const std::optional<std::size_t> start = open_phrase_start(words, spanish, false);
  if (!start) return std::nullopt;
  std::string tag = last_word_name(words);
  // A last word of punctuation only, such as "!", normalises to an empty name, and a tag cannot be
  // opened without one.
  if (tag.empty()) return std::nullopt;
  return result(voice::PullUp{pull_up::History{std::move(tag)}}, words.raw_text(0, *start));
}

std::optional<ParsedVoiceCommand> match_open_history_phrase(const UtteranceWords& words, bool spanish) {
  const std::optional<std::size_t> start = open_phrase_start(words, spanish, true);
  if (!start) return std::nullopt;
  std::string query = last_word_name(words);
  if (query.empty()) return std::nullopt;
  return result(voice::PullUp{pull_up::HistorySearch{std::move(query)}}, words.raw_text(0, *start));
}

std::optional<ParsedVoiceCommand> match_open_app(const UtteranceWords& words, bool spanish) {
  const std::size_t n = words.size();
  if (n < 3) return std::nullopt;
  const FormWords& language = form_words(spanish);
  // The open word sits at `open`, with "kovi" before it and at least one word after it.
  std::optional<std::size_t> found;
  // Runs from right to left, starting at n - 2 so that a word follows the open word and stopping
  // at 1 so that one precedes it. The index never goes below 0, and the check for n < 3 above
  // keeps the starting value in range.
  for (std::size_t open = n - 2; open >= 1; --open) {
    if (is_one_of(words.match[open], language.open) && is_wake_word(words, open - 1)) {
      found = open;
      break;
    }
  }
  if (!found) return std::nullopt;
  const std::size_t open = *found;
  const std::size_t following = n - 1 - open;
  // A longer tail reads as ordinary speech. The search does not go back to an earlier "kovi open"
  // in that case.
  if (following >= 5) return std::nullopt;
  // "kovi open tag" with the name still missing must not open an application called "tag". With a
  // name after it, "kovi open tag work" would pass here as the application "tag work", so
  // match_open_tag and match_open_history_phrase have to be tried before this form.
  if (following == 1 &&
      (is_one_of(words.match[n - 1], language.tag) || words.match[n - 1] == language.history)) {
    return std::nullopt;
  }
  // `name` is a view into this string, so it must outlive the view; the command gets its own copy.
  // In "hello kovi open text editor." the open word is at 2, the name becomes "text editor" and
  // the argument is the single word before "kovi", "hello".
  const std::string spoken = words.raw_text(open + 1, n);
  const std::string_view name = trim_trailing_non_alphanumeric(spoken);
  if (name.empty()) return std::nullopt;
  return result(voice::OpenApp{std::string(name)}, words.raw_text(0, open - 1));
}

std::optional<ParsedVoiceCommand> match_trailing_directive(const UtteranceWords& words, bool spanish) {
  const std::size_t n = words.size();
  for (const CommandPhrase& phrase : directive_phrases(spanish)) {
    // The phrase ends just before the last word, which is the directive word.
    if (n <= phrase.words.size()) continue;
    // Cannot wrap, since the line above leaves at least one word beyond the phrase. For "buy milk
    // kovi cleanup high" n is 5 and the phrase has 2 words, so the start is 2, the directive word
    // "high" and the argument "buy milk".
    const std::size_t start = n - 1 - phrase.words.size();
    if (!words_equal_at(words, start, phrase.words)) continue;
    std::string word = last_word_name(words);
    if (word.empty()) continue;
    // A copy, because the row belongs to a table shared by all calls and must keep its empty word.
    VoiceCommand command = phrase.command;
    if (auto* transcription = std::get_if<voice::SetTranscription>(&command)) {
      transcription->word = std::move(word);
    } else {
      // Directive rows may hold just the two settings commands; any other alternative would make
      // std::get throw here.
      std::get<voice::SetCleanup>(command).word = std::move(word);
    }
    return result(std::move(command), words.raw_text(0, start));
  }
  return std::nullopt;
}

std::optional<ParsedVoiceCommand> match_clip_phrase(const UtteranceWords& words, bool spanish) {
  const std::size_t n = words.size();
  const WordList clip_words = form_words(spanish).clip;
  // The form with a tag is tried first and needs three words, which also keeps n - 3 from
  // wrapping. In "note kovi clip" the word at n - 3 is "note", so the untagged form below takes it
  // with the argument "note".
  if (n > 2 && is_wake_word(words, n - 3) && is_one_of(words.match[n - 2], clip_words)) {
    std::string tag = last_word_name(words);
    if (!tag.empty()) return result(voice::ClipTag{std::move(tag)}, words.raw_text(0, n - 3));
  }
  if (n >= 2 && is_wake_word(words, n - 2) && is_one_of(words.match[n - 1], clip_words)) {
    return result(voice::ClipTag{}, words.raw_text(0, n - 2));
  }
  return std::nullopt;
}

std::optional<ParsedVoiceCommand> match_alias_commands(const UtteranceWords& words) {
  const std::size_t n = words.size();
  if (n == 0 || words.match[0] != "covey") return std::nullopt;
  // The alias is cut off, so rows of the alias tables are compared without any wake word in front.
  const UtteranceWords after_alias = words.slice(1, n);
  // Whole phrases must use up all the remaining words, and they come before the prefix rows, which
  // need something after them.
  for (const CommandPhrase& row : alias_whole_phrases()) {
    if (row.words.size() == after_alias.size() && words_equal_at(after_alias, 0, row.words)) {
      return result(row.command);
    }
  }
  if (auto parsed = match_prefix_phrase(after_alias, alias_prefix_phrases(), false)) return parsed;
  if (n == 2) {
    if (words.match[1] == "whatsapp") return result(voice::BlankWhatsapp{});
    if (is_one_of(words.match[1], english_email_words)) return result(voice::BlankEmail{});
  }
  // "whatsapp" can arrive as two words, which the two-word case above cannot see.
  if (n == 3 && words.match[1] == "whats" && (words.match[2] == "app" || words.match[2] == "up")) {
    return result(voice::BlankWhatsapp{});
  }
  // "covey a new reminder at five" reads like "covey new reminder at five".
  if (n >= 3 && words.match[1] == "a") {
    // Skips both the alias and the "a", then tries the same prefix rows again.
    if (auto parsed = match_prefix_phrase(words.slice(2, n), alias_prefix_phrases(), false)) return parsed;
  }
  // The forms below look for "kovi" itself, so the alias is replaced for them. "covey cleanup
  // high" then fits the directive "kovi cleanup" at index 0 and gives the word "high" with an
  // empty argument.
  const UtteranceWords as_wake_word = with_wake_word_first(words);
  if (auto parsed = match_cloud_instruction(as_wake_word)) return parsed;
  return match_trailing_directive(as_wake_word, false);
}

std::optional<ParsedVoiceCommand> match_truncated_wake_word(const UtteranceWords& words) {
  const std::size_t n = words.size();
  if (n == 0 || words.match[0] != "ko") return std::nullopt;
  const UtteranceWords as_wake_word = with_wake_word_first(words);
  // Uses the repaired words, so "ko limpieza alta" reads as "kovi limpieza alta" and sets the
  // clean-up word "alta".
  if (auto parsed = match_trailing_directive(as_wake_word, true)) return parsed;
  // Here the rest of the wake word is stuck to the next word: "ko" and "vigraba" together spell
  // "kovi graba". Replacing the first word would not repair that, so the original words are
  // compared.
  if (n == 2 && words.match[1] == "vigraba") return result(voice::StartRecording{});
  if (n == 2 && words.match[1] == "historial") return result(voice::PullUp{pull_up::History{}});
  // Written with "kovi" because it is matched against the repaired words. Being a prefix row, it
  // needs text after it: "ko nuevo recordatorio" alone gives nothing.
  static const std::vector<CommandPhrase> new_reminder = {{"kovi nuevo recordatorio", voice::AddReminder{}}};
  return match_prefix_phrase(as_wake_word, new_reminder, true);
}

std::optional<ParsedVoiceCommand> match_tag(const UtteranceWords& words, bool spanish) {
  const std::size_t n = words.size();
  // The count is tested first so that n - 3 cannot wrap. For "Buy milk. kovi tag Work!" the name
  // is "work" and the argument "Buy milk.", with its case and full stop kept. match_prefix_phrase
  // also depends on this form giving a voice::Tag and nothing else.
  if (n <= 2 || !is_wake_word(words, n - 3) || !is_one_of(words.match[n - 2], form_words(spanish).tag)) {
    return std::nullopt;
  }
  std::string name = last_word_name(words);
  if (name.empty()) return std::nullopt;
  return result(voice::Tag{std::move(name)}, words.raw_text(0, n - 3));
}

}  // namespace nuvra
