#pragma once

#include <functional>

namespace nuvra {

// Keyboard focus of the bar window "kovi_bar". Cards that take typing need it; at any other time the
// bar must not steal the focus from the application the user dictates into. The window shell carries
// each request to the main thread, so both may be called from any thread. A member left unset, like
// a bar window that does not exist (yet), does nothing; a request that fails is ignored.
struct BarFocus {
  // Lets the bar take keyboard focus or not; taking the ability away does not move the focus by itself.
  std::function<void(bool focusable)> set_focusable;
  // Gives the bar the keyboard focus.
  std::function<void()> focus;
};

// Makes the bar able to take keyboard focus or not; making it able also gives it the focus.
void set_kovi_bar_focusable(const BarFocus& bar, bool focusable);
void focus_kovi_bar(const BarFocus& bar);

}  // namespace nuvra
