#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "app/dictation/own_input_window.h"
#include "core/runtime/thread_spawn.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/synthetic_input.h"

namespace nuvra {

// How the text reaches other applications the way a user would move it: through the clipboard and
// Ctrl+V, Ctrl+C to read their selection, Backspace to erase what was typed. Every key sent here
// opens the own-input window before and after it goes out. Callable from any thread.
//
// The user's clipboard text survives a paste: it is put back 1.5 s later, but only while the
// clipboard still holds the pasted text. Whatever anyone copied in between stays. Two pastes close
// together restore the text the user had before the first one, not the first paste.
//
// The restore threads use the object: it must outlive them, as the process-wide instance does.
class SyntheticKeyboard {
 public:
  using DetachedStarter = std::function<void(std::string name, ThreadBody body)>;

  static constexpr std::uint64_t paste_delay_ms = 60;
  static constexpr std::uint64_t restore_delay_ms = 1500;
  static constexpr std::uint64_t backspace_pause_ms = 8;
  static constexpr std::uint64_t copy_poll_interval_ms = 25;
  static constexpr int copy_poll_count = 20;

  // `start_detached` starts the clipboard-restore thread (tests pass one that runs it when they say).
  SyntheticKeyboard(SyntheticInput& input, Clipboard& clipboard, Clock& clock, OwnInputWindow& own_input,
                    DetachedStarter start_detached = spawn_detached_thread);

  // One key down and up in one batch (Enter for the press-Enter command).
  void send_key_press(std::uint32_t virtual_key);
  // Ctrl (the generic Ctrl key) plus one key: down, down, up, up in one batch.
  void send_ctrl_chord(std::uint32_t virtual_key);
  // `count` times Backspace down and up, 8 ms apart.
  void send_backspaces(std::uint32_t count);
  // Puts `text` on the clipboard and sends Ctrl+V 60 ms later. Fails only when the text cannot be
  // put on the clipboard; then no key is sent.
  [[nodiscard]] std::expected<void, ClipboardError> paste_text(std::string_view text);
  // The focused application's selection, read with Ctrl+C within about 500 ms; nothing when no
  // selection came (or only white space). The clipboard's former text is put back at once.
  std::optional<std::string> copy_selection_text();
  // Puts `text` on the clipboard for the user to paste; it supersedes any pending restore.
  [[nodiscard]] std::expected<void, ClipboardError> set_clipboard_text(std::string_view text);

 private:
  struct PendingRestore {
    std::uint64_t id = 0;  // which paste's restore thread carries it out
    std::string old_text;
    std::uint64_t paste_change = 0;  // the clipboard's change count that shows our paste still there
  };

  void send_keys(std::span<const SyntheticKey> keys);
  // The pending restore's text when the clipboard still holds that paste: the user's own text.
  std::optional<std::string> user_text_under_paste_locked();
  void restore_after_paste(std::uint64_t restore_id);

  SyntheticInput& input_;
  Clipboard& clipboard_;
  Clock& clock_;
  OwnInputWindow& own_input_;
  DetachedStarter start_detached_;

  // Serialises this object's clipboard sequences (paste, selection read, restore, set) so that none
  // sees another's half-done state; held while they talk to the clipboard, never while waiting for
  // the 60 ms before Ctrl+V or the 1.5 s of a restore.
  std::mutex clipboard_mutex_;
  std::optional<PendingRestore> pending_restore_;
  std::uint64_t restores_started_ = 0;
};

}  // namespace nuvra
