#include "app/actions/cloud_instruction.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "app/actions/action_status.h"
#include "app/actions/foreground_app_label.h"
#include "app/cloud/cloud_api_keys.h"
#include "app/cloud/cloud_attachment_reader.h"
#include "app/cloud/cloud_history_recording.h"
#include "app/cloud/cloud_prompt_texts.h"
#include "app/dictation/flowbar_events.h"
#include "core/dictation/flowbar_payloads.h"
#include "core/json/json_writer.h"
#include "core/runtime/log_line.h"
#include "core/text/white_space_text.h"
#include "core/text_rules/layout_markers.h"

namespace nuvra {
namespace {

void show_status(const CloudActionServices& services, std::string_view english, std::string_view spanish,
                 bool ok, bool sticky = false) {
  emit_flowbar_status(
      services.windows,
      FlowbarStatus{std::string(in_language(services.spanish, english, spanish)), ok, sticky});
}

std::string error_code_name(const CloudError& error) { return std::string(cloud_error_code(error.kind)); }

// What an instruction goes with, once gathered.
struct InstructionContext {
  std::optional<std::string> content;  // the selection, inside the CONTENT block
  std::optional<CloudAttachment> attachment;
};

// The mode's context; none when the action ends here (the status already told why, or the user
// cancelled).
std::optional<InstructionContext> gather_context(const CloudActionServices& services, CloudContextMode mode) {
  switch (mode) {
    case CloudContextMode::Selection: {
      std::optional<std::string> selection = services.keyboard.copy_selection_text();
      if (!selection) {
        show_status(services, "Nothing selected", "Nada seleccionado", false);
        return std::nullopt;
      }
      return InstructionContext{std::move(selection), std::nullopt};
    }
    case CloudContextMode::Pdf: {
      const std::optional<std::filesystem::path> chosen =
          services.file_dialogs.choose_file_to_open(FileDialogFilter{"PDF", {"pdf"}});
      if (!chosen) return std::nullopt;
      const std::uint64_t limit =
          attachment_file_limit(services.requests, services.settings_snapshot().cloud_provider);
      std::expected<CloudAttachment, CloudError> attachment =
          chosen->has_filename() ? read_cloud_attachment(*chosen, limit, services.log)
                                 : std::unexpected(CloudError(CloudErrorKind::UnsupportedAttachment));
      if (!attachment) {
        write_log_line(services.log, "[kovi] cloud instruction: couldn't read the PDF: " +
                                         error_code_name(attachment.error()));
        show_status(services, "Couldn't read that file", "No se pudo leer ese archivo", false);
        return std::nullopt;
      }
      return InstructionContext{std::nullopt, std::move(*attachment)};
    }
    case CloudContextMode::Screenshot: {
      show_status(services, "Select what to capture", "Selecciona qué capturar", true, true);
      auto image = snip_screenshot_png(services.screenshots);
      if (!image) {
        write_log_line(services.log, "[kovi] cloud instruction: couldn't read the screenshot: " +
                                         error_code_name(image.error()));
        show_status(services, "Couldn't read that screenshot", "No se pudo leer esa captura", false);
        return std::nullopt;
      }
      if (!*image) {
        services.windows.emit(bar_window_label, flowbar_status_clear_event, "null");
        return std::nullopt;
      }
      return InstructionContext{std::nullopt, CloudAttachment(std::move(**image))};
    }
    case CloudContextMode::JustAnswer: return InstructionContext{};
  }
  return std::nullopt;
}

// Records the answer with its instruction under the provider the request went to, which the settings
// may no longer name, and shows it as the summary card.
void deliver_cloud_answer(const CloudActionServices& services, CloudProvider provider, CloudReply reply,
                          std::string instruction) {
  reply.text = apply_layout_markers(reply.text);
  const std::int32_t tz_offset = services.tz_offset_minutes ? services.tz_offset_minutes() : 0;
  record_cloud_history_item(services.history, services.clock, tz_offset, provider, std::move(instruction),
                            reply, foreground_app_except_self(services.foreground_app));
  const std::string_view heading =
      reply.truncated ? in_language(services.spanish, "Kovi Cloud (cut off)", "Kovi nube (cortado)")
                      : in_language(services.spanish, "Kovi Cloud", "Kovi nube");
  emit_flowbar_summary(services.windows, FlowbarSummary{std::string(heading), std::move(reply.text)});
}

}  // namespace

std::expected<void, CloudFailure> check_cloud_key_ready(const CloudActionServices& services) {
  const CloudProvider provider = services.settings_snapshot().cloud_provider;
  auto key = load_cloud_api_key(services.requests.credentials, provider, services.log);
  if (key) return {};
  const CloudError error = key.error();
  return std::unexpected(CloudFailure{error, std::nullopt, cloud_error_needs_settings(error)});
}

void emit_cloud_failure(EventSink& windows, const CloudFailure& failure) {
  windows.emit(bar_window_label, flowbar_cloud_failure_event,
               serialize_cloud_action_result(std::unexpected(failure)));
}

void dispatch_cloud_instruction(const CloudActionServices& services, std::string_view instruction) {
  const std::string_view trimmed = trim_white_space(instruction);
  if (trimmed.empty()) {
    show_status(services, "Say what to do after \"Kovi Cloud\"", "Di qué hacer después de \"Kovi nube\"",
                false);
    return;
  }
  if (auto ready = check_cloud_key_ready(services); !ready) {
    emit_cloud_failure(services.windows, ready.error());
    return;
  }
  const std::optional<CloudContextMode> mode = classify_instruction_verb(trimmed, services.spanish);
  if (!mode) {
    nlohmann::ordered_json ask{{"instruction", std::string(trimmed)}};
    services.windows.emit(bar_window_label, flowbar_cloud_ask_event, write_json_compact(ask).value_or("{}"));
    return;
  }
  execute_cloud_instruction(services, trimmed, *mode);
}

void execute_cloud_instruction(const CloudActionServices& services, std::string_view instruction,
                               CloudContextMode mode) {
  std::optional<InstructionContext> context = gather_context(services, mode);
  if (!context) return;
  show_status(services, "Working…", "Trabajando…", true);

  const Settings settings = services.settings_snapshot();
  CloudRequest request;
  request.system = std::string(cloud_instruction_system_text(services.spanish));
  request.messages.push_back({wrap_instruction_content(instruction, context->content), CloudRole::User});
  if (context->attachment) request.attachments.push_back(std::move(*context->attachment));
  request.model = chosen_cloud_model(settings, services.requests.providers(settings.cloud_provider));
  CloudOutcome outcome = perform_cloud_request(services.requests, request, settings.cloud_provider);
  if (!outcome) {
    if (outcome.error().retry_id) {
      services.requests.retries.instructions().remember(*outcome.error().retry_id, std::string(instruction));
    }
    write_log_line(services.log,
                   "[kovi] cloud instruction failed: " + error_code_name(outcome.error().error));
    emit_cloud_failure(services.windows, outcome.error());
    return;
  }
  deliver_cloud_answer(services, settings.cloud_provider, std::move(*outcome), std::string(instruction));
}

void run_resolved_cloud_ask(const CloudActionServices& services, std::string_view instruction,
                            CloudContextMode mode) {
  if (auto ready = check_cloud_key_ready(services); !ready) {
    emit_cloud_failure(services.windows, ready.error());
    return;
  }
  execute_cloud_instruction(services, instruction, mode);
}

void run_cloud_instruction_retry(const CloudActionServices& services, std::uint64_t retry_id) {
  std::optional<std::string> instruction = services.requests.retries.instructions().take(retry_id);
  CloudRetryOutcome retried = retry_parked_cloud_request(services.requests, retry_id);
  CloudOutcome& outcome = retried.outcome;
  if (!outcome) {
    if (instruction && outcome.error().retry_id) {
      services.requests.retries.instructions().remember(*outcome.error().retry_id, std::move(*instruction));
    }
    emit_cloud_failure(services.windows, outcome.error());
    return;
  }
  if (instruction) {
    // An answer came from the parked request's provider, so there is one.
    deliver_cloud_answer(services, *retried.provider, std::move(*outcome), std::move(*instruction));
  } else {
    write_log_line(services.log, "[kovi] cloud retry: succeeded with no delivery info for retry_id " +
                                     std::to_string(retry_id));
  }
  services.windows.emit(bar_window_label, flowbar_cloud_failure_clear_event, "null");
}

}  // namespace nuvra
