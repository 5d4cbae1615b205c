// The spoken cloud instruction and the bar's quick entry over the command rig's program state and
// fakes, with a scripted provider in place of the real ones.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/actions/cloud_instruction.h"
#include "app/actions/cloud_quick_entry.h"
#include "app/cloud/cloud_api_keys.h"
#include "app/cloud/cloud_prompt_texts.h"
#include "app/tests/actions/scripted_cloud_provider.h"
#include "app/tests/commands/command_rig.h"

namespace nuvra {
namespace {

using test::CommandRig;
using test::RecordedEvent;
using test::ScriptedProvider;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

nlohmann::json payload(const RecordedEvent& event) { return nlohmann::json::parse(event.payload_json); }

class CloudActionsTest : public ::testing::Test {
 protected:
  CloudActionsTest() {
    services.requests.providers = [this](CloudProvider) -> const CloudProviderApi& { return provider; };
    history_before_ = all_history().size();
  }

  void store_key() {
    rig.credentials.put(cloud_key_address(rig.state.live_settings.settings_snapshot().cloud_provider),
                        "sk-1");
  }

  std::vector<RecordedEvent> events_named(std::string_view name) const {
    std::vector<RecordedEvent> named;
    for (const RecordedEvent& event : rig.events.events())
      if (event.event_name == name) named.push_back(event);
    return named;
  }

  std::vector<CloudHistoryItem> all_history() {
    return rig.state.cloud_history.read([](const CloudHistoryStore& store) { return store.items; }).value();
  }
  // The items this test added, after the rig's own.
  std::vector<CloudHistoryItem> history() {
    std::vector<CloudHistoryItem> items = all_history();
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(history_before_));
    return items;
  }

  CommandRig rig;
  ScriptedProvider provider;
  CloudActionServices services = rig.cloud_actions;
  std::size_t history_before_ = 0;
};

TEST_F(CloudActionsTest, WithoutAKeyEveryRoadEndsAtAFailureCardWithoutRetryIdAndAsksNothing) {
  // "what about this" settles no context: with a key, the bar would be asked which one to use.
  dispatch_cloud_instruction(services, "  what about this  ");
  run_resolved_cloud_ask(services, "what about this", CloudContextMode::Selection);
  const std::vector<RecordedEvent> failures = events_named(flowbar_cloud_failure_event);
  ASSERT_EQ(failures.size(), 2u);
  for (const RecordedEvent& failure : failures) {
    EXPECT_EQ(failure.payload_json,
              R"({"status":"failed","code":"no_api_key","retry_id":null,"needs_settings":true})");
  }
  EXPECT_THAT(events_named(flowbar_cloud_ask_event), IsEmpty());
  EXPECT_THAT(events_named(flowbar_status_event), IsEmpty());  // no context was gathered
  EXPECT_THAT(rig.synthetic_input.batches(), IsEmpty());
  EXPECT_THAT(provider.requests(), IsEmpty());
}

TEST_F(CloudActionsTest, AnInstructionWhoseVerbSettlesNoContextAsksWithTheTrimmedInstruction) {
  store_key();
  dispatch_cloud_instruction(services, "  what about this  ");
  EXPECT_THAT(rig.events.events(), ElementsAre(RecordedEvent{"kovi_bar", "kovi://flowbar/cloud_ask",
                                                             R"({"instruction":"what about this"})"}));
  rig.events.clear();
  provider.answer("It is fine.[[NP]]Really.");
  run_resolved_cloud_ask(services, "what about this", CloudContextMode::JustAnswer);
  ASSERT_EQ(provider.requests().size(), 1u);
  const CloudRequest sent = provider.requests().at(0);
  EXPECT_EQ(sent.messages, (std::vector<CloudMessage>{{"what about this", CloudRole::User}}));
  EXPECT_THAT(sent.attachments, IsEmpty());
  EXPECT_EQ(sent.system, cloud_instruction_system_text(false));
  EXPECT_EQ(sent.model, "default-model");
  const std::vector<RecordedEvent> summaries = events_named(flowbar_summary_event);
  ASSERT_EQ(summaries.size(), 1u);
  EXPECT_EQ(payload(summaries[0]),
            (nlohmann::json{{"heading", "Kovi Cloud"}, {"text", "It is fine.\n\nReally."}}));
  ASSERT_EQ(history().size(), 1u);
  EXPECT_EQ(history()[0].instruction, "what about this");
  EXPECT_EQ(history()[0].text, "It is fine.\n\nReally.");
}

TEST_F(CloudActionsTest, TheSelectionTravelsUnchangedInsideTheContentBlock) {
  store_key();
  rig.synthetic_input.on_send(
      [this](const std::vector<SyntheticKey>&) { rig.clipboard.user_copies_text("  a b \n"); });
  provider.answer("Short.", true);
  execute_cloud_instruction(services, "shorten", CloudContextMode::Selection);
  ASSERT_EQ(provider.requests().size(), 1u);
  EXPECT_EQ(provider.requests()[0].messages.at(0).text, "shorten\n\n<CONTENT>\n  a b \n\n</CONTENT>");
  const std::vector<RecordedEvent> summaries = events_named(flowbar_summary_event);
  ASSERT_EQ(summaries.size(), 1u);
  EXPECT_EQ(payload(summaries[0])["heading"], "Kovi Cloud (cut off)");
}

TEST_F(CloudActionsTest, ARetryRecordsTheAnswerUnderTheFirstInstruction) {
  store_key();
  provider.fail(CloudError(CloudErrorKind::Network));
  execute_cloud_instruction(services, "summarise the week", CloudContextMode::JustAnswer);
  ASSERT_EQ(events_named(flowbar_cloud_failure_event).size(), 1u);
  EXPECT_EQ(events_named(flowbar_cloud_failure_event)[0].payload_json,
            R"({"status":"failed","code":"network","retry_id":1,"needs_settings":false})");
  EXPECT_THAT(rig.log.text(), HasSubstr("[kovi] cloud instruction failed: network"));

  // Failing again moves the instruction to the new id; the answer then still carries it.
  provider.fail(CloudError(CloudErrorKind::Timeout));
  run_cloud_instruction_retry(services, 1);
  EXPECT_EQ(events_named(flowbar_cloud_failure_event).back().payload_json,
            R"({"status":"failed","code":"timeout","retry_id":2,"needs_settings":false})");
  provider.answer("Quiet week.");
  rig.events.clear();
  run_cloud_instruction_retry(services, 2);
  EXPECT_THAT(rig.events.events(),
              ElementsAre(RecordedEvent{"kovi_bar", "kovi://flowbar/summary",
                                        R"({"heading":"Kovi Cloud","text":"Quiet week."})"},
                          RecordedEvent{"kovi_bar", "kovi://flowbar/cloud_failure_clear", "null"}));
  ASSERT_EQ(history().size(), 1u);
  EXPECT_EQ(history()[0].instruction, "summarise the week");
  EXPECT_EQ(history()[0].model, "model-7");
}

// The settings may name another provider by the time an answer arrives: the history files the answer
// under the provider that gave it.
TEST_F(CloudActionsTest, AnAnswerIsFiledUnderTheProviderItCameFrom) {
  Settings settings = rig.state.live_settings.settings_snapshot();
  services.settings_snapshot = [&settings] { return settings; };
  for (const CloudProvider each : {CloudProvider::Gemini, CloudProvider::OpenAi})
    rig.credentials.put(cloud_key_address(each), "sk-1");

  // Gemini is rate-limited, the user switches to OpenAI and tries again: the parked request goes to
  // Gemini once more.
  settings.cloud_provider = CloudProvider::Gemini;
  provider.fail(CloudError(CloudErrorKind::RateLimited));
  execute_cloud_instruction(services, "parked", CloudContextMode::JustAnswer);
  settings.cloud_provider = CloudProvider::OpenAi;
  provider.answer("Retried.");
  run_cloud_instruction_retry(services, 1);

  // The switch comes while the instruction and the quick entry wait for their answers.
  provider.while_answering([&settings] { settings.cloud_provider = CloudProvider::OpenAi; });
  settings.cloud_provider = CloudProvider::Gemini;
  provider.answer("Spoken.");
  execute_cloud_instruction(services, "spoken", CloudContextMode::JustAnswer);
  settings.cloud_provider = CloudProvider::Gemini;
  provider.answer("Typed.");
  run_cloud_quick_entry(services, "typed", std::nullopt);

  ASSERT_EQ(history().size(), 3u);
  for (const CloudHistoryItem& item : history()) {
    EXPECT_EQ(item.provider, CloudProvider::Gemini) << item.instruction;
    EXPECT_EQ(item.model, "model-7") << item.instruction;
  }
}

TEST_F(CloudActionsTest, AnIdThatWasNeverParkedIsMalformed) {
  store_key();
  provider.answer("never sent");
  run_cloud_instruction_retry(services, 42);
  EXPECT_THAT(rig.events.events(),
              ElementsAre(RecordedEvent{"kovi_bar", "kovi://flowbar/cloud_failure",
                                        R"({"status":"failed","code":"malformed","retry_id":null,)"
                                        R"("needs_settings":false})"}));
  EXPECT_THAT(provider.requests(), IsEmpty());
  EXPECT_THAT(history(), IsEmpty());
}

TEST_F(CloudActionsTest, AnEmptyInstructionIsOnlyToldSo) {
  dispatch_cloud_instruction(services, " \t ");
  EXPECT_THAT(rig.events.events(),
              ElementsAre(RecordedEvent{"kovi_bar", "kovi://flowbar/status",
                                        R"({"text":"Say what to do after \"Kovi Cloud\"","ok":false,)"
                                        R"("sticky":false})"}));
  EXPECT_EQ(rig.credentials.read_calls(), 0u);
}

TEST_F(CloudActionsTest, AGivenUpSnipClearsTheStickyStatusAndSendsNothing) {
  store_key();
  // The rig's snipping tool never shows up: the wait ends after 120 s.
  execute_cloud_instruction(services, "describe", CloudContextMode::Screenshot);
  EXPECT_THAT(rig.events.events(),
              ElementsAre(RecordedEvent{"kovi_bar", "kovi://flowbar/status",
                                        R"({"text":"Select what to capture","ok":true,"sticky":true})"},
                          RecordedEvent{"kovi_bar", "kovi://flowbar/status_clear", "null"}));
  EXPECT_THAT(provider.requests(), IsEmpty());
}

TEST_F(CloudActionsTest, ABlankSendKeepsTheAttachmentAndAFailedSendUsesItUp) {
  rig.state.quick_entry_attachment.replace(CloudTextAttachment{"notes.txt", "x"});
  run_cloud_quick_entry(services, "   ", std::string("memory"));
  EXPECT_THAT(rig.events.events(), IsEmpty());
  EXPECT_NE(rig.state.quick_entry_attachment.peek(), std::nullopt);

  run_cloud_quick_entry(services, "and now?", std::nullopt);  // no key stored
  EXPECT_THAT(rig.events.events(),
              ElementsAre(RecordedEvent{"kovi_bar", "kovi://flowbar/cloud_quick_entry_result",
                                        R"({"status":"failed","code":"no_api_key","retry_id":null,)"
                                        R"("needs_settings":true})"}));
  EXPECT_EQ(rig.state.quick_entry_attachment.peek(), std::nullopt);
  store_key();
  provider.answer("Yes.");
  run_cloud_quick_entry(services, "and now?", std::nullopt);
  ASSERT_EQ(provider.requests().size(), 1u);
  EXPECT_THAT(provider.requests()[0].attachments, IsEmpty());
}

TEST_F(CloudActionsTest, AQuickEntryAnswerComesBackWithItsMemoryAndKeepsItsMarkers) {
  store_key();
  provider.answer("Two[[NL]]items.\n<MEMORY> user counts items </MEMORY>");
  run_cloud_quick_entry(services, "  count them  ", std::string(" earlier talk "));
  ASSERT_EQ(provider.requests().size(), 1u);
  const CloudRequest sent = provider.requests()[0];
  EXPECT_EQ(sent.system,
            std::string(quick_entry_system_text(false)) + format_memory_context("earlier talk", false));
  EXPECT_EQ(sent.messages, (std::vector<CloudMessage>{{"count them", CloudRole::User}}));
  EXPECT_THAT(rig.events.events(),
              ElementsAre(RecordedEvent{"kovi_bar", "kovi://flowbar/cloud_quick_entry_result",
                                        R"({"status":"ok","text":"Two[[NL]]items.","truncated":false,)"
                                        R"("model":"model-7","input_tokens":11,"output_tokens":22,)"
                                        R"("memory":"user counts items"})"}));
  ASSERT_EQ(history().size(), 1u);
  EXPECT_EQ(history()[0].instruction, "count them");

  // A memory of white space only adds no block.
  provider.answer("Ok.");
  run_cloud_quick_entry(services, "again", std::string(" \n "));
  EXPECT_EQ(provider.requests().back().system, quick_entry_system_text(false));
}

TEST_F(CloudActionsTest, APickedFileReplacesTheAttachmentAndAPictureIsLabelledScreenshot) {
  const std::filesystem::path picture = rig.folder / "photo.txt";
  const std::filesystem::path report = rig.folder / "report.pdf";
  {
    std::ofstream(picture, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n....", 12);
    std::ofstream(report, std::ios::binary) << "%PDF-1.7 body";
  }
  rig.file_dialogs.queue_choice(picture);
  auto picked = choose_quick_entry_file(services);
  ASSERT_TRUE(picked.has_value());
  EXPECT_EQ(*picked, (QuickEntryAttachmentLabel{"image", "Screenshot"}));
  rig.file_dialogs.queue_choice(report);
  picked = choose_quick_entry_file(services);
  ASSERT_TRUE(picked.has_value());
  EXPECT_EQ(*picked, (QuickEntryAttachmentLabel{"pdf", "report.pdf"}));
  // A cancelled dialog and an unusable file leave the PDF in place.
  EXPECT_EQ(choose_quick_entry_file(services), std::nullopt);
  rig.file_dialogs.queue_choice(rig.folder / "missing.bin");
  EXPECT_EQ(choose_quick_entry_file(services),
            std::unexpected(CloudError(CloudErrorKind::UnsupportedAttachment)));
  EXPECT_EQ(rig.state.quick_entry_attachment.peek(),
            CloudAttachment(CloudPdfAttachment{
                "report.pdf", Bytes{'%', 'P', 'D', 'F', '-', '1', '.', '7', ' ', 'b', 'o', 'd', 'y'}}));
}

}  // namespace
}  // namespace nuvra
