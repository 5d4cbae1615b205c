#pragma once

#include <string_view>

#include "app/actions/cards/card_services.h"
#include "app/actions/transforms/transform_action_services.h"

namespace nuvra {

// The e-mail transform of the selection: the local model drafts a reply to the selected e-mail, which
// opens as the e-mail card to nobody yet, with a "Re: " subject made of the reply and the body composed
// with the user's e-mail settings. A model that is not available or fails shows its status and no card.
void draft_email_reply(const TransformActionServices& transforms, const CardServices& cards,
                       std::string_view selected_text);

}  // namespace nuvra
