#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// Spoken layout commands ("kovi new paragraph", "kovi nueva línea") must reach the pasted text as
// line breaks, not words. Since a dictation may be rewritten by the local clean-up model first, they
// are turned into two markers that the clean-up prompt tells the model to keep in place, and the
// markers become line breaks only at the very end (apply_layout_markers). All functions here are
// pure, keep no state and accept any text, ill-formed UTF-8 included (whose bytes they copy as they
// are).

inline constexpr std::string_view new_paragraph_marker = "[[NP]]";
inline constexpr std::string_view new_line_marker = "[[NL]]";

enum class SpokenLayoutKind { Paragraph, Line };

struct SpokenLayoutPhrase {
  std::string phrase;  // lower-case words separated by single blanks
  SpokenLayoutKind kind;
};

// The 93 spoken layout commands, in the order they are tried: six per wake form (kovi, kovvy, ...,
// vv), then "co vee new paragraph", "co vee new line" and "kovi newline".
const std::vector<SpokenLayoutPhrase>& spoken_layout_phrases();

// What a matched spoken command is replaced by: " [[NP]] " / " [[NL]] ", or two / one line feeds.
enum class SpokenLayoutReplacement { Markers, LineBreaks };

// Replaces every whole-word occurrence of a table phrase (letter case ignored, any run of
// non-alphanumeric characters between its words: "Kovi, New-Line") by its replacement, dropping
// one blank after it.
std::string replace_spoken_layout_phrases(std::string_view text, SpokenLayoutReplacement replacement);

// Spoken layout commands replaced by " [[NP]] " and " [[NL]] ": first the misheard Spanish forms
// ("kori nueva linia", "kovi nuevo para fo"), matched with an edit distance, then the table.
std::string mark_spoken_layout(std::string_view text);

// The final form of a text for pasting or showing: a code fence around it removed, markers and any
// spoken layout command left turned into line breaks, each line trimmed and stripped of leading
// punctuation, runs of empty lines collapsed to one, no line break at either end.
std::string apply_layout_markers(std::string_view text);

// Non-overlapping occurrences of "[[NP]]" plus those of "[[NL]]".
std::size_t count_layout_markers(std::string_view text);

struct LayoutMarkerSpan {
  std::size_t start = 0;  // byte offsets
  std::size_t end = 0;
  friend bool operator==(const LayoutMarkerSpan&, const LayoutMarkerSpan&) = default;
};

// The byte spans of every marker of both kinds, sorted by start.
std::vector<LayoutMarkerSpan> find_layout_markers(std::string_view text);

// A model answer without its code fence: trimmed, and when it opens with ``` and holds a line
// feed, without the opening line and without everything from the last ``` on, trimmed again.
std::string_view strip_code_fence(std::string_view text);

// Levenshtein distance between two sequences of code points.
std::size_t edit_distance(std::u32string_view a, std::u32string_view b);

// Lower-cased (first character of the full mapping), then á é í ñ ó ú without their marks.
char32_t fold_spoken_char(char32_t c);

// Why a repair call failed; the repair hands it back to its caller untouched.
struct LayoutRepairError {
  std::string message;
  friend bool operator==(const LayoutRepairError&, const LayoutRepairError&) = default;
};

using LayoutRepairResult = std::expected<std::string, LayoutRepairError>;

// Asks the model to rewrite one text (which may hold markers) and returns its answer. Calls are made
// one after the other, in text order, on the repairing thread.
using LayoutRepairCall = std::function<LayoutRepairResult(std::string_view text)>;

// `input` is the marked text sent to the model, `output` its answer. An answer that kept as many
// markers as the input had (or any answer to an input without markers) is returned as it is;
// otherwise the input is rewritten again through `repair` with repair_layout_markers. The first
// failing repair call ends the repair with its error; no partly repaired text is returned.
[[nodiscard]] LayoutRepairResult repair_layout_marker_mismatch(std::string_view input,
                                                               std::string_view output,
                                                               const LayoutRepairCall& repair);

// Rewrites `text` with `repair` so that the answer keeps the text's markers: the whole text first;
// when the answer holds another number of markers and the text has only one, or the answer kept
// fewer than half of them, each stretch between markers on its own; otherwise the two halves
// around the middle marker, each again by this rule.
[[nodiscard]] LayoutRepairResult repair_layout_markers(std::string_view text, const LayoutRepairCall& repair);

// Rewrites each non-blank stretch between markers on its own and puts the markers back between the
// trimmed answers, each followed by one blank.
[[nodiscard]] LayoutRepairResult repair_layout_segments(std::string_view text,
                                                        const LayoutRepairCall& repair);

}  // namespace nuvra
