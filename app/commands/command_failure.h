#pragma once

#include "app/commands/command_table.h"
#include "app/commands/ui_command_dispatcher.h"

namespace nuvra {

// The reply to a call whose body ended abnormally (it threw), in the failure its own answer form
// has, so that the page is answered as for any other failure:
//   FileOutcome: Failed with "Unknown";  CloudActionResult: failed with provider_error, no retry;
//   boolean: false;  a command that rejects with a text: "Command <name> failed";  the key commands,
//   which reject with a cloud error: key_store_unavailable;  an answer that may be null: null;
//   any other record or list, which has no failure of its own: rejected with the text above.
CommandReply failed_command_reply(const UiCommand& command);

}  // namespace nuvra
