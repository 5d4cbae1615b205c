#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/commands/command_rejection.h"
#include "app/records/live_settings.h"
#include "core/json/json_node.h"
#include "platform/event_sink.h"

namespace nuvra {

// The hub's settings commands. get_settings answers the current record in its UI form; set_settings
// takes the whole record in that form under the argument "settings" and makes it current
// (LiveSettings::apply_settings_change), then re-themes the hub's title bar and tells the bar page the
// accent and corner, on every call that read its argument, changed or not.

struct SettingsCommandServices {
  LiveSettings& settings;
  EventSink& events;
  // Sets the hub window's title-bar colours, dark or light; does nothing when the hub window does not
  // exist. Empty until the window shell provides it.
  std::function<void(bool dark)> apply_hub_title_bar_theme;
};

// Whether the hub's title bar is drawn dark for a background_mode: light only for "light" in any
// ASCII letter case, nothing trimmed.
bool hub_title_bar_dark(std::string_view background_mode);

// The settings in their UI form: the stored form's 22 keys in its order, without white space.
std::string get_settings_command(LiveSettings& settings);

// Answers null once the record is current and saved. A missing or unreadable argument is rejected
// with "invalid args `settings` for command `set_settings`: " and what was wrong, before anything
// changes. A failed save is rejected with the save's text, although the record is then current in
// memory and the hub and the bar have been told.
[[nodiscard]] CommandAnswer set_settings_command(const SettingsCommandServices& services,
                                                 const JsonNode& arguments);

}  // namespace nuvra
