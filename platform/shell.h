#pragma once

#include <expected>
#include <string>

namespace nuvra {

// The desktop's own programs, opened on the user's behalf.
class Shell {
 public:
  virtual ~Shell() = default;
  // Opens the desktop's sound settings, where the user picks and allows the microphone. The error
  // text says why nothing opened (no such program installed, it could not be started).
  [[nodiscard]] virtual std::expected<void, std::string> open_sound_settings() = 0;
};

}  // namespace nuvra
