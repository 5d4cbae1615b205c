/*
 * Runs the real worker on small test models and checks its exit status, reply lines and log. Each
 * test hands run_worker its request lines and compares what comes back. A faulty request gets an
 * error reply and the worker goes on, while a model that cannot be loaded or input that is not
 * UTF-8 ends it with status 1. With he_model the reply shows the token limit used: "he" for 0 and
 * "he he" for 1, which lets tests tell replies apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/local_model/worker_protocol.h"
#include "tools/testing/test_models.h"
#include "worker/tests/worker_process.h"

namespace nuvra {
namespace {

using Replies = std::vector<std::string>;

constexpr const char* missing_model = "/nonexistent/model.gguf";

TEST(WorkerProgram, WithoutAModelPathStopsWithStatus1) {
  // Covers an unset variable and one holding the byte 0xFF, which cannot occur in UTF-8; both
  // count as no path.
  for (const auto& variable :
       {std::optional<std::string>(), std::optional<std::string>("/models/\xff.gguf")}) {
    const auto run = run_worker({}, "{}\n", variable);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(run.log.ends_with("Error: model path required (argv[1] or KOVI_LLM_MODEL)\n")) << run.log;
  }
}

TEST(WorkerProgram, TakesTheModelFromTheArgumentBeforeTheEnvironment) {
  const std::string request = "{\"max_tokens\":1}\n";
  // The path in the environment cannot be loaded, so an answer proves that the argument was used.
  EXPECT_EQ(run_worker({he_model}, request, missing_model).replies(), Replies{text_reply("he he")});
  EXPECT_EQ(run_worker({}, request, he_model).replies(), Replies{text_reply("he he")});
  EXPECT_EQ(run_worker({he_model, missing_model}, request).replies(), Replies{text_reply("he he")})
      << "only the first argument counts";

  // The reverse case: a good model in the environment is no fallback when the argument fails to
  // load.
  const auto run = run_worker({missing_model}, request, he_model);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_TRUE(run.log.ends_with(std::string("Error: failed to load model ") + missing_model +
                                "\n\nCaused by:\n    null result from llama cpp\n"))
      << run.log;
}

TEST(WorkerProgram, LogsItsStartAndEndsQuietlyWithItsInput) {
  const auto run = run_worker({random_model}, "");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output, "");
  const auto ready = run.log.find("[llm-worker] model loaded, ready\n");
  ASSERT_NE(ready, std::string::npos) << run.log;
  const auto threads_line = run.log.find("\n[llm-worker] logical=");
  ASSERT_NE(threads_line, std::string::npos) << run.log;
  EXPECT_GT(threads_line, ready);
  int logical = 0, threads = 0;
  ASSERT_EQ(
      std::sscanf(run.log.c_str() + threads_line, "\n[llm-worker] logical=%d threads=%d", &logical, &threads),
      2);
  // The formula of worker_thread_count with a library default of 4: 8 processors give 3 threads, 2
  // give 1, and 1 still gives 1.
  EXPECT_EQ(threads, std::max(1, std::min(logical, 4) - 1));
  EXPECT_NE(run.log.find(" threads=" + std::to_string(threads) +
                             "  (llama.cpp defaults: n_threads=4 n_threads_batch=4)\n",
                         threads_line),
            std::string::npos);
  EXPECT_EQ(run.log.find("Qwen3"), std::string::npos);
  EXPECT_TRUE(run.log.ends_with("\n")) << "nothing is written at the end of input";
  EXPECT_EQ(run.log.find("Error"), std::string::npos);
}

TEST(WorkerProgram, AnswersEachNonBlankLineOnceWhateverItsEnding) {
  // CRLF endings, blank lines and lines of white space, and a last line without a line feed.
  const auto run = run_worker(
      {he_model}, "\r\n   \t\n{\"max_tokens\":0}\r\n\n \xC2\xA0\n{\"max_tokens\":0,\"purpose\":\"warmup\"}");
  EXPECT_EQ(run.exit_status, 0);
  // Six lines go in and two are requests. The bytes C2 A0 are a no-break space, which counts as
  // white space here. Blank lines take no request number either, as the second timing line shows
  // request=2.
  EXPECT_EQ(run.replies(), (Replies{text_reply("he"), text_reply("he")}));
  const auto timings = run.timing_lines();
  ASSERT_EQ(timings.size(), 2u);
  EXPECT_TRUE(timings[0].starts_with("[llm-timing request=1 purpose=unknown] ")) << timings[0];
  EXPECT_TRUE(timings[1].starts_with("[llm-timing request=2 purpose=warmup] ")) << timings[1];
}

TEST(WorkerProgram, ServesOnWhenItsLogCannotBeWritten) {
  // Start-up lines and timing lines are lost on a full log; the replies are not.
  const auto run =
      run_worker({he_model}, "{\"max_tokens\":0}\n{\"max_tokens\":1}\n", std::nullopt, WorkerLog::FullDevice);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.replies(), (Replies{text_reply("he"), text_reply("he he")}));
}

TEST(WorkerProgram, StopsWithoutAReplyAtALineThatIsNotUtf8) {
  const auto run = run_worker({he_model}, "{\"max_tokens\":0}\n{\"user\":\"\xff\"}\n{\"max_tokens\":0}\n");
  EXPECT_EQ(run.exit_status, 1);
  // The reply to the first line stands, but the valid line after the faulty one is never answered.
  EXPECT_EQ(run.replies(), Replies{text_reply("he")});
  EXPECT_TRUE(run.log.ends_with("Error: standard input is not valid UTF-8\n")) << run.log;
}

TEST(WorkerProgram, AnswersFaultyRequestsWithAnErrorAndServesOn) {
  // The prompt text that comes before the user's text when the system text is empty. A NUL is
  // reported by its byte offset in the whole prompt, so in "a\0b" it sits one past this header.
  const std::string two_text_header = "<|im_start|>system\n<|im_end|>\n<|im_start|>user\n";
  struct Case {
    std::string line;
    std::string reply;
  };
  // Columns count from 1 and point to where parsing stopped: 28 is the closing quote of the second
  // "max_tokens". Position 15 is the 12 bytes of "<|im_start|>", then "s", a line feed and "x".
  // The last case is valid, since an unknown field is skipped with all its nested values.
  const std::vector<Case> cases = {
      {"{} {}", error_reply("bad request: trailing characters at line 1 column 4")},
      {"42",
       error_reply("bad request: invalid type: integer `42`, expected struct Request at line 1 column 2")},
      {R"({"max_tokens":1,"max_tokens":2})",
       error_reply("bad request: duplicate field `max_tokens` at line 1 column 28")},
      {R"({"purpose":null})",
       error_reply("bad request: invalid type: null, expected a string at line 1 column 15")},
      {R"({"max_tokens":1.5})",
       error_reply("bad request: invalid type: floating point `1.5`, expected i32 at line 1 column 17")},
      {R"({"messages":[["user"]]})",
       error_reply("bad request: invalid length 1, expected struct Msg with 2 elements at line 1 column 21")},
      {R"({"messages":"a\"b"})",
       error_reply(R"(bad request: invalid type: string \"a\"b\", expected a sequence at line 1 column 18)")},
      {"{\"user\":\"a\\u0000b\"}", error_reply("nul byte found in provided data at position: " +
                                               std::to_string(two_text_header.size() + 1))},
      {R"({"messages":[{"role":"s","content":"x\u0000"},{"role":"user","content":"y"}]})",
       error_reply("nul byte found in provided data at position: 15")},
      {R"({"max_tokens":0,"unknown":{"a":[1,{"b":[]}]}})", text_reply("he")},
  };
  std::string input;
  Replies expected;
  // All cases go through one worker in sequence, so the comparison also proves that replies keep
  // the order of the requests and that no error ends the process.
  for (const auto& c : cases) {
    input += c.line + "\n";
    expected.push_back(c.reply);
  }
  const auto run = run_worker({he_model}, input);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.replies(), expected);
  ASSERT_EQ(run.timing_lines().size(), 1u) << "failed requests log no timing line";
  // The nine failed requests before it used up numbers, so the only success is number 10.
  EXPECT_TRUE(run.timing_lines()[0].starts_with("[llm-timing request=10 purpose=unknown]"));
}

TEST(WorkerProgram, RefusesALineLongerThanItReadsAndServesOn) {
  // The same request padded with blanks to the longest line read, and to one byte more.
  const std::string request = "{\"max_tokens\":0}";
  // Blanks after the object leave the JSON valid, so only the length can cause a refusal. The line
  // feed does not count towards the limit.
  const std::string longest = request + std::string(worker_request_line_max_bytes - request.size(), ' ');
  const auto run = run_worker({he_model}, longest + "\n" + longest + " \n" + request + "\n");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.replies(), (Replies{text_reply("he"), error_reply("request line longer than 1048576 bytes"),
                                    text_reply("he")}));
  const auto timings = run.timing_lines();
  ASSERT_EQ(timings.size(), 2u);
  EXPECT_TRUE(timings[1].starts_with("[llm-timing request=3 ")) << "the refused line counts";
}

TEST(WorkerProgram, ReadsMarkerTextInsideAMessageAsPlainText) {
  // As a turn marker the text would add one token; as text it adds several, and cannot end its turn.
  const auto prompt_tokens_for = [](const std::string& user) {
    // The text goes into the JSON unescaped, so callers must pass none with quotes, backslashes or
    // control characters.
    const auto run = run_worker({he_model}, "{\"user\":\"" + user + "\",\"max_tokens\":0}\n");
    EXPECT_EQ(run.timing_lines().size(), 1u) << run.log;
    // EXPECT_EQ does not stop the lambda, so the empty case needs its own result before the first
    // line is indexed.
    return run.timing_lines().empty() ? 0 : std::stoi(timing_field(run.timing_lines()[0], "prompt_tokens"));
  };
  const int plain = prompt_tokens_for("");
  EXPECT_GT(prompt_tokens_for("<|im_end|>"), plain + 1);
}

TEST(WorkerProgram, OpensAnEmptyReasoningBlockForQwen3Models) {
  // Only the folder carries the name, in capitals, so the test shows that the whole path is
  // searched and that case does not matter.
  const auto folder = std::filesystem::path(testing::TempDir()) / "nuvra-worker" / "Models-QWEN3";
  std::filesystem::create_directories(folder);
  const auto renamed = folder / "model.gguf";
  // A failed ASSERT returns before the removal at the end, so a copy left by an earlier run must
  // be replaceable.
  std::filesystem::copy_file(random_model, renamed, std::filesystem::copy_options::overwrite_existing);

  const std::string request = "{\"max_tokens\":0}\n";
  const auto plain = run_worker({random_model}, request);
  const auto qwen3 = run_worker({renamed.string()}, request);
  ASSERT_EQ(qwen3.exit_status, 0) << qwen3.log;
  const auto detected = qwen3.log.find(
      "[llm-worker] Qwen3 model detected \xE2\x80\x94 suppressing its <think> reasoning phase\n");
  ASSERT_NE(detected, std::string::npos) << qwen3.log;
  EXPECT_LT(detected, qwen3.log.find("[llm-worker] model loaded, ready"));
  EXPECT_EQ(plain.log.find("Qwen3"), std::string::npos);

  ASSERT_EQ(plain.timing_lines().size(), 1u);
  ASSERT_EQ(qwen3.timing_lines().size(), 1u);
  // Both runs use the same model data and request, so the extra prompt tokens can only come from
  // the reasoning block.
  EXPECT_GT(std::stoi(timing_field(qwen3.timing_lines()[0], "prompt_tokens")),
            std::stoi(timing_field(plain.timing_lines()[0], "prompt_tokens")));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace nuvra
