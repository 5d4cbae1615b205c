#include "app/cloud/cloud_prompt_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace nuvra {
namespace {

TEST(SplitMemoryBlock, CutsAFinalBlockOffTheAnswer) {
  const struct {
    const char* answer;
    const char* text;
    std::optional<std::string> memory;
  } cases[] = {
      {"Paris is the capital.\n<MEMORY>User asks about France.</MEMORY>", "Paris is the capital.",
       "User asks about France."},
      // Anything after the closing tag, even a line break, drops the block.
      {"Paris.\n<MEMORY>User asks about France.</MEMORY>\n", "Paris.", std::nullopt},
      // Nothing before the tag: the whole answer, tags included.
      {"  <MEMORY>a note</MEMORY>", "<MEMORY>a note</MEMORY>", std::nullopt},
      // Eight bytes or fewer after the tag can hold no closing tag.
      {"Paris.<MEMORY>12345678", "Paris.", std::nullopt},
      {"<MEMORY>12345678", "<MEMORY>12345678", std::nullopt},
      {"Paris.<MEMORY></MEMORY>", "Paris.", std::nullopt},
      {"Paris.<MEMORY> \n </MEMORY>", "Paris.", std::nullopt},
      {"Paris.<MEMORY>never closed", "Paris.", std::nullopt},
      // A second opening tag stays inside the memory.
      {"Paris.<MEMORY>one <MEMORY> two</MEMORY>", "Paris.", "one <MEMORY> two"},
      {"\n  No block here.  \n", "No block here.", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const QuickEntryOutcome split = split_memory_block(CloudReply{c.answer, "gemini-x", 12, 34, true});
    ASSERT_TRUE(split);
    EXPECT_EQ(split->reply, (CloudReply{c.text, "gemini-x", 12, 34, true}));
    EXPECT_EQ(split->memory, c.memory);
  }
}

TEST(SplitMemoryBlock, AFailurePassesThrough) {
  const CloudFailure failure{CloudError::provider_error(503), 7, false};
  const QuickEntryOutcome split = split_memory_block(std::unexpected(failure));
  ASSERT_FALSE(split);
  EXPECT_EQ(split.error(), failure);
}

TEST(CloudPromptTexts, ContentAndMemoryAreWrappedExactly) {
  EXPECT_EQ(wrap_instruction_content("Fix this", std::nullopt), "Fix this");
  EXPECT_EQ(wrap_instruction_content("Fix this", " teh cat "),
            "Fix this\n\n<CONTENT>\n teh cat \n</CONTENT>");
  EXPECT_EQ(wrap_instruction_content("Fix this", ""), "Fix this\n\n<CONTENT>\n\n</CONTENT>");
  EXPECT_EQ(
      format_memory_context("Ana likes tea.", false),
      "\n\nContext you remembered from earlier in this conversation (written by you on a previous turn; "
      "not something the user just said):\nAna likes tea.");
  EXPECT_EQ(
      format_memory_context("Ana", true),
      "\n\nContexto que recordaste de antes en esta conversación (lo escribiste tú en un turno anterior; "
      "no es algo que el usuario acaba de decir):\nAna");
}

TEST(CloudPromptSystemTexts, HaveTheirExactByteLengths) {
  EXPECT_EQ(cloud_instruction_system_text(false).size(), 652u);
  EXPECT_EQ(cloud_instruction_system_text(true).size(), 791u);
  EXPECT_EQ(quick_entry_system_text(false).size(), 1106u);
  EXPECT_EQ(quick_entry_system_text(true).size(), 1290u);
  for (const std::string_view text :
       {cloud_instruction_system_text(false), cloud_instruction_system_text(true),
        quick_entry_system_text(false), quick_entry_system_text(true)}) {
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    EXPECT_FALSE(text.ends_with('\n'));
  }
}

}  // namespace
}  // namespace nuvra
