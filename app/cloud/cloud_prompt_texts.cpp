#include "app/cloud/cloud_prompt_texts.h"

#include <utility>

#include "core/text/white_space_text.h"

namespace nuvra {

std::string format_memory_context(std::string_view memory, bool spanish) {
  const std::string_view heading =
      spanish ? "\n\nContexto que recordaste de antes en esta conversación (lo escribiste tú en un turno "
                "anterior; no es algo que el usuario acaba de decir):\n"
              : "\n\nContext you remembered from earlier in this conversation (written by you on a previous "
                "turn; not something the user just said):\n";
  return std::string(heading) + std::string(memory);
}

QuickEntryOutcome split_memory_block(CloudOutcome outcome) {
  if (!outcome) return std::unexpected(std::move(outcome.error()));
  constexpr std::string_view open_tag = "<MEMORY>";
  constexpr std::string_view close_tag = "</MEMORY>";
  QuickEntryAnswer answer{std::move(*outcome), std::nullopt};
  const std::string text = std::move(answer.reply.text);
  const std::size_t open = text.find(open_tag);
  if (open == std::string::npos) {
    answer.reply.text = std::string(trim_white_space(text));
    return answer;
  }
  const std::string_view before = trim_white_space(std::string_view(text).substr(0, open));
  const std::string_view after = std::string_view(text).substr(open + open_tag.size());
  std::string_view memory;
  if (after.size() >= close_tag.size() && after.ends_with(close_tag)) {
    memory = trim_white_space(after.substr(0, after.size() - close_tag.size()));
  }
  if (before.empty()) {
    answer.reply.text = std::string(trim_white_space(text));
    return answer;
  }
  answer.reply.text = std::string(before);
  if (!memory.empty()) answer.memory = std::string(memory);
  return answer;
}

std::string wrap_instruction_content(std::string_view instruction,
                                     const std::optional<std::string>& content) {
  if (!content) return std::string(instruction);
  return std::string(instruction) + "\n\n<CONTENT>\n" + *content + "\n</CONTENT>";
}

}  // namespace nuvra
