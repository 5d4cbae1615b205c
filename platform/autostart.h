#pragma once

#include <expected>
#include <string>

namespace nuvra {

// The per-user entry that starts the program at login, naming the program's executable with no
// arguments, so a start at login looks like a start by hand. Each operation may fail with the
// system's text.
class Autostart {
 public:
  virtual ~Autostart() = default;
  // Enabling twice leaves one entry; disabling without an entry succeeds.
  [[nodiscard]] virtual std::expected<void, std::string> enable() = 0;
  [[nodiscard]] virtual std::expected<void, std::string> disable() = 0;
  [[nodiscard]] virtual std::expected<bool, std::string> is_enabled() = 0;
};

}  // namespace nuvra
