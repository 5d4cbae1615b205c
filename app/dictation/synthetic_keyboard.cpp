/*
 * Sends synthetic keys and moves text through the clipboard while giving the user's own text back.
 * Every key goes through send_keys, which keeps the own-input window open around it. A paste
 * records the old text with the clipboard's change count and, after Ctrl+V, starts a delayed
 * restore. That record, guarded by clipboard_mutex_, is how later pastes, selection copies and the
 * restore agree on what to bring back.
 */
#include "app/dictation/synthetic_keyboard.h"

#include <array>
#include <cstdio>
#include <utility>

#include "core/runtime/log_line.h"
#include "core/text/white_space_text.h"
#include "platform/virtual_keys.h"

namespace nuvra {

SyntheticKeyboard::SyntheticKeyboard(SyntheticInput& input, Clipboard& clipboard, Clock& clock,
                                     OwnInputWindow& own_input, DetachedStarter start_detached)
    : input_(input),
      clipboard_(clipboard),
      clock_(clock),
      own_input_(own_input),
      start_detached_(std::move(start_detached)) {}

void SyntheticKeyboard::send_keys(std::span<const SyntheticKey> keys) {
  own_input_.extend();
  input_.send_keys(keys);
  // If sending took from 1000 to 1050 ms, the window now ends at 1170 instead of 1120.
  own_input_.extend();
}

void SyntheticKeyboard::send_key_press(std::uint32_t virtual_key) {
  const std::array<SyntheticKey, 2> press{{{virtual_key, true}, {virtual_key, false}}};
  send_keys(press);
}

void SyntheticKeyboard::send_ctrl_chord(std::uint32_t virtual_key) {
  // The key goes down and up while Ctrl is held, and Ctrl comes up last so that it does not stay
  // pressed.
  const std::array<SyntheticKey, 4> chord{{{virtual_key::Control, true},
                                           {virtual_key, true},
                                           {virtual_key, false},
                                           {virtual_key::Control, false}}};
  send_keys(chord);
}

void SyntheticKeyboard::send_backspaces(std::uint32_t count) {
  const std::array<SyntheticKey, 2> backspace{
      {{virtual_key::Backspace, true}, {virtual_key::Backspace, false}}};
  for (std::uint32_t sent = 0; sent < count; ++sent) {
    send_keys(backspace);
    // The pause follows the last backspace too, so the call blocks for at least `count` pauses; a
    // count of zero sends nothing.
    clock_.sleep_ms(backspace_pause_ms);
  }
}

std::optional<std::string> SyntheticKeyboard::user_text_under_paste_locked() {
  // The caller holds clipboard_mutex_. A count other than the one our write returned means that
  // the clipboard has changed since, so the recorded text no longer lies beneath our paste.
  if (!pending_restore_ || clipboard_.change_count() != pending_restore_->paste_change) return std::nullopt;
  return pending_restore_->old_text;
}

std::expected<void, ClipboardError> SyntheticKeyboard::paste_text(std::string_view text) {
  std::optional<std::uint64_t> restore_id;
  {
    std::lock_guard lock(clipboard_mutex_);
    // While an earlier paste still sits on the clipboard, what the user had before it is the text
    // to bring back; the earlier paste itself was never the user's.
    std::optional<std::string> old_text = user_text_under_paste_locked();
    if (!old_text) {
      auto current = clipboard_.read_text();
      if (current) old_text = std::move(*current);
    }
    const auto written = clipboard_.write_text(text);
    if (!written) return std::unexpected(written.error());
    if (old_text) {
      // A new id retires the earlier restore. If the user had A and B and C are pasted in quick
      // succession, the record holds A under id 2: the thread with id 1 finds a foreign id and
      // stops, and the one with id 2 writes A back.
      restore_id = ++restores_started_;
      pending_restore_ = PendingRestore{*restore_id, std::move(*old_text), *written};
    } else {
      // With no old text to bring back no restore starts, and one still waiting finds no record
      // and does nothing.
      pending_restore_.reset();
    }
  }
  clock_.sleep_ms(paste_delay_ms);
  send_ctrl_chord(virtual_key::KeyV);
  if (restore_id) {
    start_detached_("clipboard-restore", [this, id = *restore_id] { restore_after_paste(id); });
  }
  return {};
}

void SyntheticKeyboard::restore_after_paste(std::uint64_t restore_id) {
  clock_.sleep_ms(restore_delay_ms);
  std::lock_guard lock(clipboard_mutex_);
  // A later paste has taken the restore over.
  if (!pending_restore_ || pending_restore_->id != restore_id) return;
  const PendingRestore pending = std::move(*pending_restore_);
  pending_restore_.reset();
  if (clipboard_.change_count() != pending.paste_change) {
    write_log_line(stderr, "[kovi:win] clipboard changed since the paste; keeping the new content");
    return;
  }
  if (!clipboard_.write_text(pending.old_text)) {
    write_log_line(stderr, "[kovi:win] clipboard restore failed");
  }
}

std::optional<std::string> SyntheticKeyboard::copy_selection_text() {
  // Held through the whole read, so that a paste's restore cannot fire between our Ctrl+C and our
  // putting the text back: it would see the change, give up, and lose the user's text.
  std::lock_guard lock(clipboard_mutex_);
  auto old_text = clipboard_.read_text();
  // Asked before Ctrl+C goes out, because the copy changes the count and the paste would no longer
  // be recognised.
  const bool paste_pending = user_text_under_paste_locked().has_value();
  const std::uint64_t before = clipboard_.change_count();
  send_ctrl_chord(virtual_key::KeyC);

  std::optional<std::string> selection;
  for (int poll = 0; poll < copy_poll_count; ++poll) {
    clock_.sleep_ms(copy_poll_interval_ms);
    // If the count never moves within the polls, nothing was copied in time and the selection
    // stays empty.
    if (clipboard_.change_count() != before) {
      auto copied = clipboard_.read_text();
      if (copied) selection = std::move(*copied);
      break;
    }
  }

  if (old_text) {
    const auto written = clipboard_.write_text(*old_text);
    // The paste is back on the clipboard: its restore goes on from the new change.
    if (written && paste_pending) pending_restore_->paste_change = *written;
  }
  // Tested only after the old text is back, so a blank selection does not cost the user the
  // clipboard. The text is returned untrimmed.
  if (!selection || trim_white_space(*selection).empty()) return std::nullopt;
  return selection;
}

std::expected<void, ClipboardError> SyntheticKeyboard::set_clipboard_text(std::string_view text) {
  std::lock_guard lock(clipboard_mutex_);
  // The pending record is left alone: this write moves the change count, so a waiting restore
  // gives up and the new text stays.
  const auto written = clipboard_.write_text(text);
  if (!written) return std::unexpected(written.error());
  return {};
}

}  // namespace nuvra
