/*
 * Runs the worker on test models and checks, from its replies and timing lines, when the decoded
 * prefix of a chat is reused. The prefix is every message but the last. Requests joined into one
 * input go to the same worker, so each outcome depends on the requests before it, while a separate
 * run starts with nothing cached.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/testing/test_models.h"
#include "worker/tests/worker_process.h"

namespace nuvra {
namespace {

using Chat = std::vector<std::pair<std::string, std::string>>;

// A request line for a chat whose texts need no JSON escaping.
std::string chat_line(const Chat& chat, int max_tokens = 3) {
  std::string line = "{\"messages\":[";
  for (std::size_t i = 0; i < chat.size(); ++i) {
    line += (i ? "," : "") + std::string("{\"role\":\"") + chat[i].first + "\",\"content\":\"" +
            chat[i].second + "\"}";
  }
  return line + "],\"max_tokens\":" + std::to_string(max_tokens) + ",\"purpose\":\"cleanup\"}\n";
}

// Filler for long prompts. Each word brings its own leading space, so the result can be appended
// to other text: words(8) gives " the x x x x x x the", with "the" at i = 0 and i = 7.
std::string words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += i % 7 == 0 ? " the" : " x";
  return text;
}

const std::pair<std::string, std::string> system_message = {"system",
                                                            "You tidy dictated text. Keep the words."};
const std::pair<std::string, std::string> example = {"user", "so um the meeting is at ten"};
const std::pair<std::string, std::string> example_answer = {"assistant", "The meeting is at ten."};

struct Served {
  std::string prefix_cache;
  int prompt_tokens;
  int prefill_tokens;
};

// Returns one entry per timing line, in log order. A request that fails logs no timing line, so
// callers must check the size before they match entries to requests by index.
std::vector<Served> serve(const std::string& model, const std::string& input) {
  const auto run = run_worker({model}, input);
  EXPECT_EQ(run.exit_status, 0) << run.log;
  std::vector<Served> served;
  for (const auto& line : run.timing_lines()) {
    served.push_back({timing_field(line, "prefix_cache"), std::stoi(timing_field(line, "prompt_tokens")),
                      std::stoi(timing_field(line, "prefill_tokens"))});
  }
  return served;
}

TEST(PrefixReuse, ReusesTheContextOnlyWhenTheLeadingMessagesRepeat) {
  const Chat base = {system_message, example, example_answer, {"user", "new words to tidy"}};
  Chat changed_example = base;
  // One changed letter leaves the number of messages and the length of the text as they were, so
  // only the content can tell the two prefixes apart.
  changed_example[1].second = "so um the meeting is at tan";
  const Chat fewer = {system_message, example, {"user", "new words to tidy"}};
  const Chat single = {{"user", "new words to tidy"}};

  // The order matters, as each outcome follows from the request before it. The second chat differs
  // from base only in its last message and hits; the changed example misses once, then hits on its
  // own prefix. The system/user form misses even when it is repeated at once.
  const std::vector<std::pair<std::string, std::string>> requests = {
      {chat_line(base), "miss"},  // nothing cached yet
      {chat_line({system_message, example, example_answer, {"user", "other words"}}), "hit"},
      {chat_line(base), "hit"},
      {chat_line(base), "hit"},
      {chat_line(changed_example), "miss"},
      {chat_line(changed_example), "hit"},
      {chat_line(fewer), "miss"},
      {chat_line(single), "miss"},
      {chat_line(single), "miss"},  // a one-message chat has no prefix to reuse
      {chat_line(fewer), "miss"},   // ...and leaves nothing reusable behind
      {"{\"system\":\"ab\",\"user\":\"cd\",\"max_tokens\":3}\n", "miss"},
      {"{\"system\":\"ab\",\"user\":\"cd\",\"max_tokens\":3}\n", "miss"},
      {chat_line(base), "miss"},
  };
  std::string input;
  for (const auto& request : requests) input += request.first;
  const auto served = serve(random_model, input);
  ASSERT_EQ(served.size(), requests.size());
  for (std::size_t i = 0; i < served.size(); ++i) {
    EXPECT_EQ(served[i].prefix_cache, requests[i].second) << "request " << i + 1;
    if (served[i].prefix_cache == "miss") {
      // A miss decodes the whole prompt, leading messages included.
      EXPECT_EQ(served[i].prefill_tokens, served[i].prompt_tokens) << "request " << i + 1;
    } else {
      EXPECT_LT(served[i].prefill_tokens, served[i].prompt_tokens) << "request " << i + 1;
    }
  }
  // On a hit only the last message is decoded: a one-message chat of it has the same tokens plus
  // the vocabulary's leading token.
  EXPECT_EQ(served[3].prefill_tokens, served[7].prompt_tokens - 1);
  // The reused part still counts towards prompt_tokens; only prefill_tokens shrinks on a hit.
  EXPECT_EQ(served[3].prompt_tokens, served[0].prompt_tokens);
}

TEST(PrefixReuse, AHitAnswersExactlyAsAFreshWorker) {
  // The second chat's answer runs the whole budget on this model: 41 tokens to compare.
  const Chat first = {system_message, example, example_answer, {"user", "the first" + words(40)}};
  const Chat second = {system_message, example, example_answer, {"user", "hello the world"}};
  // In the warm run the first chat leaves the three shared messages decoded, and the second
  // decodes only its last message on top of them. The fresh worker decodes the whole second
  // prompt, so any difference between the answers would come from the reuse.
  const auto warm = run_worker({random_model}, chat_line(first, 40) + chat_line(second, 40));
  const auto fresh = run_worker({random_model}, chat_line(second, 40));
  ASSERT_EQ(warm.replies().size(), 2u) << warm.log;
  ASSERT_EQ(fresh.replies().size(), 1u) << fresh.log;
  ASSERT_EQ(timing_field(warm.timing_lines()[1], "prefix_cache"), "hit");
  ASSERT_EQ(timing_field(fresh.timing_lines()[0], "prefix_cache"), "miss");
  EXPECT_EQ(timing_field(fresh.timing_lines()[0], "generated_tokens"), "41");
  EXPECT_EQ(warm.replies()[1], fresh.replies()[0]);
  EXPECT_EQ(timing_field(warm.timing_lines()[1], "generated_tokens"),
            timing_field(fresh.timing_lines()[0], "generated_tokens"));
}

TEST(PrefixReuse, ADecodeFailureAfterAHitKeepsThePrefixReusable) {
  // A prefix of about 2,100 tokens: its first decode also takes more than one library batch.
  const Chat start = {{"system", "Long instructions:" + words(2100)}, {"user", "short"}};
  Chat too_long = start;
  too_long[1].second = "long" + words(2500);  // fits the batch, but not the context after the prefix
  Chat again = start;
  again[1].second = "short again";

  // One worker gets all five requests. The second fails while its prompt is decoded and the
  // fourth, with its budget of 5000, while it generates. Each is followed by a chat with the same
  // system text, which must still find the prefix usable.
  const auto run = run_worker({he_model}, chat_line(start) + chat_line(too_long) + chat_line(again) +
                                              chat_line(again, 5000) + chat_line(start));
  EXPECT_EQ(run.exit_status, 0);
  const auto replies = run.replies();
  ASSERT_EQ(replies.size(), 5u) << run.log;
  EXPECT_EQ(replies[0], text_reply("he he he he"));
  EXPECT_EQ(replies[1], error_reply("Decode Error 1: NoKvCacheSlot")) << "the prompt overflows the context";
  EXPECT_EQ(replies[2], text_reply("he he he he"));
  EXPECT_EQ(replies[3], error_reply("Decode Error 1: NoKvCacheSlot")) << "generation overflows the context";
  EXPECT_EQ(replies[4], text_reply("he he he he"));

  const auto timings = run.timing_lines();
  // Only the three answered requests log timings: timings[1] belongs to the third request and
  // timings[2] to the fifth, the ones that come right after a failure.
  ASSERT_EQ(timings.size(), 3u);
  EXPECT_EQ(timing_field(timings[0], "prefix_cache"), "miss");
  EXPECT_GT(std::stoi(timing_field(timings[0], "prefill_tokens")), 2048);
  EXPECT_EQ(timing_field(timings[1], "prefix_cache"), "hit");
  EXPECT_EQ(timing_field(timings[2], "prefix_cache"), "hit");
}

}  // namespace
}  // namespace nuvra
