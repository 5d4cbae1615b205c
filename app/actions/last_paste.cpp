#include "app/actions/last_paste.h"

namespace nuvra {

void LastPasteSlot::remember(std::string_view text) {
  const std::lock_guard lock(mutex_);
  text_ = std::string(text);
}

std::optional<std::string> LastPasteSlot::text() const {
  const std::lock_guard lock(mutex_);
  return text_;
}

LastPasteSlot& last_paste_slot() {
  static LastPasteSlot slot;
  return slot;
}

void remember_last_paste(std::string_view text) { last_paste_slot().remember(text); }

}  // namespace nuvra
