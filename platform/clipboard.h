#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace nuvra {

enum class ClipboardError {
  Unavailable,  // the clipboard cannot be reached at all (no display)
  NoText,       // the clipboard is empty or holds no text (an image, files)
  TimedOut,     // the program that holds the clipboard did not hand its content over in time
  Refused,      // the clipboard could not be taken over for a new text
  TooLarge,     // the program that holds the clipboard offered more than one read takes
};

// English, for log lines.
std::string_view clipboard_error_text(ClipboardError error);

// The desktop's clipboard (on X11 the CLIPBOARD selection) for Unicode text. The text put on it
// lives in this object: it stays available to other programs while the object exists, which is why
// the long-running program owns the one instance. May be called from any thread; each call opens
// and releases the clipboard on its own.
//
// Only text for now; reading an image (RGBA, for the screenshot command) will be one more member
// here, which the X11 implementation answers by converting the selection to "image/png".
class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // The clipboard's text, UTF-8 (ill-formed input repaired with U+FFFD).
  [[nodiscard]] virtual std::expected<std::string, ClipboardError> read_text() = 0;
  // Puts `text` on the clipboard. On success returns the change count (below) that this write
  // produced: as long as change_count() still returns it, the clipboard holds exactly this text.
  [[nodiscard]] virtual std::expected<std::uint64_t, ClipboardError> write_text(std::string_view text) = 0;
  // Counts every change of the clipboard's content by any program, this one included, since the
  // object was created (the role of the Windows clipboard sequence number). Changes made before
  // the call are counted by the time it returns.
  virtual std::uint64_t change_count() = 0;
};

}  // namespace nuvra
