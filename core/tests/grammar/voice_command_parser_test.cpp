/*
 * Checks the voice command parser at two levels. The `ParseVoiceCommand` tests send whole
 * utterances through `parse_voice_command` and compare command, argument and tag, which also fixes
 * which form wins when several fit. The `VoiceCommandForms` tests split and repair the words
 * themselves and call each matching form directly, so a form is also tested on input that another
 * form would take first. The last test generates its input from a small vocabulary and checks
 * general properties instead of listed results.
 */
#include "core/grammar/voice_command_parser.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/grammar/command_phrases.h"
#include "core/grammar/utterance_words.h"
#include "core/grammar/voice_command_forms.h"
#include "core/grammar/wake_word_repair.h"
#include "core/tests/grammar/spoken_languages.h"
#include "core/tests/grammar/voice_command_printing.h"

namespace nuvra {
namespace {

using test::en;
using test::es;

// One utterance and the whole result it must give. `std::nullopt` as `expected` says that the text
// stays dictation, which is as much a requirement as a match.
struct ParseCase {
  std::string_view text;
  bool spanish;
  std::optional<ParsedVoiceCommand> expected;
};

// Builds an expected result; rows spell out only what differs from a bare command. Where spoken
// words end up depends on the form: "Some text kovi cleanup high" puts "high" inside `SetCleanup`
// and "Some text" into the argument, while "kovi search drive budget" leaves "budget" in the
// argument. No tag is `std::nullopt`, which is not the same as an empty tag.
ParsedVoiceCommand parsed(VoiceCommand command, std::string argument = {},
                          std::optional<std::string> tag = std::nullopt) {
  return ParsedVoiceCommand{std::move(command), std::move(argument), std::move(tag)};
}

// Goes on after a mismatch, so one run shows all rows that a change affects. The language is part
// of the message because some texts appear under both flags with different results, such as "ko
// historial".
void expect_cases(std::span<const ParseCase> cases) {
  for (const ParseCase& c : cases) {
    EXPECT_EQ(parse_voice_command(c.text, c.spanish), c.expected)
        << c.text << (c.spanish ? " (es)" : " (en)");
  }
}

// Covers commands whose value is not obvious from the spoken words. Tag names come out in lower
// case, so "Work" becomes "work", and `History` without a name stands for the whole history.
TEST(ParseVoiceCommand, CommandValues) {
  const ParseCase cases[] = {
      // Start and stop are one command.
      {"kovi start recording", en, parsed(voice::StartRecording{})},
      {"kovi stop recording", en, parsed(voice::StartRecording{})},
      // The spoken reply form is an e-mail transform; EmailReply is never produced.
      {"kovi reply", en, parsed(voice::Transform{TransformKind::Email})},
      {"kovi responder", es, parsed(voice::Transform{TransformKind::Email})},
      // The whole history, and the history under a tag.
      {"kovi history", en, parsed(voice::PullUp{pull_up::History{}})},
      {"kovi open tag Work", en, parsed(voice::PullUp{pull_up::History{"work"}})},
  };
  expect_cases(cases);
}

// Covers what happens before any phrase is compared. Non-breaking and ideographic spaces count as
// white space, so those texts hold no words. A lone hyphen is a word of its own and separates
// "Kovi" from "enter", whereas a comma attached to "Kovi," does not. In "Listo KOVIintro" the wake
// word is found although it is in capitals and joined to the next word, and the argument keeps its
// capital letter.
TEST(ParseVoiceCommand, WordsAsSplitAndRepaired) {
  const ParseCase cases[] = {
      // No words, and no phrase across a word of punctuation only.
      {" \t\n\u00A0", en, std::nullopt},
      {"\u3000", es, std::nullopt},
      {"Kovi - enter", en, std::nullopt},
      {"Kovi, enter.", en, parsed(voice::PressEnter{})},
      {"Listo KOVIintro", es, parsed(voice::PressEnter{}, "Listo")},
  };
  expect_cases(cases);
}

// Phrases at the end take the text before them as argument, phrases at the start the text after
// them: "Call mom kovi enter" leaves "Call mom", "kovi copy the address" leaves "the address".
// Some commands accept both. The language flag decides which phrases exist, and not symmetrically:
// "kovi dictionary" works in Spanish, "kovi diccionario" does not work in English.
TEST(ParseVoiceCommand, PhraseTableExamples) {
  // Translation goes to the other language: the English grammar gives `TranslateEs`, the Spanish
  // one `TranslateEn`. Arguments keep their own punctuation, as in "Hecho.", and "kovi email to
  // Ana hello" passes "Ana hello" on whole, without separating the name from the message.
  const ParseCase cases[] = {
      {"Call mom kovi enter", en, parsed(voice::PressEnter{}, "Call mom")},
      {"kovi copy", en, parsed(voice::Copy{})},
      {"kovi copy the address", en, parsed(voice::Copy{}, "the address")},
      {"kovi email to Ana hello", en, parsed(voice::BlankEmailTo{}, "Ana hello")},
      {"kovi email", en, parsed(voice::BlankEmail{})},
      {"Hola amigo kovi translate", en, parsed(voice::Transform{TransformKind::TranslateEs}, "Hola amigo")},
      {"kovi translate Good morning", en,
       parsed(voice::Transform{TransformKind::TranslateEs}, "Good morning")},
      {"Good morning kovi traduce", es, parsed(voice::Transform{TransformKind::TranslateEn}, "Good morning")},
      {"leche, huevos ko vilista", es, parsed(voice::Transform{TransformKind::Bullets}, "leche, huevos")},
      {"ko vilista", es, parsed(voice::Transform{TransformKind::Bullets})},
      {"leche, huevos ko vilista", en, std::nullopt},
      {"kovi dictionary", es, parsed(voice::AddToDictionary{})},
      {"kovi diccionario", en, std::nullopt},
      {"texto kovi intro", en, std::nullopt},
      {"text kovi enter", es, std::nullopt},
      // Misheard rows match like the right ones.
      {"Milk, eggs, bread kovi lyft", en,
       parsed(voice::Transform{TransformKind::Bullets}, "Milk, eggs, bread")},
      {"kovi techs", en, parsed(voice::PullUp{pull_up::Tasks{}})},
      {"kovi busca chivo presupuesto", es, parsed(voice::SearchDrive{}, "presupuesto")},
      {"kovi no vas a recordar llamar mañana", es, parsed(voice::AddReminder{}, "llamar mañana")},
      {"Hecho. Kovi, deshacer.", es, parsed(voice::Undo{}, "Hecho.")},
      {"kovi show my passport", en, parsed(voice::ShowDocument{}, "passport")},
      {"kovi muéstrame mi pasaporte", es, parsed(voice::ShowDocument{}, "pasaporte")},
  };
  expect_cases(cases);
}

// Fixes which form wins when several fit. A cloud instruction takes everything after it, so "Kovi,
// cloud: summarize this kovi enter" does not press Enter. A phrase at the end beats one at the
// start: "kovi copy that kovi enter" gives `PressEnter` with "kovi copy that" as argument. Moving
// a step in the parser changes such results even though each form still works by itself.
TEST(ParseVoiceCommand, ParseOrderExamples) {
  // Forms that decline leave the utterance to later ones. In "kovi open history ..." the search
  // text is empty once its dots are trimmed, so the history search declines and the open-app form
  // takes "history ..." as a name, trimmed to "history". For an application name the last "kovi
  // open" counts, with one to four words after it: four give `OpenApp`, five give nothing. Only
  // the end of the name is trimmed, so "-Notepad-" becomes "-Notepad".
  const ParseCase cases[] = {
      {"Meeting notes kovi tag Work!", en, parsed(voice::Tag{"work"}, "Meeting notes")},
      {"kovi new task buy milk kovi tag home", en, parsed(voice::AddTask{}, "buy milk", "home")},
      {"kovi new task buy milk kovi tag !!", en, parsed(voice::AddTask{}, "buy milk kovi tag !!")},
      {"kovi new task kovi tag home", en, parsed(voice::AddTask{}, "", "home")},
      {"Buy milk kovi new task", en, std::nullopt},
      {"kovi cloud", en, parsed(voice::CloudInstruction{""})},
      {"Kovi, cloud: summarize this kovi enter", en,
       parsed(voice::CloudInstruction{"summarize this kovi enter"})},
      {"kovi nube resume esto", es, parsed(voice::CloudInstruction{"resume esto"})},
      {"kovi open Visual Studio Code.", en, parsed(voice::OpenApp{"Visual Studio Code"})},
      {"kovi open tasks", en, parsed(voice::PullUp{pull_up::Tasks{}})},
      {"kovi open one two three four five", en, std::nullopt},
      {"kovi open one two three four", en, parsed(voice::OpenApp{"one two three four"})},
      {"kovi open tag", en, std::nullopt},
      {"kovi open history", en, parsed(voice::PullUp{pull_up::History{}})},
      {"Some text kovi cleanup high", en, parsed(voice::SetCleanup{"high"}, "Some text")},
      {"Some text kovi clean up High.", en, parsed(voice::SetCleanup{"high"}, "Some text")},
      {"kovi transcription Fast", en, parsed(voice::SetTranscription{"fast"})},
      {"texto kovi limpia es la alta", es, parsed(voice::SetCleanup{"alta"}, "texto")},
      {"texto kovi transcripción rápida", es, parsed(voice::SetTranscription{"rápida"}, "texto")},
      {"kovi reply", en, parsed(voice::Transform{TransformKind::Email})},
      {"kovi search drive", en, parsed(voice::SearchDrive{})},
      {"kovi search drive budget", en, parsed(voice::SearchDrive{}, "budget")},
      {"kovi search google", en, std::nullopt},
      {"kovi busca archivo", es, parsed(voice::SearchDrive{})},
      {"kovi bus cartillo", es, parsed(voice::SearchDrive{})},
      {"kovi busca en internet", es, std::nullopt},
      {"ko historial", es, parsed(voice::PullUp{pull_up::History{}})},
      {"ko historial", en, std::nullopt},
      {"ko vigraba", es, parsed(voice::StartRecording{})},
      {"ko limpieza alta", es, parsed(voice::SetCleanup{"alta"})},
      {"covey new task call Ana", en, parsed(voice::AddTask{}, "call Ana")},
      {"covey tasks", en, parsed(voice::PullUp{pull_up::Tasks{}})},
      {"covey tasks", es, std::nullopt},
      {"Cov vee history", en, parsed(voice::PullUp{pull_up::History{}})},
      {"covey a new reminder at five", en, parsed(voice::AddReminder{}, "at five")},
      {"covey new task call Ana kovi tag home", en, parsed(voice::AddTask{}, "call Ana", "home")},
      {"covey whats app", en, parsed(voice::BlankWhatsapp{})},
      {"covey whats up", en, parsed(voice::BlankWhatsapp{})},
      {"covey email", en, parsed(voice::BlankEmail{})},
      {"covey cloud what is the time", en, parsed(voice::CloudInstruction{"what is the time"})},
      {"covey clean up low", en, parsed(voice::SetCleanup{"low"})},
      {"kovi email", en, parsed(voice::BlankEmail{})},
      {"kovi email hello", en, parsed(voice::BlankEmail{}, "hello")},
      {"kovi whatsapp", es, parsed(voice::BlankWhatsapp{})},
      {"kovi correos", es, parsed(voice::BlankEmail{})},
      {"kovi co reo", es, parsed(voice::BlankEmail{})},
      {"kovi co reo", en, std::nullopt},
      {"Kovi, que tal Ana, llego tarde", es, parsed(voice::BlankWhatsapp{}, "Ana, llego tarde")},
      {"kovi copy that kovi enter", en, parsed(voice::PressEnter{}, "kovi copy that")},
      // Where two forms both fit, the earlier step wins: prefix before open-app, open-app before
      // directive, clip before the alias.
      {"kovi new task call Ana kovi open Slack", en, parsed(voice::AddTask{}, "call Ana kovi open Slack")},
      {"kovi open kovi cleanup high", en, parsed(voice::OpenApp{"kovi cleanup high"})},
      {"covey new task buy milk kovi clip", en, parsed(voice::ClipTag{}, "covey new task buy milk")},
      // The tag at the end of a prefix command is spoken with the language's own tag word.
      {"kovi nueva tarea comprar leche kovi etiqueta casa", es,
       parsed(voice::AddTask{}, "comprar leche", "casa")},
      {"kovi nueva tarea comprar leche kovi tag casa", es,
       parsed(voice::AddTask{}, "comprar leche kovi tag casa")},
      {"Quarterly report kovi open tag Finance", en,
       parsed(voice::PullUp{pull_up::History{"finance"}}, "Quarterly report")},
      {"kovi abre etiqueta Trabajo", es, parsed(voice::PullUp{pull_up::History{"trabajo"}})},
      {"kovi open history Invoice?", en, parsed(voice::PullUp{pull_up::HistorySearch{"invoice"}})},
      {"kovi abrir historial factura", es, parsed(voice::PullUp{pull_up::HistorySearch{"factura"}})},
      {"kovi open history ...", en, parsed(voice::OpenApp{"history"})},
      {"Notes kovi open Slack kovi open Google Chrome!", en,
       parsed(voice::OpenApp{"Google Chrome"}, "Notes kovi open Slack")},
      {"kovi open a b c d e kovi open", en, std::nullopt},
      {"kovi abre Word", es, parsed(voice::OpenApp{"Word"})},
      {"kovi open ¡¿...", en, std::nullopt},
      {"kovi open -Notepad-", en, parsed(voice::OpenApp{"-Notepad"})},
      {"Draft kovi clip", en, parsed(voice::ClipTag{}, "Draft")},
      {"Draft kovi clip Ideas", en, parsed(voice::ClipTag{"ideas"}, "Draft")},
      {"kovi clip !!", en, std::nullopt},
      {"Borrador kovi recorte", es, parsed(voice::ClipTag{}, "Borrador")},
      {"Notas del día kovi etiqueta Trabajo", es, parsed(voice::Tag{"trabajo"}, "Notas del día")},
      {"Notas kovi tag Trabajo", es, std::nullopt},
      {"Meeting notes kovi tag ?", en, std::nullopt},
      {"kovi tag Mañana", en, parsed(voice::Tag{"mañana"})},
  };
  expect_cases(cases);
}

// Each form reads words counted from both ends of the utterance; at 0 to 4 words those counts are
// at their edges. Every form is called on its own here, so a form that a later one would mask
// is still seen.
using Form = std::function<std::optional<ParsedVoiceCommand>(const UtteranceWords&, bool)>;

// Here `expected` is what one form returns by itself, which can differ from the parser's answer:
// "kovi copy" is `std::nullopt` for the prefix form, which needs text after the phrase, while the
// whole parser returns `Copy`.
struct FormCase {
  std::string_view text;
  bool spanish;
  std::optional<ParsedVoiceCommand> expected;
};

// One form with its rows. `name` is there for failure messages, since a `std::function` cannot say
// which form it holds, and the vector lets each form have a different number of rows.
struct FormCases {
  std::string_view name;
  Form form;
  std::vector<FormCase> cases;
};

// Forms expect words that are already split and have the wake word repaired, so every direct call
// needs this step first. Repair depends on the language, so the same flag must go to this helper
// and to the form.
UtteranceWords repaired(std::string_view text, bool spanish) {
  UtteranceWords words = utterance_words(text);
  repair_wake_word(words, spanish);
  return words;
}

// For each form the rows grow from the empty text to the shortest match and often one word past
// it, because a form that counts words from either end can go wrong exactly there.
TEST(VoiceCommandForms, ShortInputsAtEveryStep) {
  // The rows just short of a match matter most. "kovi clean up" has the phrase but no level, so it
  // gives nothing, while "kovi clean up high" does. "kovi copy kovi tag" has no tag name after
  // "tag", and "kovi copy tag x" has no wake word before it, so in both the words stay in the
  // argument of `Copy`. Names of punctuation only, as in "kovi tag -", count as missing.
  const FormCases steps[] = {
      {"cloud instruction",
       [](const UtteranceWords& w, bool) { return match_cloud_instruction(w); },
       {{"", en, std::nullopt},
        {"kovi", en, std::nullopt},
        {"cloud", en, std::nullopt},
        {"kovi cloud", en, parsed(voice::CloudInstruction{""})},
        {"kovi crowd why", en, parsed(voice::CloudInstruction{"why"})},
        {"kovi nube por qué no", es, parsed(voice::CloudInstruction{"por qué no"})},
        {"x kovi cloud y", en, std::nullopt}}},
      {"trailing phrase",
       [](const UtteranceWords& w, bool spanish) {
         // This form learns the language only through the phrase table it is given, so the lambda
         // has to turn the flag into a table.
         return match_trailing_phrase(w, spanish ? spanish_trailing_phrases() : english_trailing_phrases());
       },
       {{"", en, std::nullopt},
        {"enter", en, std::nullopt},
        {"kovi", en, std::nullopt},
        {"kovi enter", en, parsed(voice::PressEnter{})},
        {"kovi snip it", en, parsed(voice::AddToSnippets{})},
        {"snip it", en, std::nullopt},
        {"kovi do you note", en, parsed(voice::AddNote{})},
        {"do you note", en, std::nullopt},
        {"a kovi do you note", en, parsed(voice::AddNote{}, "a")},
        {"kovi deten grabaciones", es, parsed(voice::StartRecording{})}}},
      {"prefix phrase",
       [](const UtteranceWords& w, bool spanish) {
         // Takes the flag as well as the table, because a prefix command may end in a tag, and the
         // word for it depends on the language: "kovi etiqueta casa" ends a Spanish task, "kovi
         // tag casa" stays part of its text.
         return match_prefix_phrase(w, spanish ? spanish_prefix_phrases() : english_prefix_phrases(),
                                    spanish);
       },
       {{"", en, std::nullopt},
        {"kovi", en, std::nullopt},
        {"kovi copy", en, std::nullopt},
        {"kovi new task", en, std::nullopt},
        {"kovi new task x", en, parsed(voice::AddTask{}, "x")},
        {"kovi copy kovi tag", en, parsed(voice::Copy{}, "kovi tag")},
        {"kovi copy tag x", en, parsed(voice::Copy{}, "tag x")},
        {"kovi copia kovi etiqueta", es, parsed(voice::Copy{}, "kovi etiqueta")},
        {"kovi no vas a recordar", es, std::nullopt},
        {"kovi correo a", es, parsed(voice::BlankEmail{}, "a")}}},
      {"bare message",
       match_bare_message,
       {{"", en, std::nullopt},
        {"kovi", en, std::nullopt},
        {"email", en, std::nullopt},
        {"kovi ebayle", en, parsed(voice::BlankEmail{})},
        {"kovi whatsapp", en, parsed(voice::BlankWhatsapp{})},
        {"kovi korreo", es, parsed(voice::BlankEmail{})},
        {"kovi correo", en, std::nullopt},
        {"kovi co leo", es, parsed(voice::BlankEmail{})},
        {"kovi co leo", en, std::nullopt},
        {"kovi co leo x", es, std::nullopt},
        {"x kovi email", en, std::nullopt}}},
      {"reply",
       match_reply_phrase,
       {{"", en, std::nullopt},
        {"kovi", en, std::nullopt},
        {"reply", en, std::nullopt},
        {"kovi reply", en, parsed(voice::Transform{TransformKind::Email})},
        {"kovi responde", es, parsed(voice::Transform{TransformKind::Email})},
        {"kovi reply", es, std::nullopt},
        {"kovi reply now", en, std::nullopt}}},
      {"bare drive search",
       match_bare_drive_search,
       {{"", en, std::nullopt},
        {"kovi", en, std::nullopt},
        {"kovi search", en, std::nullopt},
        {"kovi search drive", en, parsed(voice::SearchDrive{})},
        {"kovi buscarcio", es, parsed(voice::SearchDrive{})},
        {"kovi search drive x", en, std::nullopt},
        {"kovi search google", en, std::nullopt}}},
      {"open tag",
       match_open_tag,
       {{"", en, std::nullopt},
        {"tag", en, std::nullopt},
        {"open tag", en, std::nullopt},
        {"kovi open tag", en, std::nullopt},
        {"kovi open tag x", en, parsed(voice::PullUp{pull_up::History{"x"}})},
        {"kovi abrir tiqueta x", es, parsed(voice::PullUp{pull_up::History{"x"}})},
        {"kovi open tag ?", en, std::nullopt},
        {"open tag x y", en, std::nullopt}}},
      {"open history",
       match_open_history_phrase,
       {{"", en, std::nullopt},
        {"history", en, std::nullopt},
        {"open history", en, std::nullopt},
        {"kovi open history", en, std::nullopt},
        {"kovi open history x", en, parsed(voice::PullUp{pull_up::HistorySearch{"x"}})},
        {"kovi abre historial x", es, parsed(voice::PullUp{pull_up::HistorySearch{"x"}})},
        {"kovi open history x", es, std::nullopt}}},
      {"open app",
       match_open_app,
       {{"", en, std::nullopt},
        {"kovi", en, std::nullopt},
        {"open", en, std::nullopt},
        {"kovi open", en, std::nullopt},
        {"open x", en, std::nullopt},
        {"kovi open x", en, parsed(voice::OpenApp{"x"})},
        {"kovi open tag", en, std::nullopt},
        {"kovi open history", en, std::nullopt},
        {"kovi abre historial", es, std::nullopt},
        {"kovi open kovi open", en, parsed(voice::OpenApp{"kovi open"})},
        {"x open kovi", en, std::nullopt},
        {"kovi open !", en, std::nullopt}}},
      {"trailing directive",
       match_trailing_directive,
       {{"", en, std::nullopt},
        {"kovi", en, std::nullopt},
        {"kovi cleanup", en, std::nullopt},
        {"cleanup high", en, std::nullopt},
        {"kovi cleanup high", en, parsed(voice::SetCleanup{"high"})},
        {"kovi clean up", en, std::nullopt},
        {"kovi clean up high", en, parsed(voice::SetCleanup{"high"})},
        {"kovi transcription ?", en, std::nullopt},
        {"kovi limpia es la", es, std::nullopt},
        {"kovi limpia es alta", es, std::nullopt},
        {"kovi mi pieza alta", es, parsed(voice::SetCleanup{"alta"})}}},
      {"clip",
       match_clip_phrase,
       {{"", en, std::nullopt},
        {"clip", en, std::nullopt},
        {"kovi clip", en, parsed(voice::ClipTag{})},
        {"kovi clip x", en, parsed(voice::ClipTag{"x"})},
        {"kovi clip ?", en, std::nullopt},
        {"x kovi clip", en, parsed(voice::ClipTag{}, "x")},
        {"kovi rrecorte", es, parsed(voice::ClipTag{})},
        {"kovi clip", es, std::nullopt}}},
      {"alias",
       [](const UtteranceWords& w, bool) { return match_alias_commands(w); },
       {{"", en, std::nullopt},
        {"covey", en, std::nullopt},
        {"covey x", en, std::nullopt},
        {"covey notes", en, parsed(voice::PullUp{pull_up::Notes{}})},
        {"covey whatsapp", en, parsed(voice::BlankWhatsapp{})},
        {"covey ebayle", en, parsed(voice::BlankEmail{})},
        {"covey email to", en, parsed(voice::BlankEmail{}, "to")},
        {"covey a", en, std::nullopt},
        {"covey a email", en, std::nullopt},
        {"covey a email x", en, parsed(voice::BlankEmail{}, "x")},
        {"covey cloud", en, parsed(voice::CloudInstruction{""})},
        {"covey cleanup x", en, parsed(voice::SetCleanup{"x"})},
        {"x covey notes", en, std::nullopt}}},
      {"truncated wake word",
       [](const UtteranceWords& w, bool) { return match_truncated_wake_word(w); },
       {{"", es, std::nullopt},
        {"ko", es, std::nullopt},
        {"ko x", es, std::nullopt},
        {"ko vigraba", es, parsed(voice::StartRecording{})},
        {"ko historial", es, parsed(voice::PullUp{pull_up::History{}})},
        {"ko historial x", es, std::nullopt},
        {"ko limpieza x", es, parsed(voice::SetCleanup{"x"})},
        {"ko transcripcion ¡!", es, std::nullopt},
        {"ko nuevo recordatorio", es, std::nullopt}}},
      {"tag",
       match_tag,
       {{"", en, std::nullopt},
        {"tag", en, std::nullopt},
        {"kovi tag", en, std::nullopt},
        {"kovi tag x", en, parsed(voice::Tag{"x"})},
        {"kovi tag -", en, std::nullopt},
        {"a kovi tag x", en, parsed(voice::Tag{"x"}, "a")},
        {"kovi etiqueta x", es, parsed(voice::Tag{"x"})},
        {"kovi tag x y", en, std::nullopt}}},
  };
  for (const FormCases& step : steps) {
    for (const FormCase& c : step.cases) {
      // The step name is needed in the message because several forms share the same texts, such as
      // the empty one or "kovi".
      EXPECT_EQ(step.form(repaired(c.text, c.spanish), c.spanish), c.expected)
          << step.name << ": " << c.text << (c.spanish ? " (es)" : " (en)");
    }
  }
}

// Every sequence of up to four words from the grammar's own vocabulary, in both languages: no form
// reads outside the words (the sanitizer build checks every index), and whatever the parser cuts
// out as argument is made of the utterance's own words.
TEST(VoiceCommandForms, EveryShortSequenceOfGrammarWords) {
  // Has the full, cut-off and alias wake words, phrase words of both languages, "x" as a word with
  // no meaning to the grammar, and "!" as a word that is empty once trimmed. Its size drives the
  // run time: 15 words give 1 + 15 + 225 + 3375 + 50625 = 54241 texts, each tried in two
  // languages. A sixteenth word would make that 69905.
  const std::string_view vocabulary[] = {"kovi",  "ko",   "covey",    "a",       "open",
                                         "abre",  "tag",  "etiqueta", "history", "historial",
                                         "cloud", "clip", "cleanup",  "x",       "!"};
  // The same forms as in the table of the test above. A new form has to be added to both lists, as
  // nothing ties them together.
  const Form forms[] = {
      [](const UtteranceWords& w, bool) { return match_cloud_instruction(w); },
      [](const UtteranceWords& w, bool s) {
        return match_trailing_phrase(w, s ? spanish_trailing_phrases() : english_trailing_phrases());
      },
      [](const UtteranceWords& w, bool s) {
        return match_prefix_phrase(w, s ? spanish_prefix_phrases() : english_prefix_phrases(), s);
      },
      match_bare_message,
      match_reply_phrase,
      match_bare_drive_search,
      match_open_tag,
      match_open_history_phrase,
      match_open_app,
      match_trailing_directive,
      match_clip_phrase,
      [](const UtteranceWords& w, bool) { return match_alias_commands(w); },
      [](const UtteranceWords& w, bool) { return match_truncated_wake_word(w); },
      match_tag,
  };
  const std::size_t size = std::size(vocabulary);
  std::size_t commands = 0;
  // Length 0 is included on purpose: `total` stays 1, so the empty text is tried exactly once.
  for (std::size_t length = 0; length <= 4; ++length) {
    std::size_t total = 1;
    for (std::size_t i = 0; i < length; ++i) total *= size;
    for (std::size_t code = 0; code < total; ++code) {
      std::string text;
      // Reads `code` as a number in base 15 whose digits pick the words, lowest digit first. For
      // length 3, code 2985 gives digit 0 and rest 199, then digit 4 and rest 13, then digit 13:
      // "kovi open x". The loop runs for `length` and not until `rest` is 0, because leading zeros
      // are words too: code 0 is "kovi kovi kovi".
      for (std::size_t i = 0, rest = code; i < length; ++i, rest /= size) {
        text += (i ? " " : "") + std::string(vocabulary[rest % size]);
      }
      for (const bool spanish : {false, true}) {
        // Built anew for each language, since repair can change the words differently in English
        // and Spanish.
        const UtteranceWords words = repaired(text, spanish);
        // The results are dropped; the call itself is the test, as a read outside the words is
        // caught by the sanitizer. Every form runs, even where the parser would have stopped at an
        // earlier one.
        for (const Form& form : forms) form(words, spanish);
        // The parser gets the raw text, not `words`, because it does its own splitting and repair.
        if (const auto command = parse_voice_command(text, spanish)) {
          ++commands;
          // The argument must be one unbroken piece of the text as it was spoken, not rebuilt from
          // repaired words. An empty argument is found at position 0 and passes. Tags and payloads
          // are not checked here. `ASSERT` ends the test at the first bad text, which avoids
          // thousands of similar messages.
          ASSERT_NE(text.find(command->argument), std::string::npos) << text;
        }
      }
    }
  }
  // Keeps the test from passing without having checked anything: if the parser returned no command
  // at all, the argument check above would never run.
  EXPECT_GT(commands, 0u);
}

}  // namespace
}  // namespace nuvra
