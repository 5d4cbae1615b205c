#include "app/commands/settings_commands.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/commands/json_answers.h"
#include "core/dictation/flowbar_payloads.h"
#include "core/records/settings_ui_form.h"
#include "core/text/ascii_case.h"

namespace nuvra {
namespace {

constexpr std::string_view settings_argument_prefix = "invalid args `settings` for command `set_settings`: ";

[[nodiscard]] CommandAnswer reject_settings_argument(std::string_view message) {
  return std::unexpected(CommandRejection{std::string(settings_argument_prefix) + std::string(message)});
}

}  // namespace

bool hub_title_bar_dark(std::string_view background_mode) {
  return !equals_ignoring_ascii_case(background_mode, "light");
}

std::string get_settings_command(LiveSettings& settings) {
  return compact_json_answer(settings_json(settings.settings_snapshot()));
}

CommandAnswer set_settings_command(const SettingsCommandServices& services, const JsonNode& arguments) {
  const nlohmann::json& object = arguments.value();
  const auto found = object.find("settings");  // end() also when the arguments are no object
  if (found == object.end()) {
    return reject_settings_argument("command set_settings missing required key settings");
  }
  auto settings = read_settings_ui_form(arguments.member("settings", *found));
  if (!settings) return reject_settings_argument(settings.error().message);

  const FlowbarSettings bar{settings->accent_color, settings->overlay_corner};
  const auto saved = services.settings.apply_settings_change(std::move(*settings));

  if (services.apply_hub_title_bar_theme) {
    services.apply_hub_title_bar_theme(
        hub_title_bar_dark(services.settings.settings_snapshot().background_mode));
  }
  services.events.emit(bar_window_label, flowbar_settings_event, flowbar_settings_json(bar));

  if (!saved) return std::unexpected(CommandRejection{saved.error().text});
  return null_json_answer();
}

}  // namespace nuvra
