/*
 * Forwards the bar's focus requests to its two callbacks; calling an unset std::function would
 * throw, hence the checks.
 */
#include "app/actions/cards/bar_focus.h"

namespace nuvra {

void set_kovi_bar_focusable(const BarFocus& bar, bool focusable) {
  if (bar.set_focusable) bar.set_focusable(focusable);
  if (focusable) focus_kovi_bar(bar);
}

void focus_kovi_bar(const BarFocus& bar) {
  if (bar.focus) bar.focus();
}

}  // namespace nuvra
