/*
 * Checks the path of a UI command from the caller check through name lookup and argument reading
 * to the body and its one reply. The first test walks the command table and gives each command a
 * fresh CommandRig, sample arguments made from the argument types and a row of expected results.
 * The other tests take one stage each: names, callers, threads, argument errors, bytes payloads
 * and bodies that throw. Replies of task commands come from pool threads, so the tests that
 * dispatch directly receive them through promises, and the others let the rig's call functions
 * wait for the reply.
 */
#include "app/commands/ui_command_dispatcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/commands/command_bodies.h"
#include "app/commands/command_failure.h"
#include "app/commands/command_table.h"
#include "app/tests/commands/command_rig.h"

namespace nuvra {
namespace {

using test::CommandRig;
using test::RecordedEvent;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Eq;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A value of the argument's type that the pages could send: ids name the rig's records (0), texts
// the rig's dictionary entry, snippet and contact ("x").
nlohmann::json sample_value(const CommandArgument& argument, CommandRig& rig) {
  // The value depends on the type alone and not on the key, so two arguments of one type get the
  // same value. The expectations are written against these constants: set_tz_offset ends at 300,
  // and get_monthly_stats answers for year 300 and month 7. Changing a constant here means
  // changing the rows that show it.
  switch (argument.type) {
    case ArgumentType::U64: return 0u;
    case ArgumentType::I32: return 300;
    case ArgumentType::U32: return 7u;
    case ArgumentType::Number: return 40.0;
    case ArgumentType::Text: return "x";
    case ArgumentType::Boolean: return true;
    case ArgumentType::TextList: return nlohmann::json::array({"x"});
    case ArgumentType::TextObject: return nlohmann::json{{"name", "x"}};
    case ArgumentType::TextObjectList: return nlohmann::json::array({nlohmann::json{{"name", "x"}}});
    // The first choice of the table's list is sent, so reordering a command's choices changes what
    // its body receives here, and with it the value its row has to expect.
    case ArgumentType::Choice: return argument.choices.front();
    // The rig's own settings are sent back, which gives set_settings a complete record without
    // listing its fields here. This is a command call of its own, with its own reply, and that
    // matters to anyone counting replies.
    case ArgumentType::Settings: return nlohmann::json::parse(rig.call("get_settings").json);
  }
  // Reached only by a type that the switch does not list. Having no default branch lets the
  // compiler warn when a new ArgumentType is left out.
  return nullptr;
}

// Builds the object from the table's own keys, so a body that reads a differently spelled key
// finds it missing and the command is refused. A command without arguments gets an empty object,
// not null.
nlohmann::json sample_arguments(const UiCommand& command, CommandRig& rig) {
  nlohmann::json arguments = nlohmann::json::object();
  for (const CommandArgument& argument : command.arguments()) {
    arguments[std::string(argument.key)] = sample_value(argument, rig);
  }
  return arguments;
}

// Unwraps the JSON string of a refusal so that tests can compare plain words. An answered call
// comes back marked "(answered)", which makes the comparison fail with the actual reply in its
// message. A refusal that is not a JSON string, such as an object with a code, makes get throw.
std::string rejection_text(const CommandReply& reply) {
  if (!reply.rejected) return "(answered) " + reply.json;
  return nlohmann::json::parse(reply.json).get<std::string>();
}

// Returns a copy made inside read, so no reference into the store outlives the call. The tests
// call it again for each state they want to see, and value() presumes that the store could be
// read.
template <class Record>
Record record_of(StoreHandle<Record>& handle) {
  return handle.read([](const Record& record) { return record; }).value();
}

// What each command that has its body does with the sample arguments in a fresh rig: its reply, and
// what it must have changed, which tells its body from another that would answer alike.
struct BodyExpectation {
  // Compared with the table's command name to find the row, so it has to be spelled exactly as
  // there.
  std::string_view command;
  // Tells a refused call from an answered one. A refusal still counts as a reply, and its text
  // goes through the same matcher below.
  bool rejected = false;
  ::testing::Matcher<std::string> reply;
  // Runs after the reply has been compared. It stays empty where the reply alone is enough, and
  // callers test it first, because calling an empty std::function throws.
  std::function<void(CommandRig&)> check = {};
  // Runs before the sample arguments are built and the command is sent. It comes after check in
  // the order of the fields, so a row that prepares something without checking anything afterwards
  // writes {} in the place of check.
  std::function<void(CommandRig&)> prepare = {};
};

// One dictation named as the sample arguments name an entry (time 0, text "x"), tagged and transformed.
void put_one_session(CommandRig& rig) {
  SessionRecord session;
  session.words = 1;
  session.text = "x";
  session.tag = "Work";
  session.transform = TransformOutput{TransformKind::Shorten, "y"};
  // The record's fields are given by position, so a field inserted into StatsStore shifts the
  // values here. The time of the session is not set, which leaves it at the 0 that the sample
  // identifiers use.
  rig.state.records.stats.fill(StatsStore{{session}, 0, 0, {}, 0, 0, {}, 0, {}});
}

// A text file waiting in the quick entry for its next send.
void put_quick_entry_attachment(CommandRig& rig) {
  // Used from both sides: the rows that clear, close or send expect the attachment to be gone
  // afterwards, while the rows for the cancelled dialog and the missing snip expect it to be still
  // there.
  rig.state.quick_entry_attachment.replace(CloudTextAttachment{"notes.txt", "x"});
}

// Every card kind pending at once, as the voice actions leave them.
void put_every_card(CommandRig& rig) {
  // All the kinds are pending together so that a command for one of them can be seen to leave the
  // others alone. With a single card, a body that cleared every card would look the same as the
  // right one.
  rig.cards.email.put(PendingEmail{"", "", "", "body", 4});
  rig.cards.whatsapp.put(PendingWhatsapp{"", "", "hi", 2});
  rig.cards.reminder.put(PendingReminder{"call", 1'700'000'000});
  rig.cards.dictionary_entry.put(PendingDictionaryEntry{"Nuvra", "Nuvra"});
  rig.cards.snippet.put(PendingSnippet{"1 Main St", "1 Main St"});
}

// The kinds whose card is still pending, in a fixed order.
std::vector<std::string> pending_card_kinds(CommandRig& rig) {
  // A new kind of card has to be added both here and in put_every_card; otherwise a command that
  // wrongly dropped it would still produce the expected list.
  std::vector<std::string> kinds;
  if (rig.cards.email.peek()) kinds.emplace_back("email");
  if (rig.cards.whatsapp.peek()) kinds.emplace_back("whatsapp");
  if (rig.cards.reminder.peek()) kinds.emplace_back("reminder");
  if (rig.cards.dictionary_entry.peek()) kinds.emplace_back("dictionary");
  if (rig.cards.snippet.peek()) kinds.emplace_back("snippet");
  return kinds;
}

// One reference document and one text template, both with the identifier 0 that the sample
// arguments name, without stored files.
void put_one_document(CommandRig& rig) {
  rig.state.documents.fill(DocumentStore{
      {DocumentEntry{0, "Lease", "0.pdf", DocumentKind::Pdf, 1, StorageFormat::EncryptedV1}}, 0, {}});
}
void put_one_template(CommandRig& rig) {
  // The identifier is not set: the entry keeps its default, under which the sample identifier 0
  // finds it.
  TemplateEntry entry;
  entry.name = "Offer";
  entry.file_name = "0.txt";
  entry.kind = TemplateKind::Text;
  entry.storage_format = StorageFormat::EncryptedV1;
  rig.state.templates.fill(TemplateStore{{entry}, 0, {}});
}

// Builds the rows once, on the first call, and hands out a reference that lives for the rest of
// the run. Each row gives command, rejected, reply, check and prepare in that order. Rows are
// looked up by name, so their order does not matter, but with a repeated name the first row would
// win and the second would never be used. Many commands answer "null" or "true" alike, and for
// those the check is what shows that the right body ran.
const std::vector<BodyExpectation>& body_expectations() {
  static const std::vector<BodyExpectation> expectations = {
      {"set_tz_offset", false, Eq("null"),
       [](CommandRig& rig) { EXPECT_EQ(rig.ui_tz_offset_minutes.load(), 300); }},
      {"hub_escape", false, Eq("null"),
       [](CommandRig& rig) {
         // ElementsAre compares the full list, so a second event, or the same event sent to
         // another window, fails as well.
         EXPECT_THAT(rig.events.events(),
                     ElementsAre(RecordedEvent{"kovi_bar", "kovi://flowbar/global_escape", "null"}));
       }},
      {"resize_overlay", false, Eq("null"),
       [](CommandRig& rig) {
         // Both numbers are the sample 40.0, which arrives at the window shell as 40.
         EXPECT_THAT(rig.windows.placements(),
                     ElementsAre(test::FakeWindowShell::Placement{{40, 40}, OverlayCorner::BottomRight}));
       }},
      {"get_storage_issues", false, Eq("[]")},
      {"retry_storage_issue", true, Eq(R"("x has no retryable write failure")")},
      {"reset_storage_issue", true, Eq(R"("x is not locked")")},
      {"reset_all_local_data", true, Eq(R"("no active keychain issue to reset")")},
      {"get_autostart_enabled",
       false,
       Eq("true"),
       {},
       [](CommandRig& rig) { rig.autostart.set_enabled(true); }},
      {"set_autostart_enabled", false, Eq("null"),
       [](CommandRig& rig) { EXPECT_TRUE(rig.autostart.enabled()); }},
      {"restart_app", false, Eq("null"),
       [](CommandRig& rig) {
         // The rig counts the exit and records the launch, so the test process itself goes on.
         // Both are checked: an exit without a launch would close the program, and a launch
         // without an exit would leave two running.
         EXPECT_EQ(rig.exits.load(), 1);
         // An ASSERT, because the next line reads element 0, which does not exist if nothing was
         // launched.
         ASSERT_EQ(rig.processes.detached_launches().size(), 1u);
         // The new process is told its language through its environment. Contains leaves room for
         // further variables beside this one.
         EXPECT_THAT(rig.processes.detached_launches()[0].environment,
                     Contains("NUVRA_LANGUAGE_OVERRIDE=en"));
       }},
      {"open_hub", false, Eq("null"),
       [](CommandRig& rig) { EXPECT_THAT(rig.windows.requests(), ElementsAre("show main")); }},
      {"open_hub_at_history", false, Eq("null"),
       [](CommandRig& rig) {
         // Two effects are needed: the window is shown, and the event tells its page what to open.
         // Tag and query are both the text sample, so each appears as "x".
         EXPECT_THAT(rig.windows.requests(), ElementsAre("show main"));
         EXPECT_THAT(rig.events.events(), ElementsAre(RecordedEvent{"main", "kovi://hub/open-history",
                                                                    R"({"tag":"x","query":"x"})"}));
       }},
      {"open_hub_at_page", false, Eq("null"),
       [](CommandRig& rig) {
         EXPECT_THAT(rig.events.events(),
                     ElementsAre(RecordedEvent{"main", "kovi://hub/open-page", R"({"page":"x"})"}));
       }},
      {"get_download_status", false, HasSubstr(R"("cleanup_half")")},
      {"start_onboarding_downloads", false, Eq("null")},
      {"download_model", false, Eq("null")},
      {"force_redownload_model", false, Eq("null")},
      {"get_status", false, Eq(R"({"accessibility":true,"microphone":true})")},
      {"request_accessibility", false, Eq("null"),
       [](CommandRig& rig) { EXPECT_THAT(rig.windows.requests(), IsEmpty()); }},
      {"get_language",
       false,
       Eq(R"("spanish")"),
       {},
       [](CommandRig& rig) { rig.state.running_language = Language::Spanish; }},
      {"platform", false, Eq(R"("windows")")},
      {"is_bluetooth_mic", false, Eq("true")},
      {"open_sound_settings", false, Eq("null"),
       [](CommandRig& rig) { EXPECT_EQ(rig.shell.sound_settings_requests(), 1u); }},
      {"open_microphone_settings", false, Eq("null"),
       [](CommandRig& rig) {
         // This command also answers null, but in the rig it leaves the shell untouched, whereas
         // open_sound_settings and request_microphone each count one request for the sound
         // settings.
         EXPECT_EQ(rig.shell.sound_settings_requests(), 0u);
         EXPECT_THAT(rig.shell.opened(), IsEmpty());
       }},
      {"copy_to_clipboard", false, Eq("true"), [](CommandRig& rig) { EXPECT_EQ(rig.clipboard.text(), "x"); }},
      {"note_card_closed", false, Eq("null"),
       [](CommandRig& rig) {
         EXPECT_FALSE(rig.cards.open.note.load());
         // Closing the card also takes the focus ability back from the bar, and this is the one
         // window request it makes.
         EXPECT_THAT(rig.windows.requests(), ElementsAre("bar not focusable"));
       }},
      {"open_anthropic_usage", false, Eq("null"),
       [](CommandRig& rig) {
         // The commands that open a web page answer null alike, so the recorded address is what
         // tells one body from another. The shell of the rig records the address and opens no
         // browser.
         EXPECT_THAT(rig.shell.opened(), ElementsAre("https://console.anthropic.com/usage"));
       }},
      {"get_settings", false, HasSubstr(R"("cleanup_mode":"local")")},
      {"set_settings", false, Eq("null"),
       [](CommandRig& rig) { EXPECT_THAT(rig.windows.requests(), ElementsAre("hub title bar dark")); }},
      {"request_microphone", false, Eq("null"),
       [](CommandRig& rig) { EXPECT_EQ(rig.shell.sound_settings_requests(), 1u); }},
      {"clear_cloud_quick_entry_attachment", false, Eq("null"),
       [](CommandRig& rig) { EXPECT_EQ(rig.state.quick_entry_attachment.peek(), std::nullopt); },
       put_quick_entry_attachment},
      {"set_cloud_history_text", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_EQ(record_of(rig.state.cloud_history).items.at(0).text, "x"); }},
      {"delete_cloud_history_entry", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_THAT(record_of(rig.state.cloud_history).items, IsEmpty()); }},
      {"get_cloud_history", false, Eq("[]")},
      {"clear_cloud_history", false, Eq("null"),
       [](CommandRig& rig) {
         // Clearing removes the entries but not the lifetime count: the rig's single action is
         // still counted as 1 when the list is empty.
         EXPECT_THAT(record_of(rig.state.cloud_history).items, IsEmpty());
         EXPECT_EQ(record_of(rig.state.cloud_history).lifetime_actions, 1u);
       }},
      {"set_cloud_history_tag", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_EQ(record_of(rig.state.cloud_history).items.at(0).tag, "x"); }},
      {"cloud_key_status", false, Eq(R"({"has_key":false,"hint":null})")},
      {"set_cloud_key", false, Eq(R"({"has_key":true,"hint":"…x"})"),
       [](CommandRig& rig) {
         // The reply carries no more than a hint of the key, so the full text is looked up in the
         // credential store, under the service and account pair that the body has to use.
         EXPECT_EQ(rig.credentials.stored({"com.nuvra.nuvra", "anthropic"}), "x");
       }},
      {"delete_cloud_key", false, Eq(R"({"has_key":false,"hint":null})"),
       [](CommandRig& rig) {
         EXPECT_EQ(rig.credentials.stored({"com.nuvra.nuvra", "anthropic"}), std::nullopt);
       },
       [](CommandRig& rig) {
         // A key is stored first because the reply for a deleted key is the same as the one
         // cloud_key_status gives in a fresh rig, has_key false and no hint. Without this step, a
         // body that deleted nothing would pass.
         rig.credentials.put({"com.nuvra.nuvra", "anthropic"}, "sk-ant");
       }},
      {"cloud_default_model", false, Eq(R"("claude-haiku-4-5")")},
      {"open_cloud_provider_key_page", false, Eq("null"),
       [](CommandRig& rig) {
         EXPECT_THAT(rig.shell.opened(), ElementsAre("https://console.anthropic.com/settings/keys"));
       }},
      {"open_cloud_provider_account_page", false, Eq("null"),
       [](CommandRig& rig) { EXPECT_THAT(rig.shell.opened(), ElementsAre("https://platform.claude.com")); }},
      {"open_cloud_provider_docs", false, Eq("null"),
       [](CommandRig& rig) {
         EXPECT_THAT(rig.shell.opened(), ElementsAre("https://platform.claude.com/docs/en/get-started"));
       }},
      {"open_gemini_rate_limits", false, Eq("null"),
       [](CommandRig& rig) {
         EXPECT_THAT(rig.shell.opened(), ElementsAre("https://aistudio.google.com/rate-limit"));
       }},
      {"open_openai_usage", false, Eq("null"),
       [](CommandRig& rig) {
         EXPECT_THAT(rig.shell.opened(), ElementsAre("https://platform.openai.com/usage"));
       }},
      // "x" is no file a dialog of the core picked: it is never opened, and no key is read.
      {"run_cloud_action", false,
       Eq(R"({"status":"failed","code":"unsupported_attachment","retry_id":null,"needs_settings":false})"),
       [](CommandRig& rig) { EXPECT_EQ(rig.credentials.read_calls(), 0u); }},
      {"retry_cloud_action", false,
       Eq(R"({"status":"failed","code":"malformed","retry_id":null,"needs_settings":false})")},
      {"dismiss_cloud_action", false, Eq("null")},
      {"open_cloud_quick_entry", false, Eq("null"),
       [](CommandRig& rig) { EXPECT_TRUE(rig.cards.open.quick_entry.load()); }},
      {"close_cloud_quick_entry", false, Eq("null"),
       [](CommandRig& rig) {
         EXPECT_FALSE(rig.cards.open.quick_entry.load());
         EXPECT_EQ(rig.state.quick_entry_attachment.peek(), std::nullopt);
       },
       [](CommandRig& rig) {
         // The card is opened and given an attachment beforehand, so that both checks see a change
         // made by the command and not the state the rig began with.
         rig.cards.open.quick_entry = true;
         put_quick_entry_attachment(rig);
       }},
      // No key is stored in the rig: each cloud body ends at its key check, on the bar.
      {"send_cloud_quick_entry", false, Eq("null"),
       [](CommandRig& rig) {
         // The call itself answers null, so the event is where the failure becomes visible. A
         // missing key sets needs_settings to true, in contrast to the malformed and
         // unsupported_attachment failures in this list.
         EXPECT_THAT(rig.events.events(),
                     ElementsAre(RecordedEvent{"kovi_bar", "kovi://flowbar/cloud_quick_entry_result",
                                               R"({"status":"failed","code":"no_api_key","retry_id":null,)"
                                               R"("needs_settings":true})"}));
         // The attachment is used up even though the send failed for want of a key, so it does not
         // travel with a later send.
         EXPECT_EQ(rig.state.quick_entry_attachment.peek(), std::nullopt);
       },
       put_quick_entry_attachment},
      {"resolve_cloud_ask", false, Eq("null"),
       [](CommandRig& rig) {
         // The same failure as for the quick entry, but sent under another event name; a body that
         // used the quick entry's event would fail here.
         EXPECT_THAT(rig.events.events(),
                     ElementsAre(RecordedEvent{"kovi_bar", "kovi://flowbar/cloud_failure",
                                               R"({"status":"failed","code":"no_api_key","retry_id":null,)"
                                               R"("needs_settings":true})"}));
       }},
      {"retry_cloud_instruction", false, Eq("null"),
       [](CommandRig& rig) {
         EXPECT_THAT(rig.events.events(),
                     ElementsAre(RecordedEvent{"kovi_bar", "kovi://flowbar/cloud_failure",
                                               R"({"status":"failed","code":"malformed","retry_id":null,)"
                                               R"("needs_settings":false})"}));
       }},
      // The dialog is cancelled, the snip never shows up: both answer null and keep the attachment.
      {"pick_cloud_quick_entry_file", false, Eq("null"),
       [](CommandRig& rig) {
         EXPECT_THAT(rig.file_dialogs.requests(), ElementsAre("open"));
         // The command answers null here, the same as a command with nothing to report, so the
         // surviving attachment is the proof that a cancelled choice replaced nothing.
         EXPECT_NE(rig.state.quick_entry_attachment.peek(), std::nullopt);
       },
       put_quick_entry_attachment},
      {"capture_cloud_quick_entry_screenshot", false, Eq("null"),
       [](CommandRig& rig) {
         // One start shows that the command did ask for a snip and did not simply answer null.
         EXPECT_EQ(rig.screen_snip.starts(), 1);
         EXPECT_NE(rig.state.quick_entry_attachment.peek(), std::nullopt);
       },
       put_quick_entry_attachment},
      {"get_stats", false, HasSubstr(R"({"total_words":1,"total_sessions":1,)"), {}, put_one_session},
      {"get_history", false, Eq("[]"), {}, put_one_session},
      {"get_transform_history", false, Eq("[]"), {}, put_one_session},
      {"load_more_history", false, HasSubstr(R"("items":[{"id":null,"text":"x",)"), {}, put_one_session},
      {"get_tags", false, Eq(R"(["Work"])"), {}, put_one_session},
      {"set_history_tag", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_EQ(record_of(rig.state.records.stats).sessions.at(0).tag, "x"); },
       put_one_session},
      {"set_history_text", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_EQ(record_of(rig.state.records.stats).sessions.at(0).tag, "Work"); },
       put_one_session},
      {"delete_history_entry", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_EQ(record_of(rig.state.records.stats).sessions.at(0).text, ""); },
       put_one_session},
      {"clear_history", false, Eq("null"),
       [](CommandRig& rig) { EXPECT_FALSE(record_of(rig.state.records.stats).sessions.at(0).tag); },
       put_one_session},
      {"get_monthly_stats", false, HasSubstr(R"({"year":300,"month":7,)"), {}, put_one_session},
      {"get_tasks", false, HasSubstr(R"("text":"Buy milk")")},
      {"add_task", false, HasSubstr(R"("text":"x")")},
      {"set_task_done", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_TRUE(record_of(rig.state.records.tasks).items.at(0).done); }},
      {"edit_task", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_EQ(record_of(rig.state.records.tasks).items.at(0).text, "x"); }},
      {"remove_task", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_THAT(record_of(rig.state.records.tasks).items, IsEmpty()); }},
      {"reorder_task", false, Eq("true")},
      {"set_task_due", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_EQ(record_of(rig.state.records.tasks).items.at(0).due_ts, 0u); }},
      {"set_task_recurrence", false, Eq("true"),
       [](CommandRig& rig) {
         EXPECT_EQ(record_of(rig.state.records.tasks).items.at(0).recurrence, Recurrence::Daily);
       }},
      {"acknowledge_reminder", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_TRUE(record_of(rig.state.records.tasks).items.at(0).acknowledged); }},
      {"get_notes", false, HasSubstr(R"("text":"Call Ana")")},
      {"add_note", false, HasSubstr(R"("text":"x")")},
      {"update_note", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_EQ(record_of(rig.state.records.notes).notes.at(0).text, "x"); }},
      {"set_note_title", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_EQ(record_of(rig.state.records.notes).notes.at(0).title, "x"); }},
      {"set_note_tag", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_EQ(record_of(rig.state.records.notes).notes.at(0).tag, "x"); }},
      {"remove_note", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_THAT(record_of(rig.state.records.notes).notes, IsEmpty()); }},
      {"get_dictionary", false, HasSubstr(R"("mishears":["ex"])")},
      {"add_dictionary_entry", false, Eq("null"),
       [](CommandRig& rig) {
         // The rig already has an entry "x", whose mishears hold "ex". The sample has to land in
         // that entry, at index 0, and not in a second one.
         EXPECT_THAT(record_of(rig.state.records.dictionary).entries.at(0).mishears, Contains("x"));
       }},
      {"remove_dictionary_entry", false, Eq("null"),
       [](CommandRig& rig) { EXPECT_THAT(record_of(rig.state.records.dictionary).entries, IsEmpty()); }},
      {"update_dictionary_entry", false, Eq("true")},
      {"get_snippets", false, HasSubstr(R"("expansion":"Best, Ana")")},
      {"add_snippet", false, Eq("null"),
       [](CommandRig& rig) {
         // The rig's snippet starts with the expansion "Best, Ana". Adding under the same name
         // replaces that text in place, so entry 0 now reads "x".
         EXPECT_EQ(record_of(rig.state.records.snippets).entries.at(0).expansion, "x");
       }},
      {"remove_snippet", false, Eq("null"),
       [](CommandRig& rig) { EXPECT_THAT(record_of(rig.state.records.snippets).entries, IsEmpty()); }},
      {"update_snippet", false, Eq("true")},
      {"get_contacts", false, HasSubstr(R"("email":"ana@example.com")")},
      {"add_contact", false, Eq("null")},
      {"remove_contact", false, Eq("null"),
       [](CommandRig& rig) { EXPECT_THAT(record_of(rig.state.records.contacts).entries, IsEmpty()); }},
      {"update_contact", false, Eq("true")},
      {"get_recordings", false, Eq("[]")},
      {"start_recording", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_TRUE(rig.long_recordings.current_recording_state().active); }},
      {"stop_recording", false, Eq("null")},
      {"get_recording_status", false, Eq(R"({"active":false,"started_ts":null})")},
      {"remove_recording", false, Eq("false")},
      {"export_recording", false, Eq("false")},
      {"get_documents", false, Eq("[]")},
      {"add_document", false, Eq(R"({"outcome":"Cancelled"})"),
       [](CommandRig& rig) {
         // No path is queued, so the dialog ends as cancelled. The recorded request still shows
         // which title and which file extensions the command offered.
         EXPECT_THAT(rig.file_dialogs.requests(),
                     ElementsAre("open Documents pdf,png,jpg,jpeg,heic,heif,webp"));
       }},
      {"rename_document", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_EQ(record_of(rig.state.documents).items.at(0).name, "x"); },
       put_one_document},
      {"remove_document", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_THAT(record_of(rig.state.documents).items, IsEmpty()); },
       put_one_document},
      // The document has no stored file.
      {"get_document_bytes", false, Eq("null"), {}, put_one_document},
      {"preview_document", false, Eq("null"),
       [](CommandRig& rig) {
         // The event describes the document by identifier, name and kind and carries no content.
         // It is sent although no file is stored for the entry.
         EXPECT_THAT(rig.events.events(),
                     ElementsAre(RecordedEvent{"kovi_bar", "kovi://flowbar/document_preview",
                                               R"({"id":0,"name":"Lease","kind":"pdf"})"}));
         // A preview counts as an opening, which separates this body from one that merely sends
         // the event.
         EXPECT_EQ(record_of(rig.state.documents).lifetime_opened, 1U);
       },
       put_one_document},
      {"focus_document_preview", false, Eq("null")},
      {"unfocus_document_preview", false, Eq("null")},
      {"get_templates", false, Eq("[]")},
      {"add_template", false, Eq(R"({"outcome":"Cancelled"})"),
       [](CommandRig& rig) {
         EXPECT_THAT(rig.file_dialogs.requests(), ElementsAre("open Templates docx,txt"));
       }},
      {"add_template_from_text", false, HasSubstr(R"("outcome":"Success")"),
       [](CommandRig& rig) {
         // The prepared template holds index 0, so the new one is at index 1. Its original file
         // name is made from the given name "x" and the ending ".txt".
         EXPECT_EQ(record_of(rig.state.templates).items.at(1).original_file_name, "x.txt");
       },
       put_one_template},
      {"rename_template", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_EQ(record_of(rig.state.templates).items.at(0).name, "x"); },
       put_one_template},
      {"remove_template", false, Eq("true"),
       [](CommandRig& rig) { EXPECT_THAT(record_of(rig.state.templates).items, IsEmpty()); },
       put_one_template},
      // The template has no stored file.
      {"fill_template_text",
       false,
       Eq(R"({"outcome":"Failed","value":"StoredTemplateUnavailable"})"),
       {},
       put_one_template},
      {"generate_from_template", false, Eq(R"({"outcome":"Cancelled"})"),
       [](CommandRig& rig) { EXPECT_THAT(rig.file_dialogs.requests(), ElementsAre("save Offer.txt")); },
       put_one_template},
      {"import_bulk_csv", false, Eq("null"),
       [](CommandRig& rig) { EXPECT_THAT(rig.file_dialogs.requests(), ElementsAre("open CSV csv")); }},
      {"pick_bulk_output_folder", false, Eq("null"),
       [](CommandRig& rig) { EXPECT_THAT(rig.file_dialogs.requests(), ElementsAre("folder")); }},
      {"bulk_generate_from_template", false, Eq("null"), {}, put_one_template},
      {"open_bulk_output_folder", false, Eq("false"),
       [](CommandRig& rig) { EXPECT_THAT(rig.shell.opened(), IsEmpty()); }},
      // "x" is no address: the card stays for the user to mend.
      {"confirm_pending_email", false, Eq("false"),
       [](CommandRig& rig) {
         // A confirmation that fails must have no effect at all: nothing is handed to the shell,
         // and the five cards are still pending, including the email card that was to be sent.
         EXPECT_THAT(rig.shell.opened(), IsEmpty());
         EXPECT_THAT(pending_card_kinds(rig),
                     ElementsAre("email", "whatsapp", "reminder", "dictionary", "snippet"));
       },
       put_every_card},
      {"discard_pending_email", false, Eq("true"),
       [](CommandRig& rig) {
         // Discarding takes the card of its own kind and leaves the other four, in the order in
         // which pending_card_kinds lists them.
         EXPECT_THAT(pending_card_kinds(rig), ElementsAre("whatsapp", "reminder", "dictionary", "snippet"));
       },
       put_every_card},
      {"confirm_pending_whatsapp", true, Eq(R"("no phone number")"),
       [](CommandRig& rig) {
         // An unusable phone number is a refusal with a message, whereas the unusable email
         // address above is an ordinary answer of false. In both cases the card is kept and
         // nothing is opened.
         EXPECT_THAT(rig.shell.opened(), IsEmpty());
         EXPECT_THAT(pending_card_kinds(rig),
                     ElementsAre("email", "whatsapp", "reminder", "dictionary", "snippet"));
       },
       put_every_card},
      {"discard_pending_whatsapp", false, Eq("true"),
       [](CommandRig& rig) {
         EXPECT_THAT(pending_card_kinds(rig), ElementsAre("email", "reminder", "dictionary", "snippet"));
       },
       put_every_card},
      {"confirm_pending_reminder", false, Eq("true"),
       [](CommandRig& rig) {
         // The prepared card says "call", but the new task says "x": the text sent with the
         // confirmation wins over the text the card was made with. The task is appended, hence
         // back().
         EXPECT_EQ(record_of(rig.state.records.tasks).items.back().text, "x");
         EXPECT_THAT(pending_card_kinds(rig), ElementsAre("email", "whatsapp", "dictionary", "snippet"));
       },
       put_every_card},
      {"discard_pending_reminder", false, Eq("true"),
       [](CommandRig& rig) {
         EXPECT_THAT(pending_card_kinds(rig), ElementsAre("email", "whatsapp", "dictionary", "snippet"));
       },
       put_every_card},
      {"confirm_pending_dictionary_entry", false, Eq("true"),
       [](CommandRig& rig) {
         EXPECT_THAT(pending_card_kinds(rig), ElementsAre("email", "whatsapp", "reminder", "snippet"));
       },
       put_every_card},
      {"discard_pending_dictionary_entry", false, Eq("true"),
       [](CommandRig& rig) {
         EXPECT_THAT(pending_card_kinds(rig), ElementsAre("email", "whatsapp", "reminder", "snippet"));
       },
       put_every_card},
      {"confirm_pending_snippet", false, Eq("true"),
       [](CommandRig& rig) {
         EXPECT_THAT(pending_card_kinds(rig), ElementsAre("email", "whatsapp", "reminder", "dictionary"));
       },
       put_every_card},
      {"discard_pending_snippet", false, Eq("true"),
       [](CommandRig& rig) {
         EXPECT_THAT(pending_card_kinds(rig), ElementsAre("email", "whatsapp", "reminder", "dictionary"));
       },
       put_every_card},
  };
  return expectations;
}

// The table's every command reaches its own body with arguments of the table's types: a body that
// read another key or type than the table lists would refuse them.
TEST(UiCommandDispatch, EveryCommandOfTheTableReachesItsBody) {
  const std::vector<BodyExpectation>& expectations = body_expectations();
  // Walks the table and not the expectations, so a command that is added to the table without a
  // row below is caught at the ASSERT.
  for (std::size_t index = 0; index < ui_command_table.size(); ++index) {
    const UiCommand& command = ui_command_table[index];
    // Puts the command's name into each failure message; without it a failure in this loop would
    // not say which command it belongs to.
    SCOPED_TRACE(command.name);
    // A new rig for each command keeps the changes of one body from satisfying, or spoiling, the
    // check of the next.
    CommandRig rig;
    const auto expected = std::ranges::find(expectations, command.name, &BodyExpectation::command);
    // Has to be fatal, because expected is dereferenced right below and the end iterator must not
    // be. It stops the whole test, so commands later in the table are not tried until the missing
    // row is there.
    ASSERT_NE(expected, expectations.end()) << "a command's body has no expectation here";
    // The records have to be in place before the command is sent, and before the sample arguments
    // are made from the rig.
    if (expected->prepare) expected->prepare(rig);
    // Made before the reply count is taken, because a Settings argument calls get_settings and
    // adds a reply of its own. Counted the other way round, set_settings would show 2 replies
    // where 1 is expected.
    nlohmann::json arguments = sample_arguments(command, rig);
    const int replies_before = rig.replies.load();
    const CommandReply reply = rig.call_with(command.name, std::move(arguments));
    // Exactly one reply for one call: zero would leave the page waiting, and two would mean that
    // the command was answered twice.
    EXPECT_EQ(rig.replies.load() - replies_before, 1);
    // Handled says that the name was found and the caller accepted. It holds for refusals by the
    // body too, such as the one of reset_storage_issue, which is why rejected is compared
    // separately.
    EXPECT_EQ(rig.last_outcome, DispatchOutcome::Handled);
    EXPECT_EQ(reply.rejected, expected->rejected) << reply.json;
    EXPECT_THAT(reply.json, expected->reply);
    if (expected->check) expected->check(rig);
  }
}

TEST(UiCommandDispatch, ANameMatchesOnlyByteForByte) {
  CommandRig rig;
  // Each name is a small step away from a real one: other case, a blank at either end, one letter
  // missing or added, nothing at all. The NUL case passes its length of 10, since without it the
  // string would end at the NUL and become the real name "get_stats".
  const std::vector<std::string> names = {"Get_stats",
                                          "GET_STATS",
                                          "get_stats ",
                                          " get_stats",
                                          "get_stat",
                                          "get_statss",
                                          "",
                                          "abcdefghijklmnopqrstuvwxy",  // 25 bytes, a length no command has
                                          std::string("get_stats\0", 10),
                                          "platform\n"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const CommandReply reply = rig.call_with(name, nlohmann::json{{"tzOffsetMinutes", 0}});
    EXPECT_EQ(rig.last_outcome, DispatchOutcome::NotFound);
    // The name is repeated in the message exactly as it was sent, with blanks, line break and NUL,
    // so nothing was trimmed on the way to the lookup either.
    EXPECT_EQ(rejection_text(reply), "Command " + name + " not found");
  }
}

TEST(UiCommandDispatch, OnlyOurOwnPagesTopFramesAreAnswered) {
  const struct {
    const char* page_uri;
    bool main_frame;
    bool answered;
  } cases[] = {
      {"nuvra://localhost/index.html", true, true},
      {"nuvra://localhost/overlay.html", true, true},
      {"NUVRA://localhost/index.html", true, true},    // schemes are compared ignoring case
      {"nuvra://localhost/index.html", false, false},  // a frame inside our page
      {"https://example.com/index.html", true, false},
      {"file:///home/ana/nuvra://index.html", true, false},
      {"nuvra-evil://localhost/index.html", true, false},
      {"nuvrax:index.html", true, false},
      {"about:blank", true, false},
      {"", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page_uri);
    // A rig for each case, so that the clipboard and the log show what this caller did and nothing
    // from the cases before.
    CommandRig rig;
    // copy_to_clipboard is chosen because its body leaves a trace: if it ran for a refused caller,
    // "secret" would be on the clipboard.
    const CommandReply reply = rig.call_with("copy_to_clipboard", nlohmann::json{{"text", "secret"}},
                                             CommandCaller{c.page_uri, c.main_frame});
    if (c.answered) {
      EXPECT_EQ(reply, (CommandReply{false, "true"}));
      continue;
    }
    // Refused is an outcome of its own, distinct from the NotFound that an unknown name gives to
    // an accepted caller.
    EXPECT_EQ(rig.last_outcome, DispatchOutcome::Refused);
    EXPECT_EQ(rejection_text(reply), "UI commands are answered only for Nuvra's own pages");
    EXPECT_EQ(rig.clipboard.text(), std::nullopt);
    // The comparison covers the entire log, so the line may name neither the page nor the command
    // nor the text that was sent.
    EXPECT_EQ(rig.log.text(), "[kovi] refused a UI command from outside Nuvra's pages\n");
  }
}

TEST(UiCommandDispatch, ARefusedCallerLearnsNothingOfTheTable) {
  CommandRig rig;
  // Marked as a top frame, so the foreign address is the sole reason for the refusal.
  const CommandCaller stranger{"https://example.com/", true};
  // One name is unknown and the other is real, yet the replies must be equal. That holds as long
  // as the caller is checked before the name is looked up; in the opposite order the first call
  // would say that the command was not found.
  EXPECT_EQ(rig.call_with("no_such_command", nlohmann::json::object(), stranger),
            rig.call_with("get_settings", nlohmann::json::object(), stranger));
}

TEST(UiCommandDispatch, MainThreadCommandsAnswerInTheCallAndTaskCommandsOnThePool) {
  CommandRig rig;
  const std::thread::id caller = std::this_thread::get_id();
  // Starts as the identifier of no thread. If the reply came only after dispatch_ui_command had
  // returned, the comparison below would see that value, or another thread's, and fail.
  std::thread::id main_reply_thread;
  // Dispatched directly and not through the rig's call functions, because the test has to see on
  // which thread the reply function itself runs.
  EXPECT_EQ(rig.dispatcher.dispatch_ui_command(
                {"platform", nlohmann::json::object(), CommandRig::own_page(),
                 [&](CommandReply) { main_reply_thread = std::this_thread::get_id(); }}),
            DispatchOutcome::Handled);
  EXPECT_EQ(main_reply_thread, caller);

  // The identifier is set on a pool thread and read on this one; the promise makes that hand-over
  // orderly, where a plain variable would be a data race.
  std::promise<std::thread::id> task_reply_thread;
  EXPECT_EQ(rig.dispatcher.dispatch_ui_command(
                {"pick_bulk_output_folder", nlohmann::json::object(), CommandRig::own_page(),
                 [&](CommandReply) { task_reply_thread.set_value(std::this_thread::get_id()); }}),
            DispatchOutcome::Handled);
  // Taking the future after the dispatch is fine even if the reply has already come, because the
  // promise keeps the value.
  auto reply_thread = task_reply_thread.get_future();
  // The wait is bounded and fatal: get() on a reply that never comes would block the test run for
  // good.
  ASSERT_EQ(reply_thread.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_NE(reply_thread.get(), caller);
}

// A task command's arguments are taken on the pool: its call is answered there, each with its own
// reply, however quickly the calls follow one another.
TEST(UiCommandDispatch, EveryCallOfATaskCommandGetsItsOwnReply) {
  CommandRig rig;
  std::vector<std::future<CommandReply>> replies;
  // Created at its full size and not grown afterwards. The reply functions hold references to the
  // elements, and a reallocation would leave those dangling.
  std::vector<std::promise<CommandReply>> promises(6);
  for (std::size_t i = 0; i < promises.size(); ++i) {
    replies.push_back(promises[i].get_future());
    // Good and bad arguments alternate: calls 0, 2 and 4 send their index, calls 1, 3 and 5 send
    // -1. Neighbouring calls thus expect different replies, and a reply delivered to the wrong
    // neighbour shows up.
    const nlohmann::json arguments = i % 2 == 0 ? nlohmann::json{{"id", i}} : nlohmann::json{{"id", -1}};
    // All six calls are sent before the first reply is awaited, so their tasks can be in flight
    // together. The reply function refers to the promise of its own call.
    rig.dispatcher.dispatch_ui_command(
        {"export_recording", arguments, CommandRig::own_page(),
         [&promise = promises[i]](CommandReply reply) { promise.set_value(reply); }});
  }
  // The replies are read in the order of the calls, whatever the order in which the pool finished
  // them; a future that is ready early simply waits its turn.
  for (std::size_t i = 0; i < replies.size(); ++i) {
    ASSERT_EQ(replies[i].wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const CommandReply reply = replies[i].get();
    if (i % 2 == 0) {
      // An identifier that names no recording is a valid argument, so the command runs and answers
      // false. The -1 below fails earlier, while the argument is being read, and is refused.
      EXPECT_EQ(reply, (CommandReply{false, "false"})) << "no such recording";
      continue;
    }
    EXPECT_TRUE(reply.rejected);
    // The message names the key, the command, the expected form and the value found, which also
    // ties the refusal to this very call.
    EXPECT_EQ(rejection_text(reply),
              "invalid args `id` for command `export_recording`: expected a non-negative whole number, "
              "found -1");
  }
}

TEST(UiCommandDispatch, AnArgumentErrorStopsTheCommandBeforeItsBody) {
  CommandRig rig;
  const CommandReply reply = rig.call("add_task", R"({"text": 5})");
  // The value has the wrong type, and the message shows it as it was found. Nothing is converted:
  // the number 5 does not become the text "5".
  EXPECT_EQ(rejection_text(reply), "invalid args `text` for command `add_task`: expected a string, found 5");
  // The rig begins with one task, so a size of 1 shows that the body did not add another.
  EXPECT_EQ(record_of(rig.state.records.tasks).items.size(), 1u);

  // The settings record is read by set_settings itself, in the words it has always used.
  EXPECT_EQ(rejection_text(rig.call("set_settings", R"({"settings": 3})")),
            "invalid args `settings` for command `set_settings`: invalid type: integer `3`, expected struct "
            "Settings");

  // The misspelled key "txt" is not itself reported; the complaint is that "text" is missing.
  EXPECT_EQ(rejection_text(rig.call("copy_to_clipboard", R"({"txt": "x"})")),
            "invalid args `text` for command `copy_to_clipboard`: command copy_to_clipboard missing required "
            "key text");
  // Still empty after the failed copy, so the argument error came before the body touched the
  // clipboard.
  EXPECT_EQ(rig.clipboard.text(), std::nullopt);
}

TEST(UiCommandDispatch, ABytesPayloadIsNoCommandsArguments) {
  CommandRig rig;
  // The byte is the letter x, which would be a good text, but a bytes payload has no keys to read
  // "text" from and is not taken as the value either.
  EXPECT_EQ(rejection_text(rig.call_with("copy_to_clipboard", BytesPayload{{'x'}})),
            "invalid args `text` for command `copy_to_clipboard`: command copy_to_clipboard expected a value "
            "for key "
            "text but the IPC call used a bytes payload");
  // A command without arguments reads nothing from it.
  EXPECT_EQ(rig.call_with("platform", BytesPayload{{'x'}}), (CommandReply{false, R"("windows")"}));
}

// A refusal is a JSON string whatever it holds: a store name from the page comes back quoted.
TEST(UiCommandDispatch, ARejectionIsWrittenAsAJsonString) {
  CommandRig rig;
  // After parsing, the store name holds a quote, a backslash and a real line break, the characters
  // that would break a reply put together without escaping.
  const CommandReply reply = rig.call("retry_storage_issue", R"({"store": "a\"b\\c\n"})");
  EXPECT_TRUE(reply.rejected);
  // Compared as raw JSON and not through rejection_text, because the escaping is what is being
  // tested. Inside the raw string, \n is two characters, the escape and not a line break.
  EXPECT_EQ(reply.json, R"("a\"b\\c\n has no retryable write failure")");
}

// A body that throws is answered with the failure its command's answer form has, whatever the
// form: the page is never left waiting.
TEST(UiCommandDispatch, ACommandThatEndsAbnormallyAnswersInItsOwnFailureForm) {
  // The rows cover the different forms of failure: an outcome object, a cloud status object, a
  // plain false, a plain null, a refusal in words and a refusal with a code. For those that answer
  // without a refusal, rejected stays false although the command failed, since the page reads the
  // failure from the value.
  const struct {
    std::string_view command;
    CommandReply reply;
  } cases[] = {
      {"add_document", {false, R"({"outcome":"Failed","value":"Unknown"})"}},
      {"generate_from_template", {false, R"({"outcome":"Failed","value":"Unknown"})"}},
      {"add_template_from_text", {false, R"({"outcome":"Failed","value":"Unknown"})"}},
      {"run_cloud_action",
       {false, R"({"status":"failed","code":"provider_error","retry_id":null,"needs_settings":false})"}},
      {"export_recording", {false, "false"}},
      {"bulk_generate_from_template", {false, "null"}},
      {"import_bulk_csv", {false, "null"}},
      {"pick_bulk_output_folder", {false, "null"}},
      {"send_cloud_quick_entry", {false, "null"}},
      {"stop_recording", {false, "null"}},
      {"set_settings", {true, R"("Command set_settings failed")"}},
      {"pick_cloud_quick_entry_file", {true, R"("Command pick_cloud_quick_entry_file failed")"}},
      {"set_cloud_key", {true, R"({"code":"key_store_unavailable"})"}},
      {"get_tasks", {true, R"("Command get_tasks failed")"}},
      {"get_settings", {true, R"("Command get_settings failed")"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const std::size_t index = ui_command_index(c.command);
    // Guards the indexing below: a name that is not in the table must not be used as a position in
    // it.
    ASSERT_LT(index, ui_command_table.size());
    // The failure reply is made from the table entry alone, without a rig and without running a
    // body, so it can be produced whatever state the command broke off in.
    EXPECT_EQ(failed_command_reply(ui_command_table[index]), c.reply);
  }
}

// A dialog that breaks down inside a task: the call is answered with its command's failure, the log
// names the command, and the pool's threads go on answering.
TEST(UiCommandDispatch, ATaskWhoseBodyThrowsIsAnsweredAndThePoolGoesOn) {
  CommandRig rig;
  // Scripts the next dialog to throw. Breakdowns are queued like choices, one for each dialog,
  // which is why two are queued before the two folder calls below.
  rig.file_dialogs.queue_breakdown();
  EXPECT_EQ(rig.call("add_document"), (CommandReply{false, R"({"outcome":"Failed","value":"Unknown"})"}));
  rig.file_dialogs.queue_breakdown();
  rig.file_dialogs.queue_breakdown();
  // Here the failure form is null, the same reply as for a cancelled folder dialog, so the log
  // lines checked below are what show that the body really broke off.
  EXPECT_EQ(rig.call("pick_bulk_output_folder"), (CommandReply{false, "null"}));
  EXPECT_EQ(rig.call("pick_bulk_output_folder"), (CommandReply{false, "null"}));
  // Three calls and three replies: the failure reply was sent once for each call and not in
  // addition to another.
  EXPECT_EQ(rig.replies.load(), 3);
  const std::string log = rig.log.text();
  EXPECT_THAT(log, HasSubstr("[kovi] UI command add_document ended abnormally\n"));
  EXPECT_THAT(log, HasSubstr("[kovi] UI command pick_bulk_output_folder ended abnormally\n"));

  // An ordinary call after them is served as ever.
  rig.file_dialogs.queue_choice(rig.folder.path());
  // A real choice comes back through the pool after three bodies have thrown in it, so the
  // exceptions did not take its threads down.
  EXPECT_EQ(rig.call("pick_bulk_output_folder"),
            (CommandReply{false, nlohmann::json(rig.folder.path().string()).dump()}));
}

// The bar's sending commands answer null and tell their outcome by an event: one whose work breaks
// off sends the failure event the bar waits for, and the log names the command, never what was sent.
TEST(UiCommandDispatch, ACloudSendThatBreaksOffSendsTheBarItsFailure) {
  // The same payload is expected from both commands; they differ in the event that carries it.
  const std::string failed =
      R"({"status":"failed","code":"provider_error","retry_id":null,"needs_settings":false})";
  // Each command has its own event name because different parts of the bar wait for them. Both
  // instructions contain the word "secret", which the log check at the end looks for.
  const struct {
    std::string_view command;
    std::string_view arguments;
    std::string_view event;
  } cases[] = {
      {"send_cloud_quick_entry", R"({"instruction": "tell Ana the secret plan"})",
       "kovi://flowbar/cloud_quick_entry_result"},
      {"resolve_cloud_ask", R"({"instruction": "tell Ana the secret plan", "choice": "just_answer"})",
       "kovi://flowbar/cloud_failure"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    CommandRig rig;
    // Makes the cloud work throw when it asks for the settings. The return type has to be written
    // out: a lambda that does nothing but throw would be deduced as returning void and would not
    // fit a function that returns Settings.
    rig.cloud_actions.settings_snapshot = []() -> Settings { throw std::runtime_error("no settings"); };
    // The reply is null and not a refusal, just as when the work goes through, so a page cannot
    // learn of the failure from the reply.
    EXPECT_EQ(rig.call(c.command, c.arguments), (CommandReply{false, "null"}));
    // Exactly one event, under the name that belongs to this command; sending the failure twice,
    // or under the other name, fails here.
    EXPECT_THAT(rig.events.events(), ElementsAre(RecordedEvent{"kovi_bar", std::string(c.event), failed}));
    const std::string log = rig.log.text();
    EXPECT_THAT(log, HasSubstr("[kovi] " + std::string(c.command) + " ended abnormally\n"));
    // The instruction was part of the call that broke off, and the absence of "secret" shows that
    // neither the arguments nor a piece of them was logged.
    EXPECT_THAT(log, ::testing::Not(HasSubstr("secret")));
  }
}

}  // namespace
}  // namespace nuvra
