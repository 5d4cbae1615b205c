/*
 * Serves the page bridge over HTTP on the loopback address: calls go to the program's handler and
 * events are fetched by long polling. Each request first passes a check that sets the CORS header
 * and demands the token, then reaches its route. A call blocks its server thread until the handler
 * replies or the limit passes; an event request blocks until an event, its own limit or the
 * closing of the event queue. The handlers share one State, which the CommandHost owns and stops
 * before it is destroyed.
 */
#include "app/tests/host/command_host.h"

#include <httplib.h>
#include <openssl/crypto.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <future>
#include <thread>
#include <utility>

#include "core/crypto/random_source.h"
#include "core/json/json_writer.h"

namespace nuvra::test {
namespace {

using namespace std::chrono_literals;

// The trailing space belongs to the prefix, so what follows it is exactly the token.
constexpr std::string_view bearer = "Bearer ";
constexpr auto reply_limit = 120s;
constexpr auto default_event_wait = 20s;
constexpr auto longest_event_wait = 25s;
// Long waits for events each hold a thread: two pages and their calls stay far below this.
constexpr std::size_t request_threads = 32;

// The page each window shows in the program, as the dispatcher checks its caller.
std::optional<std::string> page_of_window(std::string_view window) {
  if (window == "main") return "nuvra://localhost/index.html";
  if (window == "kovi_bar") return "nuvra://localhost/overlay.html";
  return std::nullopt;
}

void allow_any_origin(httplib::Response& response) {
  // The token, which no other page can read, is what guards the host; the origin of the test's page
  // (a file, a preview server) is whatever the test chose.
  response.set_header("Access-Control-Allow-Origin", "*");
}

void answer_text(httplib::Response& response, int status, std::string_view text) {
  response.status = status;
  response.set_content(std::string(text) + "\n", "text/plain; charset=utf-8");
}

// Absent and malformed both give nullopt; a caller that must tell them apart asks has_param as
// well. "12" gives 12, while "12x", "-1", an empty text and a number too large for 64 bits give
// nothing.
std::optional<std::uint64_t> number_parameter(const httplib::Request& request, const char* name) {
  if (!request.has_param(name)) return std::nullopt;
  const std::string text = request.get_param_value(name);
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit without reporting an error, so the
  // end must be compared too.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

// Lives on the heap at a fixed address, because the route handlers and the listener thread keep
// references into it.
struct CommandHost::State {
  explicit State(CommandHostOptions given) : options(std::move(given)) {}
  // Holds the HostEvents by reference, so that object must outlive the host.
  CommandHostOptions options;
  httplib::Server server;
  std::thread listener;
  int port = 0;
  bool stopped = false;
};

namespace {

// Turns the handler's callback into a blocking wait: the callback fulfils a promise, from
// whichever thread it runs on, and this server thread waits on its future.
void answer_call(CommandHost::State& state, const httplib::Request& request, httplib::Response& response) {
  const std::string window = request.has_param("window") ? request.get_param_value("window") : "main";
  const std::optional<std::string> page = page_of_window(window);
  if (!page) return answer_text(response, 400, "window must be main or kovi_bar");

  // Shared with the callback because that may come after this function has given up and returned.
  // The promise takes one value only; a second reply to the same call would throw.
  auto replied = std::make_shared<std::promise<std::string>>();
  std::future<std::string> reply = replied->get_future();
  state.options.on_call(
      PageCall{window, *page, true, request.body}, [replied](bool rejected, std::string json) {
        // The reply is inserted as it stands, so it must already be valid JSON. An empty one
        // becomes null: {"rejected":false,"value":null}.
        std::string envelope = rejected ? R"({"rejected":true,"value":)" : R"({"rejected":false,"value":)";
        envelope += json.empty() ? "null" : json;
        envelope += '}';
        replied->set_value(std::move(envelope));
      });
  if (reply.wait_for(reply_limit) != std::future_status::ready)
    return answer_text(response, 504, "no answer within two minutes");
  response.set_content(reply.get(), "application/json; charset=utf-8");
}

void answer_events(CommandHost::State& state, const httplib::Request& request, httplib::Response& response) {
  if (!request.has_param("window") || !page_of_window(request.get_param_value("window")))
    return answer_text(response, 400, "window must be main or kovi_bar");
  const std::string window = request.get_param_value("window");
  const std::optional<std::uint64_t> after = number_parameter(request, "after");
  const std::optional<std::uint64_t> wait_ms = number_parameter(request, "wait_ms");
  // A parameter that is present but gave no number is an error; one that is absent just takes its
  // default.
  if ((request.has_param("after") && !after) || (request.has_param("wait_ms") && !wait_ms))
    return answer_text(response, 400, "after and wait_ms are whole numbers");

  HostEvents::Batch batch;
  // A page without a position gets the latest number at once, so it starts with events sent from
  // now on.
  if (!after) {
    batch.next = state.options.events.latest();
  } else {
    // An absent wait_ms takes the 20 s default; 60000 is cut to 25000, and 200 stays as given.
    const auto wait =
        wait_ms ? std::min(std::chrono::milliseconds(*wait_ms), std::chrono::milliseconds(longest_event_wait))
                : std::chrono::milliseconds(default_event_wait);
    batch = state.options.events.events_after(window, *after, wait);
  }
  std::string body = R"({"events":[)";
  for (std::size_t i = 0; i < batch.events.size(); ++i) {
    const HostEvents::Event& event = batch.events[i];
    body += i == 0 ? R"({"sequence":)" : R"(,{"sequence":)";
    body += std::to_string(event.sequence);
    body += R"(,"event":)";
    append_json_string(body, event.event_name);
    body += R"(,"payload":)";
    // The payload goes in as a JSON string, not as nested JSON, so the receiver parses it a second
    // time: {"a":1} travels as "{\"a\":1}".
    append_json_string(body, event.payload_json);
    body += '}';
  }
  body += R"(],"next":)";
  // Sent even when no event came, as the value of after for the next request.
  body += std::to_string(batch.next);
  body += '}';
  response.set_content(body, "application/json; charset=utf-8");
}

}  // namespace

std::expected<std::unique_ptr<CommandHost>, std::string> CommandHost::start(CommandHostOptions options) {
  if (!options.on_call) return std::unexpected("no handler of the calls");
  if (options.token.empty()) return std::unexpected("no token");
  auto state = std::make_unique<State>(std::move(options));
  // Stays valid when the unique_ptr moves into the CommandHost below, since only the pointer
  // moves.
  State& host = *state;
  httplib::Server& server = host.server;
  // The server takes ownership of the pool it gets here.
  server.new_task_queue = [] { return new httplib::ThreadPool(request_threads); };

  // Runs before routing, so no route can be reached without the token. The CORS header is set
  // first, which lets a page read the 401 as well. OPTIONS passes because a browser sends its
  // preflight without the token.
  server.set_pre_routing_handler([&host](const httplib::Request& request, httplib::Response& response) {
    allow_any_origin(response);
    if (request.method == "OPTIONS") return httplib::Server::HandlerResponse::Unhandled;
    if (!bears_token(request.get_header_value("Authorization"), host.options.token)) {
      answer_text(response, 401, "a valid token is required");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.Options(".*", [](const httplib::Request&, httplib::Response& response) {
    response.status = 204;
    response.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
    response.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
    response.set_header("Access-Control-Max-Age", "600");
  });
  server.Post("/invoke", [&host](const httplib::Request& request, httplib::Response& response) {
    answer_call(host, request, response);
  });
  server.Get("/events", [&host](const httplib::Request& request, httplib::Response& response) {
    answer_events(host, request, response);
  });

  // Binding happens on the caller's thread, so the port is known and a failure is reported before
  // start returns. The thread only accepts connections.
  host.port = server.bind_to_any_port("127.0.0.1");
  if (host.port <= 0) return std::unexpected("cannot listen on 127.0.0.1");
  host.listener = std::thread([&server] { (void)server.listen_after_bind(); });
  // The constructor is private, so make_unique cannot call it.
  return std::unique_ptr<CommandHost>(new CommandHost(std::move(state)));
}

CommandHost::CommandHost(std::unique_ptr<State> state) : state_(std::move(state)) {}

CommandHost::~CommandHost() { stop(); }

int CommandHost::port() const { return state_->port; }

void CommandHost::stop() {
  if (state_->stopped) return;
  state_->stopped = true;
  // Must come before the join: a request waiting for events would otherwise hold its thread for up
  // to 25 s. A call still waiting for its reply can delay the join up to its own limit.
  state_->options.events.close();
  state_->server.stop();
  if (state_->listener.joinable()) state_->listener.join();
}

std::expected<std::string, std::string> new_host_token() {
  std::array<std::uint8_t, 32> bytes{};
  if (!system_random_source().fill(bytes)) return std::unexpected("the system's random source failed");
  static constexpr char digits[] = "0123456789abcdef";
  std::string token;
  for (const std::uint8_t byte : bytes) {
    // High half first, so the byte A7 becomes "a7" and 32 bytes give 64 characters.
    token += digits[byte >> 4];
    token += digits[byte & 0xF];
  }
  return token;
}

bool bears_token(std::string_view header, std::string_view token) {
  if (!header.starts_with(bearer)) return false;
  // The sizes are compared first because CRYPTO_memcmp reads token.size() bytes from both sides.
  // An empty token matches nothing, not even a bare "Bearer ".
  const std::string_view offered = header.substr(bearer.size());
  // The length is no secret: every token has the same.
  return offered.size() == token.size() && !token.empty() &&
         CRYPTO_memcmp(offered.data(), token.data(), token.size()) == 0;
}

}  // namespace nuvra::test
