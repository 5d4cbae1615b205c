/*
 * Takes the page's time-zone offset, publishes it to the hub and starts the usage-insights upload
 * in the background. program_usage_insights_upload bundles the program's services into a callable;
 * set_tz_offset_command runs such a callable on a detached thread with the offset and the setting.
 */
#include "app/commands/hub_time_zone.h"

#include <utility>

#include "app/commands/command_arguments.h"
#include "app/commands/json_answers.h"
#include "app/commands/stats_commands.h"
#include "app/diagnostics/usage_insights_upload.h"
#include "app/program/program_state.h"
#include "core/json/json_fields.h"
#include "core/runtime/thread_spawn.h"
#include "core/storage/file_names.h"

namespace nuvra {

UsageInsightsUpload program_usage_insights_upload(ProgramState& state, std::string service_base_url) {
  // Static, so callables made by separate calls share the one flag, and the lambda below can use
  // it without capturing it.
  static std::atomic<bool> ran{false};
  UsageInsightsUploadServices services{.store = state.usage_insights,
                                       .stats = stats_sources(state),
                                       .clock = state.platform.clock,
                                       .diagnostics_folder = diagnostics_dir(state.platform.data_folder()),
                                       .service_base_url = std::move(service_base_url),
                                       .http_options = HttpClientOptions{},
                                       .log = stderr};
  return [services = std::move(services)](std::int32_t tz_offset_minutes, bool enabled) {
    usage_insights_upload(ran, services, tz_offset_minutes, enabled);
  };
}

std::expected<std::string, JsonError> set_tz_offset_command(std::atomic<std::int32_t>& ui_tz_offset_minutes,
                                                            LiveSettings& settings,
                                                            const UsageInsightsUpload& upload,
                                                            const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::int32_t offset = fields.required("tzOffsetMinutes", read_i32_argument);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  // Published before the upload starts, which is handed its values: a later change of the offset or of
  // the setting does not reach a thread already started.
  ui_tz_offset_minutes.store(offset);
  // An empty std::function tests false, and calling one would throw, so a thread starts only when
  // there is a target.
  if (upload) {
    const bool enabled = settings.settings_snapshot().usage_insights_enabled;
    // The captures are copies because the thread is detached and may still run after the command
    // has returned and its reference parameters are gone.
    spawn_detached_thread("usage-insights-upload", [upload, offset, enabled] { upload(offset, enabled); });
  }
  return null_json_answer();
}

}  // namespace nuvra
