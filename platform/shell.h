#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nuvra {

// The desktop's own programs, opened on the user's behalf. No target, name or entry ever passes
// through a command shell: each is handed to the desktop as one value.
class Shell {
 public:
  virtual ~Shell() = default;
  // Opens the desktop's sound settings, where the user picks and allows the microphone. The error
  // text says why nothing opened (no such program installed, it could not be started).
  [[nodiscard]] virtual std::expected<void, std::string> open_sound_settings() = 0;

  // Opens a web page ("https://…"), a mail draft ("mailto:…"), a WhatsApp link ("whatsapp:…") or a
  // local folder (an absolute path or a "file:" URL) with the program the desktop associates with it,
  // without waiting for that program (shell_target_kind tells which targets these are). Anything else
  // is refused and nothing opens. The error is "could not open " followed by the target, and for a
  // refused target why.
  [[nodiscard]] virtual std::expected<void, std::string> shell_open(std::string_view target) = 0;

  // Whether the desktop has a program for "whatsapp:" links. Without one, handing such a link over
  // opens nothing, and the caller takes WhatsApp's web page instead.
  virtual bool has_whatsapp_handler() = 0;

  // The entry of the installed application that the user calls `name` (compared ignoring letter
  // case), in the desktop's list of applications; nothing when none matches. The names the desktop
  // gives in `language` (an ISO 639 code: "en", "es") count before its plain ones.
  virtual std::optional<std::filesystem::path> find_application(std::string_view name,
                                                                std::string_view language) = 0;
  // Starts the application of an entry that find_application answered, without waiting for it. The
  // error is "could not open " followed by the entry's path.
  [[nodiscard]] virtual std::expected<void, std::string> launch_application(
      const std::filesystem::path& entry) = 0;
};

}  // namespace nuvra
