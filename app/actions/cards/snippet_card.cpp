#include "app/actions/cards/snippet_card.h"

#include <string>

#include "app/actions/cards/card_flow.h"
#include "app/dictation/flowbar_events.h"
#include "app/records/snippet_records.h"
#include "core/text/white_space_text.h"

namespace nuvra {

void execute_add_to_snippets(const CardServices& services, std::string_view text) {
  const PendingSnippet card{std::string(), std::string(text)};
  services.cards.snippet.put(card);
  present_card(services, [&](EventSink& windows) { emit_flowbar_snippet_confirm(windows, card); });
}

bool confirm_pending_snippet(const CardServices& services, std::string_view trigger,
                             std::string_view expansion) {
  if (!take_card_to_confirm(services, services.cards.snippet, nullptr)) return false;
  const std::string_view trimmed_trigger = trim_white_space(trigger);
  if (trimmed_trigger.empty()) return false;
  upsert_snippet(services.records.snippets, trimmed_trigger, trim_white_space(expansion));
  return true;
}

bool discard_pending_snippet(const CardServices& services) {
  return discard_card(services, services.cards.snippet, nullptr);
}

}  // namespace nuvra
