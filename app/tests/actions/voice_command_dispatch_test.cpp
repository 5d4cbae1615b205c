#include "app/actions/voice_command_dispatch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/actions/last_paste.h"
#include "app/records/task_records.h"
#include "app/tests/actions/voice_action_fixture.h"
#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string settings_line(const Settings& settings) {
  return std::string("settings asr=") + (settings.asr_model == AsrModel::Base ? "base" : "small") +
         " mode=" + (settings.cleanup_mode == CleanupMode::Raw ? "raw" : "local") + " level=" +
         std::string(cleanup_level_json_names.names[static_cast<std::size_t>(settings.cleanup_level)]);
}

using VoiceCommandDispatchTest = test::VoiceActionTest;

// One utterance as the pipeline runs it: the inline step when there is text, then the dispatch with
// the flags the pipeline derives. Answers whether the inline step took the text, and the dispatch's
// error.
struct Utterance {
  bool handled = false;
  std::optional<std::string> error;
};

Utterance run_utterance(test::VoiceActionHarness& harness, const VoiceCommand& command,
                        std::string_view text) {
  const VoiceActionServices actions = harness.services();
  Utterance utterance;
  utterance.handled = !text.empty() && execute_inline_voice_command(actions, command, text);
  const bool undo_with_text = std::holds_alternative<voice::Undo>(command) && !trim_white_space(text).empty();
  const bool has_text = !text.empty() && !undo_with_text;
  utterance.error = dispatch_voice_command(actions, command, undo_with_text, has_text);
  return utterance;
}

// Everything an utterance did, one line per effect, grouped by where it went.
std::vector<std::string> effects(test::VoiceActionHarness& harness) {
  std::vector<std::string> lines;
  for (const std::string& keys : harness.key_batches()) lines.push_back("keys " + keys);
  for (const std::string& text : harness.clipboard.writes()) lines.push_back("clipboard " + text);
  for (const std::string& target : harness.shell.opened()) lines.push_back("open " + target);
  for (const auto& entry : harness.shell.launched()) lines.push_back("launch " + entry.string());
  for (const std::string& call : harness.routed_calls) lines.push_back("routed " + call);
  for (const TaskItem& task : snapshot_tasks(harness.tasks)) lines.push_back("task " + task.text);
  for (const Settings& changed : harness.applied) lines.push_back(settings_line(changed));
  for (const std::string& status : harness.statuses()) lines.push_back("status " + status);
  for (const test::RecordedEvent& event : harness.windows.events()) {
    if (event.event_name != "kovi://flowbar/status")
      lines.push_back("event " + event.window_label + " " + event.event_name + " " + event.payload_json);
  }
  return lines;
}

TEST_F(VoiceCommandDispatchTest, EveryVariantDoesWhatItsRowSays) {
  const std::string drive = "https://drive.google.com/drive/";
  const struct Row {
    std::string name;
    VoiceCommand command;
    std::string text;  // the dictated text of the utterance
    bool handled;      // the inline step took the text
    std::vector<std::string> effects;
    std::optional<std::string> selection = "picked words";
    bool model_installed = true;
  } rows[] = {
      {"enter alone", voice::PressEnter{}, "", false, {"keys Enter", "status Sent ok"}},
      {"enter after text", voice::PressEnter{}, "hello", false, {"keys Enter", "status Sent ok"}},
      {"undo", voice::Undo{}, "", false, {"keys Ctrl+Z", "status Undone ok"}},
      {"undo with text", voice::Undo{}, "scratch", false, {"status Cancelled ok"}},
      {"tag", voice::Tag{"work"}, "hello", false, {}},
      {"paste before any paste", voice::Paste{}, "", false, {"status Nothing to paste yet failed"}},
      {"copy", voice::Copy{}, "hello", true, {"clipboard hello", "status Copied ok"}},
      {"copy alone", voice::Copy{}, "", false, {}},
      {"task", voice::AddTask{}, "buy milk", true, {"task buy milk", "status Added to Tasks ok"}},
      {"blank task", voice::AddTask{}, " ", true, {"status Error: Couldn't add task failed"}},
      {"reminder",
       voice::AddReminder{},
       "call mum at five",
       true,
       {"routed execute_add_reminder(call mum at five,1700000000,-60)"}},
      {"reminder alone", voice::AddReminder{}, "", false, {}},
      {"pull up tasks", voice::PullUp{pull_up::Tasks{}}, "", false, {"routed show_pullup_list(tasks)"}},
      {"pull up history of a tag",
       voice::PullUp{pull_up::History{"work"}},
       "",
       false,
       {"routed show_pullup_list(history,work)"}},
      {"pull up a history search",
       voice::PullUp{pull_up::HistorySearch{"invoice"}},
       "",
       false,
       {"routed show_pullup_list(search,invoice)"}},
      {"transcription fast",
       voice::SetTranscription{"fast"},
       "",
       false,
       {"settings asr=base mode=local level=light", "status Transcription: Fast ok",
        "event main kovi://hub/settings-changed null"}},
      {"cleanup rápida",
       voice::SetCleanup{"rápida"},
       "",
       false,
       {"settings asr=small mode=raw level=none", "status Cleanup: Rápida ok",
        "event main kovi://hub/settings-changed null"}},
      {"cleanup óptima",
       voice::SetCleanup{"óptima"},
       "",
       false,
       {"settings asr=small mode=local level=light", "status Cleanup: Óptima ok",
        "event main kovi://hub/settings-changed null"}},
      {"tier word in capitals",
       voice::SetTranscription{"Fast"},
       "",
       false,
       {"status Error: unrecognized tier failed"}},
      {"unknown tier word",
       voice::SetCleanup{"turbo"},
       "",
       false,
       {"status Error: unrecognized tier failed"}},
      {"shorten the selection after text",
       voice::Transform{TransformKind::Shorten},
       "hello",
       false,
       {"keys Ctrl+C", "routed execute_transform_selection(shorten,picked words)"}},
      {"translate the dictation", voice::Transform{TransformKind::TranslateEs}, "hola", false, {}},
      {"e-mail the dictation", voice::Transform{TransformKind::Email}, "hi", false, {}},
      {"reply to the selected e-mail",
       voice::Transform{TransformKind::Email},
       "",
       false,
       {"keys Ctrl+C", "routed draft_email_reply(picked words)"}},
      {"translate the selection",
       voice::Transform{TransformKind::TranslateEn},
       "",
       false,
       {"keys Ctrl+C", "routed execute_transform_selection(translate_en,picked words)"}},
      {"transform without a selection",
       voice::Transform{TransformKind::Bullets},
       "",
       false,
       {"keys Ctrl+C", "status Nothing selected failed"},
       std::nullopt},
      {"transform without the model",
       voice::Transform{TransformKind::Actions},
       "",
       false,
       {"keys Ctrl+C", "status Error: cleanup model not found failed"},
       "picked words",
       false},
      {"open an app",
       voice::OpenApp{"text editor"},
       "",
       false,
       {"launch /apps/editor.desktop", "status Opened text editor ok"}},
      {"open a missing app",
       voice::OpenApp{"nothing here"},
       "",
       false,
       {"status Couldn't find an app named \"nothing here\" failed"}},
      {"e-mail with text",
       voice::BlankEmail{},
       "see you soon",
       true,
       {"routed execute_blank_email(see you soon)"}},
      {"e-mail alone", voice::BlankEmail{}, "", false, {"routed execute_blank_email()"}},
      {"e-mail to",
       voice::BlankEmailTo{},
       "anna see you",
       true,
       {"routed execute_blank_email_to(anna see you)"}},
      {"e-mail to nobody", voice::BlankEmailTo{}, "", false, {}},
      {"whatsapp with text",
       voice::BlankWhatsapp{},
       "on my way",
       true,
       {"routed execute_blank_whatsapp(on my way)"}},
      {"whatsapp alone", voice::BlankWhatsapp{}, "", false, {"routed execute_blank_whatsapp()"}},
      {"whatsapp to", voice::BlankWhatsappTo{}, "leo hi", true, {"routed execute_blank_whatsapp_to(leo hi)"}},
      {"document", voice::ShowDocument{}, "contract", true, {"routed execute_show_document(contract)"}},
      {"document alone", voice::ShowDocument{}, "", false, {}},
      {"template", voice::FillOutTemplate{}, "invoice", true, {"routed execute_fill_out_template(invoice)"}},
      {"drive search",
       voice::SearchDrive{},
       "café & co",
       true,
       {"open " + drive + "search?q=caf%C3%A9%20%26%20co", "status Opened in Google Drive ok"}},
      {"drive alone",
       voice::SearchDrive{},
       "",
       false,
       {"open " + drive + "my-drive", "status Opened in Google Drive ok"}},
      {"google search",
       voice::SearchGoogle{},
       " weather today ",
       true,
       {"open https://www.google.com/search?q=weather%20today", "status Opened in Google ok"}},
      {"google alone", voice::SearchGoogle{}, "", false, {"status No search query failed"}},
      {"dictionary from the selection",
       voice::AddToDictionary{},
       "",
       false,
       {"keys Ctrl+C", "routed execute_add_to_dictionary(picked words)"}},
      {"snippet without a selection",
       voice::AddToSnippets{},
       "",
       false,
       {"keys Ctrl+C", "routed execute_add_to_snippets()"},
       std::nullopt},
      {"clip with a tag", voice::ClipTag{"receipts"}, "", false, {"routed execute_clip_selection(receipts)"}},
      {"clip", voice::ClipTag{}, "", false, {"routed execute_clip_selection(none)"}},
      {"note", voice::AddNote{}, "", false, {"routed execute_add_note()"}},
      {"recording", voice::StartRecording{}, "", false, {"routed show_recording_preview()"}},
      {"cloud",
       voice::CloudInstruction{"summarize this"},
       "",
       false,
       {"routed dispatch_cloud_instruction(summarize this)"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    test::VoiceActionHarness harness;
    harness.selection = row.selection;
    if (!row.model_installed) std::filesystem::remove(harness.model_path);

    const Utterance utterance = run_utterance(harness, row.command, row.text);

    EXPECT_EQ(utterance.handled, row.handled);
    EXPECT_EQ(utterance.error, std::nullopt);
    EXPECT_EQ(effects(harness), row.effects);
  }
}

TEST_F(VoiceCommandDispatchTest, PasteAgainPastesTheLastPastedTextOnEveryLaterUtterance) {
  test::VoiceActionHarness harness;
  harness.last_paste.remember("first");
  harness.last_paste.remember("second draft");

  for (int utterance = 0; utterance < 2; ++utterance) {
    EXPECT_EQ(run_utterance(harness, voice::Paste{}, "").error, std::nullopt);
    harness.clock.advance_ms(5'000);
  }

  EXPECT_THAT(harness.clipboard.writes(), ElementsAre("second draft", "second draft"));
  EXPECT_THAT(harness.key_batches(), ElementsAre("Ctrl+V", "Ctrl+V"));
  EXPECT_THAT(harness.statuses(), ElementsAre("Pasted ok", "Pasted ok"));
  EXPECT_EQ(harness.last_paste.text(), "second draft");
}

TEST_F(VoiceCommandDispatchTest, AFailedPasteAgainIsShownAndAnsweredForTheLog) {
  test::VoiceActionHarness harness;
  harness.last_paste.remember("again");
  harness.clipboard.fail_writes(ClipboardError::Refused);

  const Utterance utterance = run_utterance(harness, voice::Paste{}, "");

  EXPECT_EQ(utterance.error, "the clipboard could not be taken over");
  EXPECT_THAT(harness.statuses(), ElementsAre("Error: the clipboard could not be taken over failed"));
  EXPECT_THAT(harness.key_batches(), IsEmpty());
}

TEST_F(VoiceCommandDispatchTest, NothingToRepasteIsLoggedAndIsNoErrorForTheCaller) {
  test::VoiceActionHarness harness;
  EXPECT_EQ(run_utterance(harness, voice::Paste{}, "").error, std::nullopt);
  EXPECT_EQ(harness.log.text(), "[kovi] paste: nothing to repaste yet\n");
}

TEST_F(VoiceCommandDispatchTest, ACopyThatCannotReachTheClipboardIsLoggedAndShown) {
  test::VoiceActionHarness harness;
  harness.clipboard.fail_writes(ClipboardError::Unavailable);

  EXPECT_TRUE(run_utterance(harness, voice::Copy{}, "secret words").handled);

  EXPECT_THAT(harness.statuses(), ElementsAre("Error: the clipboard is not available failed"));
  EXPECT_EQ(harness.log.text(), "[kovi] copy failed: the clipboard is not available\n");
}

TEST_F(VoiceCommandDispatchTest, AddingATaskToAStoreThatIsNotOpenSaysItFailed) {
  test::VoiceActionHarness harness(/*tasks_open=*/false);
  EXPECT_TRUE(run_utterance(harness, voice::AddTask{}, "buy milk").handled);
  EXPECT_THAT(harness.statuses(), ElementsAre("Error: Couldn't add task failed"));
}

TEST_F(VoiceCommandDispatchTest, ATierChangeThatFailedToSaveShowsTheErrorAndStillTellsTheHub) {
  test::VoiceActionHarness harness;
  harness.save_error = "settings.json could not be written";

  run_utterance(harness, voice::SetTranscription{"optimal"}, "");

  EXPECT_EQ(effects(harness), (std::vector<std::string>{
                                  "settings asr=small mode=local level=light",
                                  "status Error: settings.json could not be written failed",
                                  "event main kovi://hub/settings-changed null",
                              }));
  EXPECT_THAT(harness.log.text(), HasSubstr("settings.json could not be written"));
}

TEST_F(VoiceCommandDispatchTest, SpanishInterfaceShowsTheSpanishTexts) {
  const struct {
    VoiceCommand command;
    std::string text;
    std::string status;
  } cases[] = {
      {voice::PressEnter{}, "", "Enviado ok"},
      {voice::Undo{}, "", "Deshecho ok"},
      {voice::Undo{}, "borra", "Cancelado ok"},
      {voice::Paste{}, "", "Nada que pegar todavía failed"},
      {voice::Copy{}, "hola", "Copiado ok"},
      {voice::AddTask{}, "comprar pan", "Añadido a Tareas ok"},
      {voice::AddTask{}, "\t", "Error: no se pudo añadir la tarea failed"},
      {voice::SetCleanup{"óptima"}, "", "Limpieza: Óptima ok"},
      {voice::SetTranscription{"rapida"}, "", "Transcripción: Rapida ok"},
      {voice::SetCleanup{"Óptima"}, "", "Error: nivel no reconocido failed"},
      {voice::Transform{TransformKind::Bullets}, "", "Nada seleccionado failed"},
      {voice::OpenApp{"calculadora"}, "", "No se encontró una app llamada \"calculadora\" failed"},
      {voice::OpenApp{"text editor"}, "", "Se abrió text editor ok"},
      {voice::SearchDrive{}, "", "Abierto en Google Drive ok"},
      {voice::SearchGoogle{}, "tiempo", "Abierto en Google ok"},
      {voice::SearchGoogle{}, "", "Sin consulta de búsqueda failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(voice_command_debug_text(c.command) + " " + c.text);
    test::VoiceActionHarness harness;
    harness.spanish = true;
    run_utterance(harness, c.command, c.text);
    EXPECT_THAT(harness.statuses(), ElementsAre(c.status));
  }
}

TEST_F(VoiceCommandDispatchTest, TransformWithoutTheModelInSpanish) {
  test::VoiceActionHarness harness;
  harness.spanish = true;
  harness.selection = "texto";
  std::filesystem::remove(harness.model_path);
  run_utterance(harness, voice::Transform{TransformKind::Shorten}, "");
  EXPECT_THAT(harness.statuses(), ElementsAre("Error: no se encontró el modelo de limpieza failed"));
}

TEST_F(VoiceCommandDispatchTest, RoutedCommandsWithoutTheirActionDoNothing) {
  const VoiceCommand routed_commands[] = {
      voice::AddReminder{},     voice::PullUp{pull_up::Notes{}}, voice::Transform{TransformKind::Bullets},
      voice::BlankEmail{},      voice::BlankEmailTo{},           voice::BlankWhatsapp{},
      voice::BlankWhatsappTo{}, voice::ShowDocument{},           voice::FillOutTemplate{},
      voice::AddToDictionary{}, voice::AddToSnippets{},          voice::ClipTag{},
      voice::AddNote{},         voice::StartRecording{},         voice::CloudInstruction{"x"},
  };
  for (const VoiceCommand& command : routed_commands) {
    SCOPED_TRACE(voice_command_debug_text(command));
    test::VoiceActionHarness harness;
    harness.selection = "picked";
    VoiceActionServices actions = harness.services();
    actions.routed = {};
    for (const std::string_view text : {"", "some text"}) {
      if (!text.empty()) static_cast<void>(execute_inline_voice_command(actions, command, text));
      EXPECT_EQ(dispatch_voice_command(actions, command, false, !text.empty()), std::nullopt);
    }
    EXPECT_THAT(harness.routed_calls, IsEmpty());
    EXPECT_THAT(harness.windows.events(), IsEmpty());
  }
}

}  // namespace
}  // namespace nuvra
