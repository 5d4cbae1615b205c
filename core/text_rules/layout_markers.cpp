/*
 * Turns spoken layout commands into markers or line breaks, and restores markers that a repair
 * call lost. Before the repair, mark_spoken_layout runs a tolerant pass for misheard Spanish and
 * then an exact pass over a phrase table; both scan by character index through CharText and copy
 * everything else byte for byte. Afterwards apply_layout_markers turns markers and leftover
 * phrases into line breaks and tidies the lines. The repair functions compare marker counts and,
 * on a mismatch, ask again with smaller and smaller pieces of the text. The phrase tables are
 * built once, on first use, and shared by later calls.
 */
#include "core/text_rules/layout_markers.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "core/text/case_mapping.h"
#include "core/text/unicode_properties.h"
#include "core/text/utf8.h"
#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

// Each form is joined with all six commands in spoken_layout_phrases. A form with a space becomes
// two words there, so any run of separators may stand between them, while the hyphen of "kefe-y"
// is part of its word and has to be in the text.
constexpr std::array<std::string_view, 15> table_wake_forms = {"kovi",  "kovvy", "kori",   "ko vi", "ke ve",
                                                               "kefe",  "kefey", "kefe-y", "govi",  "kowi",
                                                               "kobie", "kovit", "kovik",  "kove",  "vv"};

// Longer forms before the shorter ones they begin with: kovi only after kovit and kovik, kefe only
// after kefey.
constexpr std::array<std::u32string_view, 12> fuzzy_wake_forms = {U"kovvy", U"kefey", U"kobie", U"kovit",
                                                                  U"kovik", U"kori",  U"kefe",  U"govi",
                                                                  U"kowi",  U"kove",  U"kovi",  U"vv"};

// These words and the two targets below are compared with words that went through
// fold_spoken_char, so they must be written in lower case and without accents.
constexpr std::array<std::u32string_view, 4> fuzzy_first_words = {U"nuevo", U"nueva", U"novo", U"no"};
constexpr std::u32string_view fuzzy_paragraph = U"parrafo";
constexpr std::u32string_view fuzzy_line = U"linea";

// The spaces keep a marker apart from the words around it. The passes that insert it swallow one
// space after the command, so "a kovi new line b" becomes "a", two spaces, the marker, one space
// and "b".
constexpr std::string_view marked_paragraph = " [[NP]] ";
constexpr std::string_view marked_line = " [[NL]] ";

// A text read character by character; the bytes of each character stay reachable so that what is
// copied comes out exactly as it went in.
class CharText {
 public:
  // Keeps a view of the text, not a copy, so the text must outlive this object. Indexes count
  // characters; byte offsets are used only inside append_char.
  explicit CharText(std::string_view text) : text_(text) {
    for (const Utf8Char& c : Utf8Chars(text)) chars_.push_back(c);
  }

  std::size_t size() const { return chars_.size(); }
  char32_t operator[](std::size_t i) const { return chars_[i].code_point; }
  bool alphanumeric(std::size_t i) const { return is_alphanumeric(chars_[i].code_point); }
  bool word_start(std::size_t i) const { return i == 0 || !alphanumeric(i - 1); }
  void append_char(std::string& out, std::size_t i) const {
    out.append(text_.substr(chars_[i].offset, chars_[i].size));
  }
  // Index of the first alphanumeric character at or after i (size() when none).
  std::size_t skip_separators(std::size_t i) const {
    while (i < size() && !alphanumeric(i)) ++i;
    return i;
  }

 private:
  std::string_view text_;
  std::vector<Utf8Char> chars_;
};

// The words are lower-cased but keep their accents, which is why the table lists "párrafo" and
// "parrafo" separately.
struct TablePhrase {
  std::vector<std::u32string> words;
  SpokenLayoutKind kind;
};

const std::vector<TablePhrase>& table_phrase_words() {
  static const std::vector<TablePhrase> phrases = [] {
    std::vector<TablePhrase> split;
    for (const SpokenLayoutPhrase& entry : spoken_layout_phrases()) {
      TablePhrase phrase{{}, entry.kind};
      for (std::string_view word : split_at_white_space(entry.phrase)) {
        std::u32string lowered;
        for (char32_t c : decode_utf8(word)) lowered.push_back(lower_case_char(c));
        phrase.words.push_back(std::move(lowered));
      }
      split.push_back(std::move(phrase));
    }
    return split;
  }();
  return phrases;
}

// Index just past the phrase when it matches as whole words at `start`.
std::optional<std::size_t> match_table_phrase(const CharText& text, std::size_t start,
                                              const TablePhrase& phrase) {
  std::size_t i = start;
  for (std::size_t w = 0; w < phrase.words.size(); ++w) {
    if (w > 0) {
      // At least one separator must stand between two words, and punctuation will do: "Kovi, new
      // line" matches, "kovinew line" does not.
      const std::size_t after_separators = text.skip_separators(i);
      if (after_separators == i) return std::nullopt;
      i = after_separators;
    }
    const std::u32string& word = phrase.words[w];
    // Cannot wrap round, since i never passes size(). It also ends the match when the separators
    // ran to the end of the text.
    if (text.size() - i < word.size()) return std::nullopt;
    for (char32_t c : word) {
      if (lower_case_char(text[i]) != c) return std::nullopt;
      ++i;
    }
  }
  // Without this check "kovi new lines" would match and leave a stray "s".
  if (i < text.size() && text.alphanumeric(i)) return std::nullopt;
  return i;
}

// Returns the word and the index just past it. The word is empty when start is at the end of the
// text or on a separator, and callers take that as no match.
std::pair<std::u32string, std::size_t> read_folded_word(const CharText& text, std::size_t start) {
  std::u32string word;
  std::size_t i = start;
  for (; i < text.size() && text.alphanumeric(i); ++i) word.push_back(fold_spoken_char(text[i]));
  return {std::move(word), i};
}

struct FuzzyCommand {
  std::size_t end = 0;
  SpokenLayoutKind kind = SpokenLayoutKind::Paragraph;
};

// A misheard Spanish command at j: a wake form (folded, no separator required after it), "nuevo",
// "nueva", "novo" or "no", and a word close to "párrafo" or "línea", or two words that together are
// close to "párrafo".
std::optional<FuzzyCommand> fuzzy_command_at(const CharText& text, std::size_t j) {
  if (!text.word_start(j)) return std::nullopt;
  // The first form that fits is final; no shorter one is tried later. With kovi ahead of kovit,
  // "kovit nuevo" would leave "t" as the next word and fail.
  const auto form = std::ranges::find_if(fuzzy_wake_forms, [&](std::u32string_view candidate) {
    if (text.size() - j < candidate.size()) return false;
    for (std::size_t k = 0; k < candidate.size(); ++k) {
      if (fold_spoken_char(text[j + k]) != candidate[k]) return false;
    }
    return true;
  });
  if (form == fuzzy_wake_forms.end()) return std::nullopt;

  // The wake form may run straight into the next word: in "kovinuevo parrafo" no separator is
  // skipped and the first word read is still "nuevo".
  const auto [first, first_end] = read_folded_word(text, text.skip_separators(j + form->size()));
  if (std::ranges::find(fuzzy_first_words, first) == fuzzy_first_words.end()) return std::nullopt;
  if (first_end >= text.size()) return std::nullopt;

  const std::size_t second_start = text.skip_separators(first_end);
  if (second_start == first_end) return std::nullopt;
  const auto [second, second_end] = read_folded_word(text, second_start);
  if (second.empty()) return std::nullopt;

  // The longer target tolerates two edits, the shorter one only one: "parafo" is 1 away from
  // "parrafo", and "linia" is 1 away from "linea".
  const std::size_t to_paragraph = edit_distance(second, fuzzy_paragraph);
  const std::size_t to_line = edit_distance(second, fuzzy_line);
  if (to_paragraph < 3 && to_paragraph <= to_line)
    return FuzzyCommand{second_end, SpokenLayoutKind::Paragraph};
  if (to_line <= 1) return FuzzyCommand{second_end, SpokenLayoutKind::Line};

  // "para fo": the word split in two by the recogniser.
  const std::size_t third_start = text.skip_separators(second_end);
  // Also the way out when the second word ends the text, as skip_separators then returns
  // second_end itself.
  if (third_start == second_end) return std::nullopt;
  const auto [third, third_end] = read_folded_word(text, third_start);
  if (third.empty()) return std::nullopt;
  // In "nuevo para fo" the second word "para" is 3 edits from the target and fails above, but
  // "parafo" is 1 away and passes.
  if (edit_distance(second + third, fuzzy_paragraph) < 3) {
    return FuzzyCommand{third_end, SpokenLayoutKind::Paragraph};
  }
  return std::nullopt;
}

std::string mark_fuzzy_spanish_commands(std::string_view input) {
  const CharText text(input);
  std::string out;
  out.reserve(input.size());
  std::size_t j = 0;
  while (j < text.size()) {
    if (const std::optional<FuzzyCommand> command = fuzzy_command_at(text, j)) {
      out += command->kind == SpokenLayoutKind::Paragraph ? marked_paragraph : marked_line;
      j = command->end;
      // The marker brings its own trailing space, so one space of the text is dropped to avoid a
      // double one.
      if (j < text.size() && text[j] == U' ') ++j;
      continue;
    }
    text.append_char(out, j);
    ++j;
  }
  return out;
}

// Occurrences are taken left to right without overlap, and inserted text is not searched again.
// `from` must not be empty, or the search would never move on.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t found = text.find(from); found != std::string_view::npos; found = text.find(from, start)) {
    out.append(text.substr(start, found - start)).append(to);
    start = found + from.size();
  }
  out.append(text.substr(start));
  return out;
}

// The needle must not be empty, for the same reason as in replace_all.
std::size_t count_occurrences(std::string_view text, std::string_view needle) {
  std::size_t count = 0;
  for (std::size_t found = text.find(needle); found != std::string_view::npos;
       found = text.find(needle, found + needle.size())) {
    ++count;
  }
  return count;
}

// A line as it is pasted: trimmed, without the punctuation a spoken command leaves at its start
// ("Kovi, nueva línea." leaves ". " before the next line).
std::string_view tidy_line(std::string_view line) {
  line = trim_white_space(line);
  const std::size_t first_kept = line.find_first_not_of(",.;:!?");
  // A line of nothing but this punctuation becomes empty, so apply_layout_markers treats it as a
  // blank line. The second trim below is for the space after the punctuation: ". Hola" gives
  // "Hola".
  line.remove_prefix(first_kept == std::string_view::npos ? line.size() : first_kept);
  return trim_leading_white_space(line);
}

}  // namespace

// Holds 15 × 6 + 3 = 93 phrases. The commands begin with a space so that they can be appended
// directly to a wake form.
const std::vector<SpokenLayoutPhrase>& spoken_layout_phrases() {
  static const std::vector<SpokenLayoutPhrase> phrases = [] {
    constexpr std::pair<std::string_view, SpokenLayoutKind> commands[] = {
        {" new paragraph", SpokenLayoutKind::Paragraph}, {" nuevo párrafo", SpokenLayoutKind::Paragraph},
        {" nuevo parrafo", SpokenLayoutKind::Paragraph}, {" new line", SpokenLayoutKind::Line},
        {" nueva línea", SpokenLayoutKind::Line},        {" nueva linea", SpokenLayoutKind::Line}};
    std::vector<SpokenLayoutPhrase> table;
    for (std::string_view form : table_wake_forms) {
      for (const auto& [command, kind] : commands) table.push_back({std::string(form).append(command), kind});
    }
    table.push_back({"co vee new paragraph", SpokenLayoutKind::Paragraph});
    table.push_back({"co vee new line", SpokenLayoutKind::Line});
    table.push_back({"kovi newline", SpokenLayoutKind::Line});
    return table;
  }();
  return phrases;
}

std::string replace_spoken_layout_phrases(std::string_view input, SpokenLayoutReplacement replacement) {
  const CharText text(input);
  const std::vector<TablePhrase>& phrases = table_phrase_words();
  std::string out;
  out.reserve(input.size());
  std::size_t n = 0;
  while (n < text.size()) {
    std::optional<std::size_t> end;
    SpokenLayoutKind kind = SpokenLayoutKind::Paragraph;
    if (text.word_start(n)) {
      for (const TablePhrase& phrase : phrases) {
        // A failed try leaves `end` empty, so after the loop it is set only if a phrase matched,
        // and `kind` then belongs to that phrase.
        if ((end = match_table_phrase(text, n, phrase))) {
          kind = phrase.kind;
          break;
        }
      }
    }
    if (!end) {
      text.append_char(out, n);
      ++n;
      continue;
    }
    if (replacement == SpokenLayoutReplacement::Markers) {
      out += kind == SpokenLayoutKind::Paragraph ? marked_paragraph : marked_line;
    } else {
      // Spaces left before the break stay in the result; apply_layout_markers removes them when it
      // trims each line.
      out += kind == SpokenLayoutKind::Paragraph ? "\n\n" : "\n";
    }
    n = *end;
    if (n < text.size() && text[n] == U' ') ++n;
  }
  return out;
}

std::string mark_spoken_layout(std::string_view text) {
  // The fuzzy pass never catches "new": its first word must be Spanish. English commands, the
  // two-word wake forms and the exact Spanish phrases are left to the table.
  return replace_spoken_layout_phrases(mark_fuzzy_spanish_commands(text), SpokenLayoutReplacement::Markers);
}

std::string apply_layout_markers(std::string_view text) {
  // The fence goes first, while its opening line is still the first line of the text.
  std::string broken = replace_all(strip_code_fence(text), new_paragraph_marker, "\n\n");
  broken = replace_all(broken, new_line_marker, "\n");
  broken = replace_spoken_layout_phrases(broken, SpokenLayoutReplacement::LineBreaks);

  // The lines are slices of `broken`, which must stay unchanged until they are joined below.
  std::vector<std::string_view> lines;
  std::string_view rest = broken;
  for (;;) {
    const std::size_t line_feed = rest.find('\n');
    // Without a further line feed this takes the whole rest. The trim also removes the "\r" of a
    // "\r\n" line end.
    const std::string_view line = tidy_line(rest.substr(0, line_feed));
    // One empty line at most between two lines, none at the start.
    if (!line.empty() || (!lines.empty() && !lines.back().empty())) lines.push_back(line);
    if (line_feed == std::string_view::npos) break;
    rest.remove_prefix(line_feed + 1);
  }
  // The rule above lets through at most one empty line in a row, so one removal is enough:
  // "a\n\n\n\nb\n\n" ends as "a\n\nb".
  if (!lines.empty() && lines.back().empty()) lines.pop_back();

  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

std::size_t count_layout_markers(std::string_view text) {
  return count_occurrences(text, new_paragraph_marker) + count_occurrences(text, new_line_marker);
}

std::vector<LayoutMarkerSpan> find_layout_markers(std::string_view text) {
  std::vector<LayoutMarkerSpan> spans;
  for (std::string_view marker : {new_paragraph_marker, new_line_marker}) {
    for (std::size_t found = text.find(marker); found != std::string_view::npos;
         found = text.find(marker, found + marker.size())) {
      spans.push_back({found, found + marker.size()});
    }
  }
  // The spans were gathered one marker kind after the other. Callers need text order: one picks
  // the middle span, the other walks them with a cursor.
  std::ranges::sort(spans, {}, &LayoutMarkerSpan::start);
  return spans;
}

// Drops the whole opening line, with any language tag, and everything from the last fence on:
// "```text\nHola\n```" gives "Hola". Without a closing fence the rest is kept, and a text with no
// line feed is only trimmed.
std::string_view strip_code_fence(std::string_view text) {
  constexpr std::string_view fence = "```";
  text = trim_white_space(text);
  if (!text.starts_with(fence)) return text;
  const std::size_t line_feed = text.find('\n');
  if (line_feed == std::string_view::npos) return text;
  text.remove_prefix(line_feed + 1);
  if (const std::size_t closing = text.rfind(fence); closing != std::string_view::npos) {
    text = text.substr(0, closing);
  }
  return trim_white_space(text);
}

// Counts the insertions, deletions and substitutions that turn one text into the other. After
// round i, row[j] is the distance between the first i characters of `a` and the first j of `b`.
// The distance is the same in both directions, so the swap is harmless.
std::size_t edit_distance(std::u32string_view a, std::u32string_view b) {
  // One row over the shorter sequence: the callers compare single words with short targets.
  if (a.size() < b.size()) std::swap(a, b);
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // row[j] still holds the previous round's value here. It is saved before being overwritten
      // because the next column needs it as its diagonal.
      const std::size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Gives exactly one character for one, which lets fuzzy_command_at compare a wake form with the
// text index by index. It folds fewer accents than fold_name: "ü" and "à" keep theirs.
char32_t fold_spoken_char(char32_t c) {
  switch (const char32_t lower = lower_case_char(c)) {
    case U'á': return U'a';
    case U'é': return U'e';
    case U'í': return U'i';
    case U'ñ': return U'n';
    case U'ó': return U'o';
    case U'ú': return U'u';
    default: return lower;
  }
}

LayoutRepairResult repair_layout_marker_mismatch(std::string_view input, std::string_view output,
                                                 const LayoutRepairCall& repair) {
  const std::size_t expected = count_layout_markers(input);
  // An input without markers accepts any output, even one that contains markers. On a mismatch the
  // output is dropped and the repair starts again from the input.
  if (expected == 0 || count_layout_markers(output) == expected) return std::string(output);
  return repair_layout_markers(input, repair);
}

LayoutRepairResult repair_layout_markers(std::string_view text, const LayoutRepairCall& repair) {
  const std::size_t markers = count_layout_markers(text);
  if (markers == 0) return repair(text);
  LayoutRepairResult whole = repair(text);
  if (!whole) return whole;
  const std::size_t kept = count_layout_markers(*whole);
  // Only the number is compared, not the kinds of marker or their places.
  if (kept == markers) return whole;
  // With 5 markers, 2 kept (4 < 5) goes to single segments, while 3 kept (6 ≥ 5) is split in half.
  // A single marker must not be split, since the left half would hold it again and the recursion
  // would not end.
  if (markers == 1 || 2 * kept < markers) return repair_layout_segments(text, repair);

  // Each half holds fewer markers than the whole, so the recursion ends.
  const LayoutMarkerSpan middle = find_layout_markers(text)[(markers - 1) / 2];
  // The middle marker stays with the left half: 5 markers give index 2, so 3 go left and 2 go
  // right.
  LayoutRepairResult left = repair_layout_markers(text.substr(0, middle.end), repair);
  if (!left) return left;
  LayoutRepairResult right = repair_layout_markers(trim_leading_white_space(text.substr(middle.end)), repair);
  if (!right) return right;
  return std::string(trim_white_space(*left)).append(" ").append(trim_white_space(*right));
}

// The markers are never sent to the repair call but copied from the text between the answers, so
// their kinds and order hold whatever it returns. The first failed answer is returned at once and
// the earlier ones are dropped.
LayoutRepairResult repair_layout_segments(std::string_view text, const LayoutRepairCall& repair) {
  std::string out;
  std::size_t cursor = 0;
  for (const LayoutMarkerSpan& span : find_layout_markers(text)) {
    // Adjacent markers, or one at the start, leave an empty segment, for which no call is made.
    if (const std::string_view segment = trim_white_space(text.substr(cursor, span.start - cursor));
        !segment.empty()) {
      LayoutRepairResult answer = repair(segment);
      if (!answer) return answer;
      out.append(trim_white_space(*answer)).append(" ");
    }
    // When the text ends with a marker, the result keeps this space at its end.
    out.append(text.substr(span.start, span.end - span.start)).append(" ");
    cursor = span.end;
  }
  if (const std::string_view rest = trim_white_space(text.substr(cursor)); !rest.empty()) {
    LayoutRepairResult answer = repair(rest);
    if (!answer) return answer;
    out.append(trim_white_space(*answer));
  }
  return out;
}

}  // namespace nuvra
