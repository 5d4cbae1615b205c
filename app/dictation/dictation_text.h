#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/grammar/voice_command.h"
#include "core/records/dictionary_store.h"
#include "core/records/snippet_store.h"
#include "core/records/stats_store.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"

namespace nuvra {

// What turns a transcript into the text that is delivered.
struct DictationTextServices {
  bool spanish = false;  // the interface language fixed at start-up: the grammar's tables
  StoreHandle<DictionaryStore>& dictionary;
  StoreHandle<SnippetStore>& snippets;
  StoreHandle<StatsStore>& stats;  // counts a fired snippet
  const Clock& clock;
  // clean_up_transcript with the program's clean-up services: line breaks, and the local worker's
  // rewrite where the settings ask for it. Unset: the line breaks alone.
  std::function<std::string(std::string_view text)> clean_up;
  std::FILE* log = stderr;
};

// A transcript after the grammar and the text rules.
struct DictationText {
  std::optional<ParsedVoiceCommand> parsed;  // the voice command heard, if any
  // The dictation's tag: a Tag command's name, else the tag spoken after a command; none without one.
  std::optional<std::string> tag;
  // An Undo command that came with words: they are dropped, not pasted or recorded.
  bool undo_with_text = false;
  bool snippet_fired = false;
  // What is pasted, recorded and handed to the inline actions.
  std::string final_text;
};

// The text stages of a final pass, in order: the grammar (a command's argument text is what goes on),
// the dictionary corrections (skipped while the dictionary is not open), the snippet expansions
// (one use counted when any fired), then the layout markers alone for a fired snippet or a blank
// e-mail's body, and the full clean-up for everything else. Logs each stage that changed the text,
// by its length only.
DictationText shape_dictation_text(std::string_view transcript, const DictationTextServices& services);

}  // namespace nuvra
