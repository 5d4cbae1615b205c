#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

#include "core/dictation/flowbar_payloads.h"

namespace nuvra {

// One confirmable card kind's slot: empty, or the one card the bar shows for it. A new card replaces
// the one before without notice. Nothing is saved: a pending card ends with the program. The mutex is
// held only while the card goes in or out, never while it is acted on or shown, so it is never held
// together with a store's lock.
template <class Card>
class PendingCardSlot {
 public:
  void put(Card card) {
    const std::scoped_lock lock(mutex_);
    card_ = std::move(card);
  }

  // The card, leaving the slot empty; nothing when it was empty.
  std::optional<Card> take() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(card_, std::nullopt);
  }

  // A copy of the card, the slot unchanged.
  std::optional<Card> peek() const {
    const std::scoped_lock lock(mutex_);
    return card_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<Card> card_;
};

using PendingEmail = FlowbarEmailConfirm;
using PendingWhatsapp = FlowbarWhatsappConfirm;
using PendingReminder = FlowbarReminderConfirm;
using PendingDictionaryEntry = FlowbarDictionaryConfirm;
using PendingSnippet = FlowbarSnippetConfirm;

// The cards that take typing while they are open. The dictation engine reads them when the
// push-to-talk key goes down: with none set it makes the bar non-focusable, so the dictation lands in
// the user's application; with any set it leaves the bar alone, so the card keeps its caret. Each is
// read and written on its own, atomically, without the slots' locks.
struct CardOpenFlags {
  std::atomic<bool> email{false};
  std::atomic<bool> whatsapp{false};
  std::atomic<bool> note{false};         // cleared by the note_card_closed command
  std::atomic<bool> quick_entry{false};  // the cloud quick entry's, set and cleared by its commands

  bool any_open() const { return email.load() || whatsapp.load() || note.load() || quick_entry.load(); }
};

// The program's pending cards, one slot per confirmable kind, and the card-open flags. All empty and
// false at start-up. The slots are independent: an e-mail and a reminder may be pending together, and
// the bar page decides which it shows first.
struct PendingCards {
  PendingCardSlot<PendingEmail> email;
  PendingCardSlot<PendingWhatsapp> whatsapp;
  PendingCardSlot<PendingReminder> reminder;
  PendingCardSlot<PendingDictionaryEntry> dictionary_entry;
  PendingCardSlot<PendingSnippet> snippet;
  CardOpenFlags open;
};

}  // namespace nuvra
