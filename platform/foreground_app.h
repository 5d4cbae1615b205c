#pragma once

#include <optional>
#include <string>

namespace nuvra {

// The application the user works in: the process behind the window that has the focus.
class ForegroundApp {
 public:
  virtual ~ForegroundApp() = default;

  // The executable name of the process that owns the active window; nothing when no window is
  // active, the window names no process or the process cannot be looked at.
  virtual std::optional<std::string> foreground_process_name() = 0;
  // The executable name of this program's own process, named the same way.
  virtual std::string own_process_name() = 0;
};

}  // namespace nuvra
