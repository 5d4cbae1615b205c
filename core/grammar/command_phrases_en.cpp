/*
 * Supplies four tables that map spoken English phrases to voice commands, for a matcher that
 * compares them with the words of an utterance. The trailing and prefix tables spell out "kovi" in
 * each row, while the two alias tables leave the wake word out because they are compared with what
 * follows it. A row fixes the command and its options, such as which list to pull up or which
 * transform to run; the spoken argument is never part of a row. Each table is built on the first
 * call of its function and shared by later calls.
 */
#include "core/grammar/command_phrases.h"

#include <span>
#include <vector>

// The English phrase tables. Besides the command words they hold the forms speech recognition
// writes for them ("kovi lyft", "kovi techs", "kovi and her"); those are matched like the right ones.

namespace nuvra {

// Each row starts with "kovi" and has it nowhere else, so no row is the ending of another: "kovi
// tasks" does not end "kovi open tasks". At most one row can therefore fit the end of an
// utterance, and row order does not matter here. A row without "kovi" would break this, as a bare
// "tasks" would also fit the end of "kovi open tasks".
std::span<const CommandPhrase> english_trailing_phrases() {
  // Static, because the returned span only points at the rows; a local vector would be gone when
  // the caller reads them. The words inside the rows are views too, into string literals that last
  // as long as the program.
  static const std::vector<CommandPhrase> rows = {
      {"kovi enter", voice::PressEnter{}},
      {"kovi and her", voice::PressEnter{}},
      {"kovi enters", voice::PressEnter{}},
      {"kovi undo", voice::Undo{}},
      {"kovi paste", voice::Paste{}},
      {"kovi paced", voice::Paste{}},
      {"kovi redo", voice::Paste{}},
      {"kovi redu", voice::Paste{}},
      {"kovi ritu", voice::Paste{}},
      {"kovi copy", voice::Copy{}},
      {"kovi list", voice::Transform{TransformKind::Bullets}},
      {"kovi lyft", voice::Transform{TransformKind::Bullets}},
      {"kovi summary", voice::Transform{TransformKind::Shorten}},
      {"kovi read", voice::Transform{TransformKind::Shorten}},
      {"kovi reed", voice::Transform{TransformKind::Shorten}},
      {"kovi breathe", voice::Transform{TransformKind::Shorten}},
      {"kovi actions", voice::Transform{TransformKind::Actions}},
      {"kovi translate", voice::Transform{TransformKind::TranslateEs}},
      {"kovi open tasks", voice::PullUp{pull_up::Tasks{}}},
      {"kovi tasks", voice::PullUp{pull_up::Tasks{}}},
      {"kovi techs", voice::PullUp{pull_up::Tasks{}}},
      {"kovi open reminders", voice::PullUp{pull_up::Reminders{}}},
      {"kovi reminders", voice::PullUp{pull_up::Reminders{}}},
      {"kovi notes", voice::PullUp{pull_up::Notes{}}},
      {"kovi knows", voice::PullUp{pull_up::Notes{}}},
      {"kovi note", voice::PullUp{pull_up::Notes{}}},
      {"kovi open notes", voice::PullUp{pull_up::Notes{}}},
      {"kovi open history", voice::PullUp{pull_up::History{}}},
      {"kovi history", voice::PullUp{pull_up::History{}}},
      {"kovi dictionary", voice::AddToDictionary{}},
      {"kovi snippet", voice::AddToSnippets{}},
      {"kovi snippets", voice::AddToSnippets{}},
      {"kovi snip it", voice::AddToSnippets{}},
      {"kovi snibbit", voice::AddToSnippets{}},
      {"kovi stimpits", voice::AddToSnippets{}},
      {"kovi new note", voice::AddNote{}},
      {"kovi you note", voice::AddNote{}},
      {"kovi do you note", voice::AddNote{}},
      {"kovi newnote", voice::AddNote{}},
      {"kovi start recording", voice::StartRecording{}},
      {"kovi stop recording", voice::StartRecording{}},
  };
  return rows;
}
// Longer phrases before the phrases they begin with: "kovi email to" before "kovi email".
std::span<const CommandPhrase> english_prefix_phrases() {
  // Order decides the argument as well as the command. "kovi show my invoice" meets "kovi show my"
  // first and leaves "invoice"; if "kovi show" came earlier, the argument would be "my invoice".
  // "kovi copy" and "kovi translate" are also trailing phrases with the same commands, so a change
  // to one of these rows usually belongs in both tables.
  static const std::vector<CommandPhrase> rows = {
      {"kovi copy", voice::Copy{}},
      {"kovi new task", voice::AddTask{}},
      {"kovi new reminder", voice::AddReminder{}},
      {"kovi new reminders", voice::AddReminder{}},
      {"kovi add reminder", voice::AddReminder{}},
      {"kovi set reminder", voice::AddReminder{}},
      {"kovi you reminder", voice::AddReminder{}},
      {"kovi a new reminder", voice::AddReminder{}},
      {"kovi translate", voice::Transform{TransformKind::TranslateEs}},
      {"kovi email to", voice::BlankEmailTo{}},
      {"kovi email", voice::BlankEmail{}},
      {"kovi ebayle", voice::BlankEmail{}},
      {"kovi whatsapp to", voice::BlankWhatsappTo{}},
      {"kovi whatsapp", voice::BlankWhatsapp{}},
      {"kovi show my", voice::ShowDocument{}},
      {"kovi show the", voice::ShowDocument{}},
      {"kovi show", voice::ShowDocument{}},
      {"kovi sho", voice::ShowDocument{}},
      {"kovi fill out my", voice::FillOutTemplate{}},
      {"kovi fill out the", voice::FillOutTemplate{}},
      {"kovi fill out", voice::FillOutTemplate{}},
      {"kovi search drive", voice::SearchDrive{}},
      {"kovi search google", voice::SearchGoogle{}},
  };
  return rows;
}
// After a first word "covey", with nothing else following.
std::span<const CommandPhrase> alias_whole_phrases() {
  // A row has to equal all the words after the alias, so "tasks" and "open tasks" can never both
  // match and their order is free. Enter, undo, paste, copy and the transforms have no row in
  // either alias table; they need the "kovi" spelling.
  static const std::vector<CommandPhrase> rows = {
      {"open tasks", voice::PullUp{pull_up::Tasks{}}},
      {"tasks", voice::PullUp{pull_up::Tasks{}}},
      {"open reminders", voice::PullUp{pull_up::Reminders{}}},
      {"reminders", voice::PullUp{pull_up::Reminders{}}},
      {"notes", voice::PullUp{pull_up::Notes{}}},
      {"open notes", voice::PullUp{pull_up::Notes{}}},
      {"open history", voice::PullUp{pull_up::History{}}},
      {"history", voice::PullUp{pull_up::History{}}},
      {"new note", voice::AddNote{}},
      {"start recording", voice::StartRecording{}},
      {"stop recording", voice::StartRecording{}},
      {"dictionary", voice::AddToDictionary{}},
      {"snippet", voice::AddToSnippets{}},
      {"snippets", voice::AddToSnippets{}},
  };
  return rows;
}
// After a first word "covey" (or "covey a"), with the argument following.
std::span<const CommandPhrase> alias_prefix_phrases() {
  // Rows start after the alias, so writing "covey" into one would demand the word twice. "email
  // to" has to stay above "email": "covey email to ana" then gives BlankEmailTo with "ana", not
  // BlankEmail with "to ana". The same holds for the two "whatsapp" rows.
  static const std::vector<CommandPhrase> rows = {
      {"new task", voice::AddTask{}},
      {"new reminder", voice::AddReminder{}},
      {"add reminder", voice::AddReminder{}},
      {"set reminder", voice::AddReminder{}},
      {"email to", voice::BlankEmailTo{}},
      {"email", voice::BlankEmail{}},
      {"whatsapp to", voice::BlankWhatsappTo{}},
      {"whatsapp", voice::BlankWhatsapp{}},
  };
  return rows;
}
}  // namespace nuvra
