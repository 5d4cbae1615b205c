/*
 * Checks how the worker program is found and started, how a request and its answer line pass over
 * one connection, and when a warm-up is sent. Most tests start a connection straight from the fake
 * launcher and talk to it without a slot; the warm-up test goes through the fixture's slot, since
 * a warm-up needs a worker that already runs.
 */
#include "app/local_worker/worker_connection.h"

#include <gtest/gtest.h>

#include "app/local_worker/worker_executable.h"
#include "app/local_worker/worker_warm_up.h"
#include "app/tests/local_worker/fake_worker.h"
#include "core/local_model/cleanup_prompt.h"
#include "core/local_model/worker_protocol.h"

namespace nuvra {
namespace {

using test::answer_line;
using test::FakeProcessLauncher;

TEST(WorkerExecutable, TakesTheFirstFolderThatHoldsTheProgram) {
  test::TemporaryFolder folder;
  const auto own = folder / "app";
  std::filesystem::create_directories(own);
  const auto folders = worker_search_folders(own);
  // More folders may follow the first four, so the size is only a lower bound and the rest is not
  // compared.
  ASSERT_GE(folders.size(), 4u);
  EXPECT_EQ(std::vector(folders.begin(), folders.begin() + 4),
            (std::vector<std::filesystem::path>{own, own / "bin", own / "resources" / "bin",
                                                own / ".." / "Resources" / "bin"}));

  // Searching just these four keeps the result independent of what the further folders hold on the
  // machine.
  const std::vector<std::filesystem::path> searched(folders.begin(), folders.begin() + 4);
  EXPECT_EQ(find_worker_executable(searched), std::nullopt);
  // The files are added from the last searched folder to the first, so each new one must win over
  // those already there. `own` is the "app" folder, so its "../Resources" is this one.
  test::write_bytes(folder / "Resources" / "bin" / "nuvra-llm-worker", "");
  // The path comes back as it was searched, with its ".." still in it.
  EXPECT_EQ(find_worker_executable(searched), own / ".." / "Resources" / "bin" / "nuvra-llm-worker");
  test::write_bytes(own / "resources" / "bin" / "nuvra-llm-worker", "");
  EXPECT_EQ(find_worker_executable(searched), own / "resources" / "bin" / "nuvra-llm-worker");
  test::write_bytes(own / "nuvra-llm-worker", "");
  EXPECT_EQ(find_worker_executable(searched), own / "nuvra-llm-worker");
}

class WorkerConnectionTest : public test::FakeWorkerTest {
 protected:
  std::string start_log() {
    ::testing::internal::CaptureStderr();
    auto connection = start_local_worker(launcher, plan());
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Holds both ways: a connection without the started line fails, and so does the line without a
    // connection. The connection itself ends with this method.
    EXPECT_EQ(connection.has_value(), log.find("[kovi] local LLM worker started (") != std::string::npos);
    return log;
  }
};

TEST_F(WorkerConnectionTest, LogsEveryFailedStartButAMissingProgram) {
  // A log file that cannot be opened costs only the worker's error output; the start goes on.
  launcher.fail_error_log("Permission denied");
  EXPECT_EQ(start_log(),
            "[kovi:win] could not open llm-worker.log (Permission denied) \u2014 worker stderr discarded\n"
            "[kovi] local LLM worker started (" +
                (folder / "nuvra-llm-worker").string() + ")\n");
  launcher.fail_launches("Exec format error");
  EXPECT_EQ(start_log(), "[kovi] local LLM worker failed to start: Exec format error\n");
  // The launch is still set to fail, yet only the missing model is reported: the model is checked
  // before the launch.
  std::filesystem::remove(model_path());
  EXPECT_EQ(start_log(), "[kovi] local model not found at " + model_path().string() + "\n");
  // Now the model and the program are both missing, and nothing is logged: the program is looked
  // for first, and its absence is silent.
  std::filesystem::remove(folder / "nuvra-llm-worker");
  EXPECT_EQ(start_log(), "");
}

TEST_F(WorkerConnectionTest, TheWorkersThreadsSpinOnlyBrieflyWhileTheyWait) {
  ASSERT_TRUE(start_local_worker(launcher, plan()));
  ASSERT_EQ(launcher.launches().size(), 1u);
  // Compares the whole list, so another variable added to the launch fails here too.
  EXPECT_EQ(launcher.launches()[0].environment, std::vector<std::string>{"GOMP_SPINCOUNT=10000"});
}

TEST_F(WorkerConnectionTest, ReadsExactlyOneAnswerLinePerRequest) {
  struct Case {
    std::string output;
    // Ends the worker after its output. Only then does a text without a line feed count as a
    // complete answer, and an empty output as a closed worker.
    bool then_exit;
    std::expected<std::string, std::string> answer;
  };
  const Case cases[] = {
      {answer_line("one") + answer_line("two"), false, "one"},  // the second waits for the next request
      {"{\"text\":\"no line feed\"}", true, "no line feed"},
      {"{\"text\":\"\xff\"}\n", false, std::unexpected("stream did not contain valid UTF-8")},
      {"", true, std::unexpected("local worker closed")},
  };
  for (const auto& [output, then_exit, answer] : cases) {
    SCOPED_TRACE(output);
    launcher.set_script([&](std::string_view) -> FakeProcessLauncher::Action {
      if (then_exit) return FakeProcessLauncher::ReplyAndExit{output};
      return FakeProcessLauncher::Reply{output};
    });
    // A fresh connection for each case, so that bytes left unread by one cannot answer the next.
    auto connection = start_local_worker(launcher, plan());
    ASSERT_TRUE(connection.has_value());
    const std::vector<ChatMessage> messages{{"user", "x"}};
    const auto reply = worker_request(*connection, messages, "cleanup", clock, 1'000);
    EXPECT_EQ(reply.has_value(), answer.has_value());
    EXPECT_EQ(reply ? *reply : reply.error().message, answer ? *answer : answer.error());
    if (output.starts_with(answer_line("one"))) {
      // Both lines may arrive in one read; what follows the first line feed has to stay in
      // `unread`, or the next request would lose it.
      EXPECT_EQ(connection->unread, answer_line("two"));
    }
  }
}

TEST_F(WorkerConnectionTest, SendsNoRequestLongerThanTheWorkerReads) {
  auto connection = start_local_worker(launcher, plan());
  ASSERT_TRUE(connection.has_value());
  // A content that makes the request line exactly as long as the worker reads, line feed aside.
  const std::size_t frame =
      worker_request_line(std::vector<ChatMessage>{{"user", ""}}, "transform").size() - 1;
  // Each 'x' takes one byte in the JSON, so the line comes to frame + (maximum - frame), exactly
  // the maximum.
  const std::string longest(worker_request_line_max_bytes - frame, 'x');

  const std::vector<ChatMessage> fits{{"user", longest}};
  EXPECT_EQ(worker_request(*connection, fits, "transform", clock, 1'000), "ok");
  ASSERT_EQ(launcher.received_lines().size(), 1u);
  EXPECT_EQ(launcher.received_lines()[0].size(), worker_request_line_max_bytes);

  // One byte more, or a control character whose escape makes the line longer, is refused unsent.
  for (const std::string& content : {longest + "x", longest.substr(1) + "\x01"}) {
    const std::vector<ChatMessage> too_long{{"user", content}};
    const auto refused = worker_request(*connection, too_long, "transform", clock, 1'000);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, WorkerRequestError::Kind::TooLong);
    // The message must not quote the refused content.
    EXPECT_EQ(refused.error().message.find("xxx"), std::string::npos);
  }
  EXPECT_EQ(launcher.received_lines().size(), 1u);
}

TEST_F(WorkerConnectionTest, WarmUpFollowsTheCleanupChoice) {
  Settings settings = default_settings();
  bool dictating = false;
  const WarmUpServices services{[&] { return settings; }, [&] { return dictating; }, true, slot};
  // Started up front, so that the refusals below come from the settings or the dictation and not
  // from an idle slot.
  slot.restart(generation.current());
  const std::pair<CleanupMode, CleanupLevel> idle_choices[] = {{CleanupMode::Raw, CleanupLevel::Light},
                                                               {CleanupMode::Local, CleanupLevel::None}};
  for (const auto& [mode, level] : idle_choices) {
    settings.cleanup_mode = mode;
    settings.cleanup_level = level;
    EXPECT_FALSE(warm_up_local_worker("startup", services));
  }
  settings.cleanup_mode = CleanupMode::Local;
  settings.cleanup_level = CleanupLevel::High;
  // The settings now allow a warm-up; the running dictation alone holds it back.
  dictating = true;
  EXPECT_FALSE(warm_up_local_worker("startup", services));
  EXPECT_TRUE(launcher.received_lines().empty());

  dictating = false;
  EXPECT_TRUE(warm_up_local_worker("startup", services));
  const auto lines = launcher.received_lines();
  ASSERT_EQ(lines.size(), 1u);
  const auto expected =
      build_cleanup_messages("warm up", {std::nullopt, std::nullopt, true, CleanupLevel::High});
  // The first and the last message must equal those of a real clean-up at the chosen level, so the
  // warm-up covers the same prompt.
  EXPECT_EQ(test::request_last_content(lines[0]), expected.back().content);
  EXPECT_EQ(nlohmann::json::parse(lines[0]).at("messages").front().at("content"), expected.front().content);
}

}  // namespace
}  // namespace nuvra
