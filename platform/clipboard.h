#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

enum class ClipboardError {
  Unavailable,  // the clipboard cannot be reached at all (no display)
  NoText,       // the clipboard is empty or holds no text (an image, files)
  TimedOut,     // the program that holds the clipboard did not hand its content over in time
  Refused,      // the clipboard could not be taken over for a new text
  TooLarge,     // the program that holds the clipboard offered more than one read takes
  NoImage,      // the clipboard is empty or holds no PNG image (a text, files)
};

// English, for log lines.
std::string_view clipboard_error_text(ClipboardError error);

// The desktop's clipboard (on X11 the CLIPBOARD selection) for Unicode text. The text put on it
// lives in this object: it stays available to other programs while the object exists, which is why
// the long-running program owns the one instance. May be called from any thread; each call opens
// and releases the clipboard on its own.
class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // The clipboard's text, UTF-8 (ill-formed input repaired with U+FFFD).
  [[nodiscard]] virtual std::expected<std::string, ClipboardError> read_text() = 0;
  // Puts `text` on the clipboard. On success returns the change count (below) that this write
  // produced: as long as change_count() still returns it, the clipboard holds exactly this text.
  [[nodiscard]] virtual std::expected<std::uint64_t, ClipboardError> write_text(std::string_view text) = 0;
  // The image on the clipboard as the PNG file its holder offers ("image/png" on X11), unchanged:
  // the screenshot a snipping tool left there. NoImage when it holds something else.
  [[nodiscard]] virtual std::expected<std::vector<std::uint8_t>, ClipboardError> read_image_png() = 0;
  // Counts every change of the clipboard's content by any program, this one included, since the
  // object was created (the role of the Windows clipboard sequence number). Changes made before
  // the call are counted by the time it returns.
  virtual std::uint64_t change_count() = 0;
};

}  // namespace nuvra
