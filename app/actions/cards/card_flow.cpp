/*
 * Runs the shared showing steps synchronously, so `send` may capture the caller's locals by
 * reference.
 */
#include "app/actions/cards/card_flow.h"

namespace nuvra {

void present_card(const CardServices& services, const std::function<void(EventSink&)>& send) {
  set_kovi_bar_focusable(services.bar, true);
  send(services.windows);
  focus_kovi_bar(services.bar);
}

}  // namespace nuvra
