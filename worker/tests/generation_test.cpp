/*
 * Sends request lines through run_worker and compares the replies and timing lines that come back.
 * The models used give predictable tokens, so the expected text follows from the token budget.
 * Several requests often share one run, which also shows that the worker goes on after a refused
 * or failed one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/testing/test_models.h"
#include "worker/tests/worker_process.h"

namespace nuvra {
namespace {

using Replies = std::vector<std::string>;

// Blanks go between the words only, so a count of 3 gives "he he he".
std::string repeated_he(int count) {
  std::string text = "he";
  for (int i = 1; i < count; ++i) text += " he";
  return text;
}

TEST(Generation, SamplesOneTokenMoreThanTheBudgetAndNoneForANegativeOne) {
  const auto run =
      run_worker({he_model}, "{\"max_tokens\":-1}\n{\"max_tokens\":0}\n{\"max_tokens\":2}\n{}\n");
  // A budget of n gives n + 1 tokens: -1 gives none, 0 one and 2 three. The request without a
  // budget gets 401, which fits a default of 400.
  EXPECT_EQ(run.replies(), (Replies{text_reply(""), text_reply("he"), text_reply("he he he"),
                                    text_reply(repeated_he(401))}));
  const auto timings = run.timing_lines();
  ASSERT_EQ(timings.size(), 4u);
  EXPECT_EQ(timing_field(timings[0], "generated_tokens"), "0");
  // With no token sampled there is no first token to time, and the speed is reported as zero.
  EXPECT_EQ(timing_field(timings[0], "first_token_ms"), "0");
  EXPECT_EQ(timing_field(timings[0], "tokens_per_second"), "0.0");
  EXPECT_EQ(timing_field(timings[1], "generated_tokens"), "1");
  EXPECT_EQ(timing_field(timings[2], "generated_tokens"), "3");
  EXPECT_EQ(timing_field(timings[3], "generated_tokens"), "401");
}

TEST(Generation, ABudgetNearTheIntegerLimitRunsUntilTheContextIsFull) {
  const auto run = run_worker({he_model}, "{\"max_tokens\":2147483647}\n{\"max_tokens\":0}\n");
  // The second request gets its normal answer, so a context filled by the first does not block it.
  EXPECT_EQ(run.replies(), (Replies{error_reply("Decode Error 1: NoKvCacheSlot"), text_reply("he")}));
  ASSERT_EQ(run.timing_lines().size(), 1u) << "a failed request logs no timing line";
}

TEST(Generation, StopsAtAnEndOfGenerationTokenWithoutKeepingIt) {
  const auto run = run_worker({forced_model({"<|im_end|>"})}, "{\"max_tokens\":5}\n");
  EXPECT_EQ(run.replies(), Replies{text_reply("")});
  ASSERT_EQ(run.timing_lines().size(), 1u);
  // The end token is left out of the count as well as the text.
  EXPECT_EQ(timing_field(run.timing_lines()[0], "generated_tokens"), "0");
}

TEST(Generation, ShowsOtherControlTokensAsTheirMarkerText) {
  const auto run = run_worker({forced_model({"<|im_start|>"})}, "{\"max_tokens\":1}\n");
  // A budget of 1 samples two tokens, so the marker appears twice.
  EXPECT_EQ(run.replies(), Replies{text_reply("<|im_start|><|im_start|>")});
}

TEST(Generation, TrimsWhiteSpaceAroundTheAnswerOnly) {
  // "\n", " he", " " in turn: the answer opens with a line break and ends with a blank.
  const auto run = run_worker({forced_model({"<0x0A>", "\u2581he", "\u2581"})}, "{\"max_tokens\":5}\n");
  // Six tokens give "\n he \n he "; trimming takes the outer white space and keeps the line break
  // in the middle.
  EXPECT_EQ(run.replies(), Replies{text_reply("he \\n he")});
}

TEST(Generation, KeepsCharactersWhoseBytesAreSplitAcrossTokens) {
  // <0xC3> <0xA9> is "é" in two tokens; a last <0xC3> with nothing after it cannot be completed.
  const auto run =
      run_worker({forced_model({"<0xC3>", "<0xA9>"})}, "{\"max_tokens\":3}\n{\"max_tokens\":2}\n");
  // Four tokens make two whole characters. Three leave a lone 0xC3 at the end, which becomes
  // U+FFFD.
  EXPECT_EQ(run.replies(), (Replies{text_reply("\xC3\xA9\xC3\xA9"), text_reply("\xC3\xA9\xEF\xBF\xBD")}));
}

TEST(Generation, DecodesLongPromptsInSlicesAndRefusesPromptsBeyondTheBatch) {
  std::string long_text, too_long_text;
  // The second text is meant to exceed the 4096 limit named in the error, the first to stay below
  // it.
  for (int i = 0; i < 3000; ++i) long_text += " x";
  for (int i = 0; i < 4200; ++i) too_long_text += " x";
  const auto run = run_worker({he_model}, "{\"user\":\"" + long_text + "\",\"max_tokens\":1}\n{\"user\":\"" +
                                              too_long_text + "\",\"max_tokens\":1}\n{\"max_tokens\":0}\n");
  EXPECT_EQ(run.exit_status, 0) << run.log;
  EXPECT_EQ(run.replies(),
            (Replies{text_reply("he he"), error_reply("Insufficient Space of 4096"), text_reply("he")}));
  // The refused prompt logs no timing line, so three requests leave two.
  ASSERT_EQ(run.timing_lines().size(), 2u);
  // The template's own tokens are added to those of the text, so the count must exceed 3000.
  EXPECT_GT(std::stoi(timing_field(run.timing_lines()[0], "prefill_tokens")), 3000);
}

}  // namespace
}  // namespace nuvra
