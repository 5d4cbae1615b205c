// Writes sample payloads of the bar window's events, made by the core's own writers, to the file named
// by its one argument: {"<sample name>": {"event": …, "payload": …}, …}. The bar page's browser tests
// send these to the page, so that the page reads exactly what the core writes. Run by the build.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/actions/cloud_instruction.h"
#include "app/actions/cloud_quick_entry.h"
#include "app/cloud/cloud_outcome.h"
#include "core/dictation/flowbar_payloads.h"
#include "core/documents/document_store.h"
#include "core/json/json_writer.h"
#include "core/records/note_store.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

// Gathers the samples in one ordered JSON object, so they appear in the file in the order they
// were added. Names must differ: adding a name again replaces the earlier sample without notice.
class Samples {
 public:
  // `payload` is the writer's JSON text, kept as the value it stands for.
  void add(std::string_view name, std::string_view event, const std::string& payload) {
    Json sample = Json::object();
    sample["event"] = std::string(event);
    // Parsing puts the payload into the file as JSON rather than as a quoted text. It throws when
    // a writer gives invalid JSON, and as nothing here catches that, the program ends before the
    // output file is opened.
    sample["payload"] = Json::parse(payload);
    samples_[std::string(name)] = std::move(sample);
  }
  std::string text() const { return write_json_compact(samples_).value() + "\n"; }

 private:
  Json samples_ = Json::object();
};

// 2026-03-05 09:05 UTC and an hour earlier.
constexpr std::uint64_t sample_due_ts = 1'772'701'500;
// 1'772'697'900, which is 08:05 UTC. Fixed numbers rather than the clock keep the sample times the
// same from run to run.
constexpr std::uint64_t sample_ts = sample_due_ts - 3'600;

// Builds the samples event by event. Where a payload has optional parts or flags, there tends to
// be one sample with them and one without, so that the page meets both forms. The names are the
// keys of the file, so renaming one also changes what its readers must ask for.
Samples bar_samples() {
  Samples samples;
  // Gives one sample per listed state, its name built from the state's own name. A state added to
  // the enum gets no sample until it is listed here.
  for (const BarState state :
       {BarState::Idle, BarState::Recording, BarState::Locked, BarState::Transcribing, BarState::Done}) {
    samples.add(std::string("state_") + std::string(bar_state_name(state)), flowbar_state_event,
                flowbar_state_json(FlowbarState{state}));
  }
  // The full status samples differ in their two flags: only the long failure clears the first, and
  // only the sticky one sets the second.
  samples.add("status_copied", flowbar_status_event, flowbar_status_json({"Copied", true, false}));
  samples.add(
      "status_failure_long", flowbar_status_event,
      flowbar_status_json({"The microphone stopped answering, so nothing was transcribed", false, false}));
  samples.add("status_sticky", flowbar_status_event,
              flowbar_status_json({"Waiting for the model", true, true}));
  samples.add("status_basic", flowbar_status_event, flowbar_status_basic_json({"Added to your tasks", true}));
  // Line breaks in the text show that they survive being written and parsed as JSON.
  samples.add(
      "summary", flowbar_summary_event,
      flowbar_summary_json({"Kovi Cloud", "Three points:\n- ship on Friday\n- tell Ana\n- book the room"}));
  samples.add("settings_cobalt_top", flowbar_settings_event,
              flowbar_settings_json({"cobalt", OverlayCorner::TopRight}));
  samples.add("reminder_due", flowbar_reminder_event,
              flowbar_reminder_json(FlowbarReminder{7, "Call the dentist"}));
  // The same event with no reminder at all, the counterpart of the sample above.
  samples.add("reminder_none", flowbar_reminder_event, flowbar_reminder_json(std::nullopt));

  // The last number is set by hand and not worked out from the items: 3 here with two items, 0 for
  // the single reminder below and 9 for the two history entries.
  ListPage tasks{ListKind::Tasks, std::nullopt, std::nullopt, {}, 3};
  // One task without a due time and one with it.
  tasks.items = {{1, "Buy milk", std::nullopt, std::nullopt},
                 {2, "Send the invoice", sample_due_ts, std::nullopt}};
  samples.add("pullup_tasks", flowbar_pullup_event, serialize_list_page(tasks));
  ListPage reminders{ListKind::Reminders, std::nullopt, std::nullopt, {}, 0};
  reminders.items = {{4, "Call the dentist", sample_due_ts, std::nullopt}};
  samples.add("pullup_reminders", flowbar_pullup_event, serialize_list_page(reminders));
  ListPage notes{ListKind::Notes, std::nullopt, std::nullopt, {}, 0};
  // Notes fill the last time field and leave the due time empty, the reverse of the reminder
  // above.
  notes.items = {{3, "Ideas for the launch: a short video and a blog post", std::nullopt, sample_ts}};
  samples.add("pullup_notes", flowbar_pullup_event, serialize_list_page(notes));
  // The only page here with its second field filled, by the text "work".
  ListPage history{ListKind::History, std::string("work"), std::nullopt, {}, 9};
  // History entries have no number in their first field, unlike the items of the other lists. The
  // second entry is 60 seconds older than the first, so the newest comes first.
  history.items = {{std::nullopt, "Let's meet at ten tomorrow", std::nullopt, sample_ts},
                   {std::nullopt, "The report is ready", std::nullopt, sample_ts - 60}};
  samples.add("pullup_history", flowbar_pullup_event, serialize_list_page(history));

  // The accented name and the blank line in the text check that both non-ASCII letters and line
  // breaks come through.
  samples.add("email_confirm", flowbar_email_confirm_event,
              flowbar_email_confirm_json(
                  {"Ana García", "ana@example.com", "Friday", "Hi Ana,\n\nSee you on Friday.", 4}));
  samples.add("whatsapp_confirm", flowbar_whatsapp_confirm_event,
              flowbar_whatsapp_confirm_json({"Ana García", "+34 600 000 000", "On my way", 10}));
  samples.add("reminder_confirm", flowbar_reminder_confirm_event,
              flowbar_reminder_confirm_json({"Call the dentist", sample_due_ts}));
  samples.add("dictionary_confirm", flowbar_dictionary_confirm_event,
              flowbar_dictionary_confirm_json({"new vra", "Nuvra"}));
  samples.add("snippet_confirm", flowbar_snippet_confirm_event,
              flowbar_snippet_confirm_json({"my address", "12 Harbour Street\nValencia"}));
  samples.add("note_confirm", flowbar_note_confirm_event,
              serialize_note(Note{11, "", "Remember the blue folder", std::nullopt, sample_ts, sample_ts}));
  samples.add("recording_active", flowbar_recording_preview_event,
              serialize_recording_preview({true, sample_ts}));
  // The idle form has no start time, where the active one carries `sample_ts`.
  samples.add("recording_idle", flowbar_recording_preview_event,
              serialize_recording_preview({false, std::nullopt}));
  samples.add("document_preview", flowbar_document_preview_event,
              flowbar_document_preview_json({5, "Contract.pdf", DocumentKind::Pdf}));

  // The two failures differ in their last fields too: this one has a number and false, the next
  // has no number and true.
  samples.add("cloud_failure_retry", flowbar_cloud_failure_event,
              serialize_cloud_action_result(std::unexpected(
                  CloudFailure{CloudError(CloudErrorKind::RateLimited), std::uint64_t{3}, false})));
  samples.add("cloud_failure_settings", flowbar_cloud_failure_event,
              serialize_cloud_action_result(
                  std::unexpected(CloudFailure{CloudError(CloudErrorKind::NoApiKey), std::nullopt, true})));
  // The member name `instruction` is spelled out here, and only the JSON text comes from the
  // core's writer, so this sample does not follow a change of that name elsewhere.
  samples.add("cloud_ask", flowbar_cloud_ask_event,
              write_json_compact(Json{{"instruction", "summarise this for the team"}}).value());
  // The quick entry's result is the action result with the answer's memory beside it.
  Json answer =
      cloud_action_result_json(CloudReply{"\n\nParis is the capital of France.\n", "model-a", 12, 9, false});
  // Set after the result is built, so the ordered object lists it behind the result's own members.
  // The reply text above keeps its blank lines at both ends on purpose of the sample: the page
  // gets them unless the core's writer trims them.
  answer["memory"] = "The user asked about capitals.";
  samples.add("quick_entry_ok", flowbar_cloud_quick_entry_result_event, write_json_compact(answer).value());
  Json forgetful = cloud_action_result_json(CloudReply{"Lyon.", "model-a", 12, 2, false});
  // An empty memory is still written as a member, which is not the same as leaving it out.
  forgetful["memory"] = "";
  samples.add("quick_entry_ok_empty_memory", flowbar_cloud_quick_entry_result_event,
              write_json_compact(forgetful).value());
  // A failure goes out under the same event as a success, but no memory is added to it.
  samples.add("quick_entry_failed", flowbar_cloud_quick_entry_result_event,
              serialize_cloud_action_result(std::unexpected(
                  CloudFailure{CloudError(CloudErrorKind::Timeout), std::uint64_t{4}, false})));
  return samples;
}

}  // namespace
}  // namespace nuvra

// Returns 0 when the file is written, 1 when it could not be, and 2 for a wrong number of
// arguments, so the build can stop on a failure.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: nuvra-write-bar-payloads FILE\n", stderr);
    return 2;
  }
  // Made before the file is opened: if a sample throws, a file from an earlier run is left as it
  // was.
  const std::string text = nuvra::bar_samples().text();
  // Binary mode keeps each line feed as one byte, also on Windows.
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << text;
  // Closing flushes the buffer, so a failure such as a full disk shows in the test below; left to
  // the destructor, it would go unnoticed. The same test catches a file that could not be opened.
  file.close();
  if (!file) {
    std::fprintf(stderr, "nuvra-write-bar-payloads: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
