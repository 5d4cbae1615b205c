#pragma once

#include "app/commands/ui_command_dispatcher.h"
#include "platform/page_host.h"

namespace nuvra {

// The text of a call that is not the bridge's {"name": string, "args": any} object.
inline constexpr std::string_view malformed_page_call_text = "malformed command call";

// Hands a call of the page bridge to the dispatcher, with the caller as the window host saw it; a
// message that is not a call is rejected without reaching it. Answered exactly once either way.
void dispatch_page_call(UiCommandDispatcher& dispatcher, PageCall call, PageCallReply reply);

}  // namespace nuvra
