#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/cloud/cloud_outcome.h"

namespace nuvra {

// The texts around the user's words in the quick entry's and the spoken instruction's requests.

// The system text of a spoken cloud instruction, in the interface language: what the model answers,
// plain text for the bar's small card, in the user's language, and the CONTENT block as material only.
std::string_view cloud_instruction_system_text(bool spanish);

// The system text of the quick entry: the same rules for an ongoing typed conversation, and the
// MEMORY block the model appends after each answer (split_memory_block cuts it off again).
std::string_view quick_entry_system_text(bool spanish);

// The conversation memory the bar sends back, as the block appended to the quick entry's system
// text: two line breaks, a heading line saying where it comes from, then the memory.
std::string format_memory_context(std::string_view memory, bool spanish);

// A quick-entry answer with the model's memory block cut off.
struct QuickEntryAnswer {
  CloudReply reply;                   // its text without the block, trimmed
  std::optional<std::string> memory;  // the block's content, trimmed; none when there was no usable one
};
using QuickEntryOutcome = std::expected<QuickEntryAnswer, CloudFailure>;

// Cuts "<MEMORY>…</MEMORY>" off an answer: the text before the first "<MEMORY>" is the answer and the
// rest up to a final "</MEMORY>" (the answer's very last characters) the memory. A block that is
// empty, unclosed or followed by anything is dropped from the shown text; an answer with nothing
// before the tag is shown whole, tags included. A failure passes through.
QuickEntryOutcome split_memory_block(CloudOutcome outcome);

// The user message of a spoken cloud instruction: the instruction alone, or with content (even an
// empty one) the instruction, "\n\n<CONTENT>\n", the content and "\n</CONTENT>".
std::string wrap_instruction_content(std::string_view instruction, const std::optional<std::string>& content);

}  // namespace nuvra
