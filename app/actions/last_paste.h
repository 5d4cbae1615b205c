#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace nuvra {

// The text the dictation pipeline pasted last, for the command that pastes it again. It only ever
// changes by the next paste: nothing clears it. Thread-safe; the lock is held only while the text is
// copied in or out, never while it is pasted.
class LastPasteSlot {
 public:
  void remember(std::string_view text);
  // A copy of the text; nothing before the first paste.
  std::optional<std::string> text() const;

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> text_;
};

// The program's slot, created at its first use.
LastPasteSlot& last_paste_slot();

// The pipeline hands every text it pastes to the program's slot.
void remember_last_paste(std::string_view text);

}  // namespace nuvra
