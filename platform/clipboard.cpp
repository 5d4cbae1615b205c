#include "platform/clipboard.h"

namespace nuvra {

std::string_view clipboard_error_text(ClipboardError error) {
  switch (error) {
    case ClipboardError::Unavailable: return "the clipboard is not available";
    case ClipboardError::NoText: return "the clipboard holds no text";
    case ClipboardError::TimedOut: return "the clipboard's owner did not answer in time";
    case ClipboardError::Refused: return "the clipboard could not be taken over";
    case ClipboardError::TooLarge: return "the clipboard's content is too large";
    case ClipboardError::NoImage: return "the clipboard holds no image";
  }
  return "unknown clipboard error";
}

}  // namespace nuvra
