#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "app/tests/host/host_events.h"
#include "platform/page_host.h"

namespace nuvra::test {

// The page bridge over HTTP on 127.0.0.1, for the pages in a browser that is not our window host: a
// test's script (nuvra_bridge_over_http.js) implements window.__nuvraBridge over it. Every request
// carries the host's token as "Authorization: Bearer <token>"; one without it, or with another, gets
// 401 and reaches nothing. The browser's CORS preflights (OPTIONS, which carry no token) are answered
// with the CORS headers alone.
//
//   POST /invoke[?window=main|kovi_bar]  (main when not given) body {"name": …, "args": …}, as the
//        page bridge sends it;
//        200 {"rejected": bool, "value": <the answer or rejection's JSON>}, as if from that window's
//        page in its top frame; 504 when no answer came within two minutes.
//   GET  /events?window=…[&after=N][&wait_ms=M]
//        200 {"events": [{"sequence": n, "event": name, "payload": "<payload JSON as text>"}...],
//             "next": N'}: the window's events numbered after N, waiting up to M ms (at most 25 s,
//        20 s when not given) for the first. Without `after`, at once and with no events: the
//        number to start from.
struct CommandHostOptions {
  PageCallHandler on_call;
  HostEvents& events;
  std::string token;
};

class CommandHost {
 public:
  // Listens on 127.0.0.1 at a port the system picks; the reason when it cannot.
  [[nodiscard]] static std::expected<std::unique_ptr<CommandHost>, std::string> start(
      CommandHostOptions options);
  ~CommandHost();
  CommandHost(const CommandHost&) = delete;
  CommandHost& operator=(const CommandHost&) = delete;

  int port() const;
  // Stops listening, ends the waits for events and waits for the requests under way.
  void stop();

  struct State;

 private:
  explicit CommandHost(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// A new token: 32 bytes of the system's random source in lower-case hexadecimal.
[[nodiscard]] std::expected<std::string, std::string> new_host_token();

// Whether `header` is exactly "Bearer " and the token, compared in constant time.
bool bears_token(std::string_view header, std::string_view token);

}  // namespace nuvra::test
