#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <utility>

#include "app/actions/cards/card_services.h"

namespace nuvra {

// The steps every card shares, in their fixed order. A card-open flag is passed for the e-mail and
// WhatsApp cards only; the others have none.

// After the slot holds the card (and an e-mail or WhatsApp card is counted and flagged): the bar made
// focusable, which focuses it, the card's event through `send`, and the focus once more, now that the
// page shows the card.
void present_card(const CardServices& services, const std::function<void(EventSink&)>& send);

// A confirm's start: the card taken out of its slot, the flag cleared (also when the slot was empty)
// and the bar made non-focusable. Nothing when no card was pending.
template <class Card>
std::optional<Card> take_card_to_confirm(const CardServices& services, PendingCardSlot<Card>& slot,
                                         std::atomic<bool>* open_flag) {
  std::optional<Card> card = slot.take();
  if (open_flag != nullptr) open_flag->exchange(false);
  set_kovi_bar_focusable(services.bar, false);
  return card;
}

// A refused or failed e-mail or WhatsApp confirm the user can correct: the card as it was shown (not
// as edited) back in its slot, replacing whatever arrived meanwhile, the flag set and the bar
// focusable again, so the card stays usable.
template <class Card>
void put_card_back(const CardServices& services, PendingCardSlot<Card>& slot, Card card,
                   std::atomic<bool>& open_flag) {
  slot.put(std::move(card));
  open_flag.exchange(true);
  set_kovi_bar_focusable(services.bar, true);
}

// A discard: the flag cleared, the card dropped, the bar non-focusable. Answers whether a card was
// pending; nothing else happens, no status and no count.
template <class Card>
bool discard_card(const CardServices& services, PendingCardSlot<Card>& slot, std::atomic<bool>* open_flag) {
  if (open_flag != nullptr) open_flag->exchange(false);
  const bool was_pending = slot.take().has_value();
  set_kovi_bar_focusable(services.bar, false);
  return was_pending;
}

}  // namespace nuvra
