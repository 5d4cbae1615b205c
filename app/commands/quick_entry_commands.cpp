#include "app/commands/quick_entry_commands.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/actions/cards/bar_focus.h"
#include "app/actions/cloud_instruction.h"
#include "app/actions/cloud_quick_entry.h"
#include "app/commands/command_table.h"
#include "app/commands/json_answers.h"
#include "core/dictation/flowbar_payloads.h"
#include "core/json/json_fields.h"
#include "core/runtime/log_line.h"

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

void log_broken_off(const CloudActionServices& services, std::string_view command) {
  write_log_line(services.log, "[kovi] " + std::string(command) + " ended abnormally");
}

// The sending bodies answer null once they have ended: the bar learns their outcome from the events
// they send. One that broke off (out of memory, a library's exception) sends the bar the failure event
// it waits for instead, `send_failure`, so that the bar never waits on an outcome that will not come.
template <class Work, class SendFailure>
std::string null_after(const CloudActionServices& services, std::string_view command, Work&& work,
                       SendFailure&& send_failure) {
  try {
    work();
  } catch (...) {
    log_broken_off(services, command);
    send_failure(broken_off_cloud_failure());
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
  return null_after(
      services, "send_cloud_quick_entry", [&] { run_cloud_quick_entry(services, instruction, memory); },
      [&](const CloudFailure& failure) {
        services.windows.emit(bar_window_label, flowbar_cloud_quick_entry_result_event,
                              serialize_cloud_action_result(std::unexpected(failure)));
      });
}

CommandAnswer pick_cloud_quick_entry_file_command(const CloudActionServices& services) {
  try {
    return attachment_answer(choose_quick_entry_file(services));
  } catch (...) {
    log_broken_off(services, "pick_cloud_quick_entry_file");
    return attachment_refusal(CloudError(CloudErrorKind::UnsupportedAttachment));
  }
}

CommandAnswer capture_cloud_quick_entry_screenshot_command(const CloudActionServices& services) {
  try {
    return attachment_answer(capture_quick_entry_screenshot(services));
  } catch (...) {
    log_broken_off(services, "capture_cloud_quick_entry_screenshot");
    return attachment_refusal(CloudError(CloudErrorKind::UnsupportedAttachment));
  }
}

std::expected<std::string, JsonError> retry_cloud_instruction_command(const CloudActionServices& services,
                                                                      const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  if (auto checked = fields.finish(0); !checked) return std::unexpected(std::move(checked.error()));
  return null_after(
      services, "retry_cloud_instruction", [&] { run_cloud_instruction_retry(services, id); },
      [&](const CloudFailure& failure) { emit_cloud_failure(services.windows, failure); });
}

std::expected<std::string, JsonError> resolve_cloud_ask_command(const CloudActionServices& services,
                                                                const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  std::string instruction = fields.required("instruction", read_string);
  const CloudContextMode mode = fields.required("choice", read_cloud_ask_choice);
  if (auto checked = fields.finish(0); !checked) return std::unexpected(std::move(checked.error()));
  return null_after(
      services, "resolve_cloud_ask", [&] { run_resolved_cloud_ask(services, instruction, mode); },
      [&](const CloudFailure& failure) { emit_cloud_failure(services.windows, failure); });
}

}  // namespace nuvra
