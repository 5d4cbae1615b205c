#include "app/commands/quick_entry_commands.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "app/actions/cards/bar_focus.h"
#include "app/actions/cloud_instruction.h"
#include "app/actions/cloud_quick_entry.h"
#include "app/commands/command_table.h"
#include "app/commands/json_answers.h"
#include "core/json/json_fields.h"

namespace nuvra {
namespace {

// A failed attachment command's refusal: the code text alone.
[[nodiscard]] CommandAnswer attachment_refusal(const CloudError& error) {
  return CommandAnswer(std::unexpect, CommandRejection{std::string(cloud_error_code(error.kind))});
}

// {"kind", "label"}, or null.
[[nodiscard]] CommandAnswer attachment_answer(
    const std::expected<std::optional<QuickEntryAttachmentLabel>, CloudError>& attached) {
  if (!attached) return attachment_refusal(attached.error());
  if (!*attached) return null_json_answer();
  return compact_json_answer(
      nlohmann::ordered_json{{"kind", (*attached)->kind}, {"label", (*attached)->label}});
}

// The bar's choice, named as cloud_ask_choice_names names them.
[[nodiscard]] std::expected<CloudContextMode, JsonError> read_cloud_ask_choice(const JsonNode& node) {
  constexpr std::array modes{CloudContextMode::Selection, CloudContextMode::Screenshot, CloudContextMode::Pdf,
                             CloudContextMode::JustAnswer};
  static_assert(modes.size() == cloud_ask_choice_names.size());
  const auto expected = [] { return "one of " + json_enum_choices(cloud_ask_choice_names); };
  if (!node.value().is_string()) return std::unexpected(node.type_error(expected()));
  const auto& text = node.value().get_ref<const std::string&>();
  for (std::size_t index = 0; index < modes.size(); ++index) {
    if (cloud_ask_choice_names[index] == text) return modes[index];
  }
  return std::unexpected(node.type_error(expected(), JsonErrorKind::UnknownName));
}

// The sending bodies answer null once they have ended, also when their work broke off: the bar
// learns nothing more from the answer than from the events it already has.
template <class Work>
std::string null_after(Work&& work) {
  try {
    work();
  } catch (const std::exception&) {
  }
  return null_json_answer();
}

}  // namespace

std::string open_cloud_quick_entry_command(const CardServices& cards) {
  cards.cards.open.quick_entry = true;
  set_kovi_bar_focusable(cards.bar, true);  // which gives it the focus as well
  return null_json_answer();
}

std::string close_cloud_quick_entry_command(const CardServices& cards, QuickEntryAttachmentSlot& attachment) {
  cards.cards.open.quick_entry = false;
  set_kovi_bar_focusable(cards.bar, false);
  attachment.clear();
  return null_json_answer();
}

std::expected<std::string, JsonError> send_cloud_quick_entry_command(const CloudActionServices& services,
                                                                     const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  std::string instruction = fields.required("instruction", read_string);
  std::optional<std::string> memory = fields.optional("memory", read_string);
  if (auto checked = fields.finish(0); !checked) return std::unexpected(std::move(checked.error()));
  return null_after([&] { run_cloud_quick_entry(services, instruction, memory); });
}

CommandAnswer pick_cloud_quick_entry_file_command(const CloudActionServices& services) {
  try {
    return attachment_answer(choose_quick_entry_file(services));
  } catch (const std::exception&) {
    return attachment_refusal(CloudError(CloudErrorKind::UnsupportedAttachment));
  }
}

CommandAnswer capture_cloud_quick_entry_screenshot_command(const CloudActionServices& services) {
  try {
    return attachment_answer(capture_quick_entry_screenshot(services));
  } catch (const std::exception&) {
    return attachment_refusal(CloudError(CloudErrorKind::UnsupportedAttachment));
  }
}

std::expected<std::string, JsonError> retry_cloud_instruction_command(const CloudActionServices& services,
                                                                      const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  if (auto checked = fields.finish(0); !checked) return std::unexpected(std::move(checked.error()));
  return null_after([&] { run_cloud_instruction_retry(services, id); });
}

std::expected<std::string, JsonError> resolve_cloud_ask_command(const CloudActionServices& services,
                                                                const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  std::string instruction = fields.required("instruction", read_string);
  const CloudContextMode mode = fields.required("choice", read_cloud_ask_choice);
  if (auto checked = fields.finish(0); !checked) return std::unexpected(std::move(checked.error()));
  return null_after([&] { run_resolved_cloud_ask(services, instruction, mode); });
}

}  // namespace nuvra
