#include "app/actions/foreground_app_label.h"

#include "core/text/ascii_case.h"

namespace nuvra {

std::optional<std::string> foreground_app_except_self(ForegroundApp& foreground_app) {
  const std::string own_name = foreground_app.own_process_name();
  std::optional<std::string> foreground = foreground_app.foreground_process_name();
  if (!foreground) return std::nullopt;
  if (!own_name.empty() && equals_ignoring_ascii_case(*foreground, own_name)) return std::nullopt;
  return foreground;
}

}  // namespace nuvra
