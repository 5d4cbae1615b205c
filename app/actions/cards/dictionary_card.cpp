/*
 * Keeps a selected text pending as a dictionary entry, then stores what the bar sends back or
 * drops it. The confirm uses the pending card only as proof that one was open; the words it stores
 * come from its arguments. The card is taken before anything is checked, so a repeated confirm
 * finds the slot empty and returns false.
 */
#include "app/actions/cards/dictionary_card.h"

#include <string>
#include <vector>

#include "app/actions/cards/card_flow.h"
#include "app/dictation/flowbar_events.h"
#include "app/records/dictionary_records.h"
#include "core/text/ascii_case.h"
#include "core/text/white_space_text.h"

namespace nuvra {

void execute_add_to_dictionary(const CardServices& services, std::string_view text) {
  const PendingDictionaryEntry card{std::string(text), std::string(text)};
  services.cards.dictionary_entry.put(card);
  present_card(services, [&](EventSink& windows) { emit_flowbar_dictionary_confirm(windows, card); });
}

bool confirm_pending_dictionary_entry(const CardServices& services, std::string_view mishear,
                                      std::string_view correct) {
  if (!take_card_to_confirm(services, services.cards.dictionary_entry, nullptr)) return false;
  const std::string_view trimmed_correct = trim_white_space(correct);
  if (trimmed_correct.empty()) return false;
  const std::string_view trimmed_mishear = trim_white_space(mishear);
  std::vector<std::string> mishears;
  // A word is not listed as a mishearing of itself: with "Kovi" and "kovi" the list stays empty
  // and only the correct spelling is passed on.
  if (!trimmed_mishear.empty() && !equals_ignoring_ascii_case(trimmed_mishear, trimmed_correct))
    mishears.emplace_back(trimmed_mishear);
  upsert_dictionary_entry(services.records.dictionary, trimmed_correct, mishears);
  return true;
}

bool discard_pending_dictionary_entry(const CardServices& services) {
  return discard_card(services, services.cards.dictionary_entry, nullptr);
}

}  // namespace nuvra
