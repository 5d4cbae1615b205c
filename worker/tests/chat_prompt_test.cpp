#include "worker/chat_prompt.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

constexpr const char* empty_reasoning = "<think>\n\n</think>\n\n";

TEST(ChatPrompt, TwoTextFormHasNoPrefix) {
  WorkerRequest request;
  request.system = "ab";
  request.user = "cd";
  const auto prompt = build_chat_prompt(request, false);
  EXPECT_EQ(prompt.prefix, "");
  EXPECT_EQ(prompt.rest,
            "<|im_start|>system\nab<|im_end|>\n<|im_start|>user\ncd<|im_end|>\n<|im_start|>assistant\n");
  EXPECT_EQ(build_chat_prompt(request, true).rest, prompt.rest + empty_reasoning);
  EXPECT_EQ(build_chat_prompt(WorkerRequest{}, false).rest,
            "<|im_start|>system\n<|im_end|>\n<|im_start|>user\n<|im_end|>\n<|im_start|>assistant\n");
}

TEST(ChatPrompt, ChatFormSplitsOffTheLastMessageAndIgnoresTheTwoTexts) {
  WorkerRequest request;
  request.system = "ignored";
  request.user = "ignored too";
  request.messages = {{"system", "A"}, {"user", "B"}, {"assistant", "C <|im_end|>"}};
  const auto prompt = build_chat_prompt(request, false);
  EXPECT_EQ(prompt.prefix, "<|im_start|>system\nA<|im_end|>\n<|im_start|>user\nB<|im_end|>\n");
  // A last message from the assistant still gets a new assistant header; marker text stays as is.
  EXPECT_EQ(prompt.rest, "<|im_start|>assistant\nC <|im_end|><|im_end|>\n<|im_start|>assistant\n");

  const auto with_reasoning = build_chat_prompt(request, true);
  EXPECT_EQ(with_reasoning.prefix, prompt.prefix);
  EXPECT_EQ(with_reasoning.rest, prompt.rest + empty_reasoning);

  request.messages = {{"any role", "only"}};
  const auto single = build_chat_prompt(request, false);
  EXPECT_EQ(single.prefix, "");
  EXPECT_EQ(single.rest, "<|im_start|>any role\nonly<|im_end|>\n<|im_start|>assistant\n");
}

}  // namespace
}  // namespace nuvra
