/*
 * Turns a raw transcript into the text to deliver, along with the facts about it that later steps
 * need. One string moves through the stages, each working on the previous one's output, and a
 * stage counts as having acted when the string differs before and after it. For snippets that
 * comparison also drives the statistics and helps choose the last stage.
 */
#include "app/dictation/dictation_text.h"

#include <fmt/format.h>

#include <variant>

#include "app/records/session_records.h"
#include "app/records/snippet_records.h"
#include "core/grammar/voice_command_parser.h"
#include "core/runtime/log_line.h"
#include "core/text/utf8.h"
#include "core/text/white_space_text.h"
#include "core/text_rules/layout_markers.h"

namespace nuvra {

namespace {

// "[kovi:win] SNIPPETS:   (12 chars)": a stage's line names what changed, never the words.
void log_stage(std::FILE* log, std::string_view label, std::string_view text) {
  // Counts characters rather than bytes, so "año" is logged as 3 although it takes 4 bytes in
  // UTF-8.
  write_log_line(log, fmt::format("[kovi:win] {}({} chars)", label, count_scalar_values(text)));
}

// A Tag command's own name wins over parsed.tag, which is consulted for the other commands only.
std::optional<std::string> dictation_tag(const ParsedVoiceCommand& parsed) {
  if (const auto* tag = std::get_if<voice::Tag>(&parsed.command)) return tag->name;
  return parsed.tag;
}

bool is_blank_email(const VoiceCommand& command) {
  return std::holds_alternative<voice::BlankEmail>(command) ||
         std::holds_alternative<voice::BlankEmailTo>(command);
}

std::string layout_markers_only(std::string_view text) {
  return apply_layout_markers(mark_spoken_layout(text));
}

}  // namespace

DictationText shape_dictation_text(std::string_view transcript, const DictationTextServices& services) {
  DictationText result;
  result.parsed = parse_voice_command(transcript, services.spanish);
  std::string work_text(transcript);
  if (result.parsed) {
    result.tag = dictation_tag(*result.parsed);
    // The argument is trimmed first, so an Undo followed by nothing but white space still counts
    // as a plain undo.
    result.undo_with_text = std::holds_alternative<voice::Undo>(result.parsed->command) &&
                            !trim_white_space(result.parsed->argument).empty();
    work_text = result.parsed->argument;
  }

  std::string corrected = services.dictionary
                              .read([&](const DictionaryStore& dictionary) {
                                // Reads work_text by reference, so it must stay unchanged until
                                // the read returns; value_or then falls back to the same text.
                                return apply_dictionary_corrections(dictionary, work_text);
                              })
                              .value_or(work_text);
  if (corrected != work_text) log_stage(services.log, "DICTIONARY: ", corrected);

  std::string expanded = expand_snippets_in_text(services.snippets, corrected);
  // Judged by the result alone: a snippet whose expansion equals the text it replaces does not
  // count as fired, so it adds no use and the text can still reach the full clean-up.
  result.snippet_fired = expanded != corrected;
  if (result.snippet_fired) {
    log_stage(services.log, "SNIPPETS:   ", expanded);
    record_snippet_expanded(services.stats, services.clock);
  }

  // A snippet's expansion is the user's own wording, and a blank e-mail's body goes into a draft the
  // user reads before sending: neither is rewritten.
  if (result.snippet_fired || (result.parsed && is_blank_email(result.parsed->command))) {
    result.final_text = layout_markers_only(expanded);
  } else if (services.clean_up) {
    // Reached only when the function is set, because calling an empty std::function throws.
    result.final_text = services.clean_up(expanded);
  } else {
    result.final_text = layout_markers_only(expanded);
  }
  if (result.final_text != expanded) log_stage(services.log, "CLEANED:   ", result.final_text);
  return result;
}

}  // namespace nuvra
