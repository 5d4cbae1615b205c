#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/commands/command_arguments.h"
#include "app/commands/command_services.h"
#include "app/program/program_state.h"

namespace nuvra {

// The scheme our pages are served under: the bridge loads "index.html" and "overlay.html" from it.
inline constexpr std::string_view own_page_scheme = "nuvra";

// Who sent a call, as the bridge between the pages and the core saw it. The bridge fills it for each
// message: `page_uri` is the address of the page now shown in the web view that received it, and
// `main_frame` whether the message came from that page's top frame. WebKit does not say which frame
// posted a message, so the bridge makes the answer certain: it exposes its message handler only in a
// script world of its own, into which it injects its script in top frames alone, and it refuses every
// navigation away from our scheme, so no frame or page of elsewhere can reach the handler.
struct CommandCaller {
  std::string page_uri;
  bool main_frame = false;
};

// A page of ours, in its top frame: the address's scheme is ours, in any letter case.
bool is_own_page_main_frame(const CommandCaller& caller);

// The one reply to a call: the JSON text of the answer, or of the rejection (a JSON string for every
// rejection but the cloud errors of the key commands).
struct CommandReply {
  bool rejected = false;
  std::string json;
  friend bool operator==(const CommandReply&, const CommandReply&) = default;
};
using CommandReplyChannel = std::move_only_function<void(CommandReply reply)>;

struct CommandCall {
  std::string name;
  CommandPayload arguments;
  CommandCaller caller;
  CommandReplyChannel reply;
};

enum class DispatchOutcome : std::uint8_t {
  Handled,   // a command of the table: answered, or to be answered by its task
  NotFound,  // rejected with "Command <name> not found"
  Refused,   // not from our pages' main frame: rejected, and nothing else looked at
};

// Maps each call of either page to its command's body (command_bodies.h) and answers it exactly once.
// A main-thread command's arguments are taken, its body runs and its answer goes out before
// dispatch_ui_command returns; a task command's call moves whole onto the blocking pool, where its
// arguments are taken, its body runs and it is answered, and dispatch_ui_command returns at once.
// An argument that fails (command_arguments.h) rejects the call before any of the body runs; a body
// that throws is logged by the command's name and answered with the command's failure
// (command_failure.h). The dispatcher takes no lock of its own: the bodies take the locks of what
// they touch.
//
// The program has one, called on the main thread; it and everything it refers to must outlive the
// tasks it starts.
class UiCommandDispatcher {
 public:
  UiCommandDispatcher(ProgramState& state, UiCommandServices services);

  DispatchOutcome dispatch_ui_command(CommandCall call);

 private:
  // Answers the call once; a body that throws is answered with its command's failure
  // (command_failure.h).
  void run(std::size_t index, CommandCall& call);
  [[nodiscard]] CommandReply answer(std::size_t index, const CommandPayload& arguments);

  ProgramState& state_;
  const UiCommandServices services_;
};

}  // namespace nuvra
