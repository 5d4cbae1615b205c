#include "app/actions/cloud_quick_entry.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <variant>

#include "app/actions/cloud_instruction.h"
#include "app/actions/foreground_app_label.h"
#include "app/cloud/cloud_attachment_reader.h"
#include "app/cloud/cloud_history_recording.h"
#include "app/cloud/cloud_prompt_texts.h"
#include "core/dictation/flowbar_payloads.h"
#include "core/json/json_writer.h"
#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

// The result event's payload: CloudActionResult, and an answer's new memory (null without one).
std::string quick_entry_result_json(const QuickEntryOutcome& outcome) {
  if (!outcome) return serialize_cloud_action_result(std::unexpected(outcome.error()));
  nlohmann::ordered_json result = cloud_action_result_json(outcome->reply);
  result["memory"] = outcome->memory ? nlohmann::ordered_json(*outcome->memory) : nlohmann::ordered_json();
  return write_json_compact(result).value_or("null");
}

// Sends the request and splits the memory off an answer, which goes into the cloud history.
QuickEntryOutcome send_quick_entry(const CloudActionServices& services, std::string instruction,
                                   const std::optional<std::string>& memory,
                                   std::optional<CloudAttachment> attachment) {
  if (auto ready = check_cloud_key_ready(services); !ready) return std::unexpected(ready.error());
  const Settings settings = services.settings_snapshot();
  CloudRequest request;
  request.system = std::string(quick_entry_system_text(services.spanish));
  if (memory) {
    const std::string_view trimmed_memory = trim_white_space(*memory);
    if (!trimmed_memory.empty()) request.system += format_memory_context(trimmed_memory, services.spanish);
  }
  request.messages.push_back({instruction, CloudRole::User});
  if (attachment) request.attachments.push_back(std::move(*attachment));
  request.model = chosen_cloud_model(settings, services.requests.providers(settings.cloud_provider));
  QuickEntryOutcome outcome =
      split_memory_block(perform_cloud_request(services.requests, request, settings.cloud_provider));
  if (outcome) {
    // No layout markers here: the quick entry shows the answer as the model wrote it. The settings
    // may name another provider by now; the answer is filed under the one it came from.
    const std::int32_t tz_offset = services.tz_offset_minutes ? services.tz_offset_minutes() : 0;
    record_cloud_history_item(services.history, services.clock, tz_offset, settings.cloud_provider,
                              std::move(instruction), outcome->reply,
                              foreground_app_except_self(services.foreground_app));
  }
  return outcome;
}

// Describes the attachment and puts it into the slot, in place of the one there was.
QuickEntryAttachmentLabel attach(const CloudActionServices& services, CloudAttachment attachment) {
  QuickEntryAttachmentLabel label = attachment_label(attachment, services.spanish);
  services.quick_entry_attachment.replace(std::move(attachment));
  return label;
}

}  // namespace

QuickEntryAttachmentLabel attachment_label(const CloudAttachment& attachment, bool spanish) {
  return std::visit(
      [spanish](const auto& kept) -> QuickEntryAttachmentLabel {
        using Kind = std::decay_t<decltype(kept)>;
        if constexpr (std::is_same_v<Kind, CloudImageAttachment>) {
          return {"image", spanish ? "Captura de pantalla" : "Screenshot"};
        } else if constexpr (std::is_same_v<Kind, CloudPdfAttachment>) {
          return {"pdf", kept.name};
        } else {
          return {"text", kept.name};
        }
      },
      attachment);
}

void run_cloud_quick_entry(const CloudActionServices& services, std::string_view instruction,
                           const std::optional<std::string>& memory) {
  const std::string_view trimmed = trim_white_space(instruction);
  if (trimmed.empty()) return;
  // Taken before anything can fail: a send uses the attachment up whatever its outcome.
  std::optional<CloudAttachment> attachment = services.quick_entry_attachment.take();
  const QuickEntryOutcome outcome =
      send_quick_entry(services, std::string(trimmed), memory, std::move(attachment));
  services.windows.emit(bar_window_label, flowbar_cloud_quick_entry_result_event,
                        quick_entry_result_json(outcome));
}

std::expected<std::optional<QuickEntryAttachmentLabel>, CloudError> choose_quick_entry_file(
    const CloudActionServices& services) {
  const std::optional<std::filesystem::path> chosen = services.file_dialogs.choose_file_to_open(std::nullopt);
  if (!chosen) return std::nullopt;
  if (!chosen->has_filename()) return std::unexpected(CloudError(CloudErrorKind::UnsupportedAttachment));
  const std::uint64_t limit =
      attachment_file_limit(services.requests, services.settings_snapshot().cloud_provider);
  std::expected<CloudAttachment, CloudError> attachment = read_cloud_attachment(*chosen, limit, services.log);
  if (!attachment) return std::unexpected(attachment.error());
  return attach(services, std::move(*attachment));
}

std::expected<std::optional<QuickEntryAttachmentLabel>, CloudError> capture_quick_entry_screenshot(
    const CloudActionServices& services) {
  auto image = snip_screenshot_png(services.screenshots);
  if (!image) return std::unexpected(image.error());
  if (!*image) return std::nullopt;
  return attach(services, CloudAttachment(std::move(**image)));
}

}  // namespace nuvra
