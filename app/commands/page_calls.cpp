/*
 * Parses the text of a page's call into a command name and arguments, passes them to the
 * dispatcher and forwards its answer to the page's reply callback.
 */
#include "app/commands/page_calls.h"

#include <utility>

#include "core/json/json_writer.h"
#include "core/json/strict_json.h"

namespace nuvra {

void dispatch_page_call(UiCommandDispatcher& dispatcher, PageCall call, PageCallReply reply) {
  auto message = parse_strict_json(call.text);
  // The order matters: the object test guards the key lookups, and contains keeps [] from
  // inserting a missing "name".
  if (!message || !message->is_object() || !message->contains("name") || !(*message)["name"].is_string()) {
    std::string text;
    append_json_string(text, malformed_page_call_text);
    reply(true, std::move(text));
    return;
  }
  std::string name = (*message)["name"].get<std::string>();
  // Only an absent "args" becomes {}; an explicit null is passed on as null.
  nlohmann::json arguments =
      message->contains("args") ? std::move((*message)["args"]) : nlohmann::json::object();
  (void)dispatcher.dispatch_ui_command({std::move(name), CommandPayload(std::move(arguments)),
                                        CommandCaller{std::move(call.page_uri), call.main_frame},
                                        [reply = std::move(reply)](CommandReply answer) mutable {
                                          reply(answer.rejected, std::move(answer.json));
                                        }});
}

}  // namespace nuvra
