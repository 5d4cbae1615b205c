// The test host as the pages' tests start it: the real program core behind the page bridge over
// HTTP on 127.0.0.1, guarded by its token; and the bridge script the browser tests inject, run
// against it in Node.
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/tests/host/command_host.h"
#include "core/tests/support/child_program.h"

namespace nuvra::test::host_loopback {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// What the host announced when it started; the port is cut out of the url for the HTTP client.
struct HostAddress {
  std::string url;
  std::string token;
  int port = 0;
};

// All tests share one host process, so its state carries over: tasks stay in its store and event
// numbers keep growing. Tests that look at events therefore note the current number first and ask
// only for later ones.
class CommandHostLoopback : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The language is fixed because a test below expects "english", whatever the machine is set
    // to.
    host_ = new ChildProgram({NUVRA_TEST_HOST}, {"NUVRA_LANGUAGE_OVERRIDE=en"});
    ASSERT_TRUE(host_->started());
    // The announcement also tells that the host is ready. If no line comes within 30 s, the empty
    // text fails to parse and the assertion on the object reports it.
    const std::string line = host_->read_line(30s).value_or("");
    const json announced = json::parse(line, nullptr, false);
    ASSERT_TRUE(announced.is_object()) << "the host said: " << line;
    address_.url = announced.at("url").get<std::string>();
    address_.token = announced.at("token").get<std::string>();
    ASSERT_TRUE(address_.url.starts_with("http://127.0.0.1:")) << address_.url;
    address_.port = std::stoi(address_.url.substr(std::string("http://127.0.0.1:").size()));
  }
  static void TearDownTestSuite() {
    delete host_;
    host_ = nullptr;
  }

  // Each request gets a client of its own, so a test can poll on one thread and call on another.
  // The read timeout of 30 s exceeds the host's longest wait for events, 25 s, so a quiet poll
  // ends with an answer.
  static httplib::Client client() {
    httplib::Client client("127.0.0.1", address_.port);
    client.set_read_timeout(30, 0);
    return client;
  }
  static httplib::Headers with_token(const std::string& token) {
    return {{"Authorization", "Bearer " + token}};
  }
  // A page's call as the host answers it: {"rejected": …, "value": …}.
  static json invoke(std::string_view window, const json& call) {
    auto answer = client().Post(("/invoke?window=" + std::string(window)).c_str(), with_token(address_.token),
                                call.dump(), "application/json");
    // A failed connection or another status becomes JSON null, which equals no expected envelope.
    if (!answer || answer->status != 200) return nullptr;
    return json::parse(answer->body, nullptr, false);
  }

  static inline ChildProgram* host_ = nullptr;
  static inline HostAddress address_;
};

TEST_F(CommandHostLoopback, EveryRequestWithoutTheTokenIsRefused) {
  const std::string& token = address_.token;
  std::string flipped = token;
  // Swaps the last character for one that surely differs. The length stays the same, so this case
  // gets past the length check and tests the comparison of the bytes.
  flipped.back() = flipped.back() == '0' ? '1' : '0';
  struct Case {
    const char* name;
    httplib::Headers headers;
  };
  // Covers the ways a header can miss: absent, wrong scheme, wrong length in both directions, and
  // right length with wrong content.
  const std::vector<Case> cases{
      {"no header", {}},
      {"the token without its scheme", {{"Authorization", token}}},
      {"one character off", with_token(flipped)},
      {"one character more", with_token(token + "0")},
      {"one character less", with_token(token.substr(1))},
      {"empty", with_token("")},
      {"another scheme", {{"Authorization", "Basic " + token}}},
  };
  // This call makes the core send an event to the main window when it is let through, so an empty
  // event list afterwards shows that none was.
  const json call = {{"name", "open_hub_at_page"}, {"args", {{"page", "notes"}}}};
  const auto before = client().Get("/events?window=main", with_token(token));
  ASSERT_TRUE(before);
  // Taken before the refused calls, so an event caused by one of them would be numbered after it.
  const std::uint64_t cursor = json::parse(before->body).at("next").get<std::uint64_t>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto invoked = client().Post("/invoke?window=main", c.headers, call.dump(), "application/json");
    ASSERT_TRUE(invoked);
    EXPECT_EQ(invoked->status, 401);
    // The refusal must not echo the call it turned away.
    EXPECT_EQ(invoked->body.find("notes"), std::string::npos);
    const auto events = client().Get("/events?window=main&after=0&wait_ms=0", c.headers);
    ASSERT_TRUE(events);
    EXPECT_EQ(events->status, 401);
  }
  // None of the refused calls reached the core: it sent no event.
  const auto after = client().Get(
      ("/events?window=main&after=" + std::to_string(cursor) + "&wait_ms=0").c_str(), with_token(token));
  ASSERT_TRUE(after);
  // With wait_ms=0 the host answers at once, so an empty list is the expected reply and not a
  // timeout.
  EXPECT_EQ(json::parse(after->body).at("events"), json::array());

  // A browser's preflight carries no token; it learns the CORS rules and nothing else.
  const auto preflight = client().Options("/invoke?window=main");
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "Authorization, Content-Type");
  EXPECT_TRUE(preflight->body.empty());
}

TEST_F(CommandHostLoopback, TheCoreAnswersCommandsAsItAnswersThePages) {
  EXPECT_EQ(invoke("main", {{"name", "get_language"}, {"args", json::object()}}),
            json({{"rejected", false}, {"value", "english"}}));
  // The store behind the commands is the program's: a task added is listed.
  const json added = invoke("main", {{"name", "add_task"}, {"args", {{"text", "Call the bank"}}}});
  // The default is true, so an answer without the key counts as rejected and fails here. Where a
  // rejection is expected, further down, the default is false for the same reason.
  ASSERT_EQ(added.value("rejected", true), false) << added.dump();
  const json tasks = invoke("main", {{"name", "get_tasks"}, {"args", json::object()}});
  ASSERT_EQ(tasks.value("rejected", true), false) << tasks.dump();
  // Searches the dumped text, so neither other tasks in the shared store nor the shape of the list
  // matters.
  EXPECT_NE(tasks.at("value").dump().find("Call the bank"), std::string::npos) << tasks.dump();

  // Rejections come back as the core's texts.
  const json missing = invoke("main", {{"name", "open_hub_at_page"}, {"args", json::object()}});
  EXPECT_EQ(missing.value("rejected", false), true);
  EXPECT_NE(missing.at("value").get<std::string>().find("page"), std::string::npos) << missing.dump();
  // An unknown command is still a successful HTTP exchange; the refusal is carried in the
  // envelope.
  EXPECT_EQ(invoke("kovi_bar", {{"name", "no_such_command"}}),
            json({{"rejected", true}, {"value", "Command no_such_command not found"}}));
  // An array is valid JSON but no call. It too comes back as a rejection with status 200, since
  // invoke would otherwise return null.
  const json malformed = invoke("main", json::array({1, 2}));
  EXPECT_EQ(malformed.value("rejected", false), true);

  const auto elsewhere = client().Post("/invoke?window=settings", with_token(address_.token),
                                       R"({"name":"get_language"})", "application/json");
  ASSERT_TRUE(elsewhere);
  // An unknown window is turned away by the host itself, before the core sees the call.
  EXPECT_EQ(elsewhere->status, 400);
}

TEST_F(CommandHostLoopback, AWaitingPageHearsTheEventsOfItsOwnWindow) {
  const auto start = client().Get("/events?window=main", with_token(address_.token));
  ASSERT_TRUE(start);
  // Noted before the event is caused: even if the poll reaches the host after the event, the event
  // is numbered later than this and is still delivered.
  const std::uint64_t cursor = json::parse(start->body).at("next").get<std::uint64_t>();
  const std::string after = "&after=" + std::to_string(cursor) + "&wait_ms=10000";
  // The poll blocks until an event comes, so it needs its own thread while this one makes the call
  // that causes it.
  auto hub = std::async(std::launch::async, [&] {
    auto answer = client().Get(("/events?window=main" + after).c_str(), with_token(address_.token));
    return answer ? json::parse(answer->body, nullptr, false) : json();
  });
  // Gives the poll time to be waiting already, which is the case meant to be tested. The result
  // does not depend on it, thanks to the cursor.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(invoke("main", {{"name", "open_hub_at_page"}, {"args", {{"page", "notes"}}}}),
            json({{"rejected", false}, {"value", nullptr}}));
  const json heard = hub.get();
  ASSERT_EQ(heard.at("events").size(), 1u) << heard.dump();
  EXPECT_EQ(heard["events"][0]["event"], "kovi://hub/open-page");
  // The payload arrives as text inside the JSON answer, hence the second parse.
  EXPECT_EQ(json::parse(heard["events"][0]["payload"].get<std::string>()), json({{"page", "notes"}}));
  // The number has moved past the event, so a page that continues from it does not hear the event
  // twice.
  EXPECT_GT(heard.at("next").get<std::uint64_t>(), cursor);

  // The bar's page waits for its own events and hears none of the hub's.
  const auto bar =
      client().Get(("/events?window=kovi_bar&after=" + std::to_string(cursor) + "&wait_ms=200").c_str(),
                   with_token(address_.token));
  ASSERT_TRUE(bar);
  // The numbers are shared by both windows, so the same cursor serves here. The hub's event
  // already lies after it, yet the bar's list stays empty through the whole 200 ms.
  EXPECT_EQ(json::parse(bar->body).at("events"), json::array());
}

// The script the browser tests inject, in Node with its fetch: the same contract as the window host's.
TEST_F(CommandHostLoopback, TheBridgeScriptSpeaksTheBridgeContract) {
  // Node is optional on the machine: without it the test is skipped, not failed.
  if (::access("/usr/bin/node", X_OK) != 0) GTEST_SKIP() << "no /usr/bin/node";
  // The address is put in window.__nuvraTestHost before the bridge script runs, and the script
  // runs in the global scope as in a page. The listener is added before the call that causes the
  // event. Results are printed as one JSON object, and the explicit exit keeps pending requests
  // from holding Node open.
  constexpr const char* check = R"JS(
    const [bridgeFile, url, token] = process.argv.slice(1);
    globalThis.window = globalThis;
    window.__nuvraTestHost = { url, token, window: 'main' };
    require('vm').runInThisContext(require('fs').readFileSync(bridgeFile, 'utf8'));
    (async () => {
      const bridge = window.__nuvraBridge;
      const language = await bridge.invoke('get_language', {});
      let heard;
      const payload = new Promise((resolve) => { heard = resolve; });
      const stop = await bridge.listen('kovi://hub/open-page', heard);
      const answer = await bridge.invoke('open_hub_at_page', { page: 'notes' });
      const event = await payload;
      stop();
      let rejected = 'answered';
      try { await bridge.invoke('open_hub_at_page', {}); } catch (error) { rejected = String(error); }
      console.log(JSON.stringify({ language, answer, event, rejected }));
      process.exit(0);
    })().catch((error) => { console.log(String(error)); process.exit(1); });
  )JS";
  ChildProgram node({"/usr/bin/node", "-e", check, NUVRA_TEST_HOST_BRIDGE, address_.url, address_.token});
  ASSERT_TRUE(node.started());
  const std::string output = node.read_output(20s);
  // On an error the script prints it and exits with 1, so the output shown here explains the
  // failure.
  ASSERT_EQ(node.wait(5s), 0) << output;
  const json result = json::parse(output, nullptr, false);
  ASSERT_TRUE(result.is_object()) << output;
  EXPECT_EQ(result["language"], "english");
  EXPECT_EQ(result["answer"], nullptr);
  EXPECT_EQ(result["event"], json({{"page", "notes"}}));
  // The call without its argument must reject the promise with the core's text, which names
  // "page"; had it resolved, the text would be "answered".
  EXPECT_NE(result["rejected"].get<std::string>().find("page"), std::string::npos) << output;
}

// Last: its parent letting go of its input ends the host, with status 0.
TEST_F(CommandHostLoopback, ClosingItsInputEndsTheHost) {
  // The process is shared, so any test run after this one would find no host.
  host_->close_input();
  EXPECT_EQ(host_->wait(10s), 0);
  // The result is false when no response came at all: nothing listens on the port any more.
  EXPECT_FALSE(client().Get("/events?window=main", with_token(address_.token)));
}

}  // namespace
}  // namespace nuvra::test::host_loopback
