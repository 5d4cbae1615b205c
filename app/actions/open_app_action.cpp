#include "app/actions/open_app_action.h"

#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/actions/action_status.h"

namespace nuvra {

FlowbarStatus execute_open_app(Shell& shell, bool spanish, std::string_view name) {
  const std::optional<std::filesystem::path> entry = shell.find_application(name, spanish ? "es" : "en");
  if (entry && shell.launch_application(*entry)) {
    return {fmt::format("{} {}", in_language(spanish, "Opened", "Se abrió"), name), true, false};
  }
  return {
      fmt::format("{} \"{}\"",
                  in_language(spanish, "Couldn't find an app named", "No se encontró una app llamada"), name),
      false, false};
}

}  // namespace nuvra
