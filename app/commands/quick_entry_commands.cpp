#include "app/commands/quick_entry_commands.h"

#include "app/actions/cards/bar_focus.h"
#include "app/commands/json_answers.h"

namespace nuvra {

std::string open_cloud_quick_entry_command(const CardServices& cards) {
  cards.cards.open.quick_entry = true;
  set_kovi_bar_focusable(cards.bar, true);  // which gives it the focus as well
  return null_json_answer();
}

std::string close_cloud_quick_entry_command(const CardServices& cards,
                                            const std::function<void()>& clear_attachment) {
  cards.cards.open.quick_entry = false;
  set_kovi_bar_focusable(cards.bar, false);
  if (clear_attachment) clear_attachment();
  return null_json_answer();
}

}  // namespace nuvra
