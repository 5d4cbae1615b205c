/*
 * Pins the exact JSON text that each flow bar payload is written as. Every case builds a value,
 * serializes it and compares the whole string, so key order, nulls and escaping are all part of
 * what is checked. A change to a key or its position fails here even where the JSON would still
 * parse to the same object. The cases cover bar states and status lines, list pages, confirmation
 * cards and previews, and share no state.
 */
#include "core/dictation/flowbar_payloads.h"

#include <gtest/gtest.h>

#include <string>

#include "core/documents/document_store.h"

namespace nuvra {
namespace {

using namespace std::string_literals;

TEST(FlowbarPayloads, StateNamesEveryBarState) {
  EXPECT_EQ(flowbar_state_json({BarState::Idle}), R"({"state":"idle"})");
  EXPECT_EQ(flowbar_state_json({BarState::Recording}), R"({"state":"recording"})");
  EXPECT_EQ(flowbar_state_json({BarState::Locked}), R"({"state":"locked"})");
  EXPECT_EQ(flowbar_state_json({BarState::Transcribing}), R"({"state":"transcribing"})");
  EXPECT_EQ(flowbar_state_json({BarState::Done}), R"({"state":"done"})");
}

// The basic form leaves the sticky key out altogether; it does not write it as false.
TEST(FlowbarPayloads, StatusHasStickyOnlyInItsFullForm) {
  EXPECT_EQ(flowbar_status_json({"Tagged", true, false}), R"({"text":"Tagged","ok":true,"sticky":false})");
  EXPECT_EQ(flowbar_status_json({"Error: offline", false, true}),
            R"({"text":"Error: offline","ok":false,"sticky":true})");
  EXPECT_EQ(flowbar_status_basic_json({"Sin modelo de transcripción", false}),
            R"({"text":"Sin modelo de transcripción","ok":false})");
}

TEST(FlowbarPayloads, TextsAreEscapedNeverCut) {
  const std::string text = "He said \"stop\"\nthen \\ left\t\x01 — ñ";
  EXPECT_EQ(flowbar_status_basic_json({text, true}),
            R"({"text":"He said \"stop\"\nthen \\ left\t\u0001 — ñ","ok":true})");
  EXPECT_EQ(flowbar_summary_json({"Resumen \"corto\"", "línea 1\r\nlínea 2"}),
            R"({"heading":"Resumen \"corto\"","text":"línea 1\r\nlínea 2"})");
  // A bad byte from outside (a transcript, the clipboard) becomes U+FFFD; the rest survives.
  EXPECT_EQ(flowbar_summary_json({"a\xff"s + "b", ""}), R"({"heading":"a�b","text":""})");
}

TEST(FlowbarPayloads, ListPagesWriteNullForWhatIsAbsent) {
  // Absent values keep their key and are written as null, so every item has the same four keys on
  // every kind of page. In the reminders below, id 0 is an ordinary identifier and must come out
  // as 0, not as null.
  ListPage tasks{
      ListKind::Tasks, std::nullopt, std::nullopt, {{3, "Call Ana", std::nullopt, 1'700'000'000}}, 0};
  EXPECT_EQ(serialize_list_page(tasks),
            R"({"kind":"tasks","tag":null,"query":null,)"
            R"("items":[{"id":3,"text":"Call Ana","due_ts":null,"ts_unix":1700000000}],"more":0})");

  ListPage reminders{
      ListKind::Reminders,
      std::nullopt,
      std::nullopt,
      {{0, "Dentist", 1'700'003'600, 1'699'990'000}, {12, "Pay rent", 1'700'086'400, std::nullopt}},
      0};
  EXPECT_EQ(serialize_list_page(reminders),
            R"({"kind":"reminders","tag":null,"query":null,"items":[)"
            R"({"id":0,"text":"Dentist","due_ts":1700003600,"ts_unix":1699990000},)"
            R"({"id":12,"text":"Pay rent","due_ts":1700086400,"ts_unix":null}],"more":0})");

  ListPage notes{ListKind::Notes, std::nullopt, std::nullopt, {}, 0};
  EXPECT_EQ(serialize_list_page(notes), R"({"kind":"notes","tag":null,"query":null,"items":[],"more":0})");
}

TEST(FlowbarPayloads, HistoryPageCarriesItsFilterAndHowManyMoreFollow) {
  // History rows carry no identifier, so their id is null. The 2 at the end is written as given
  // and is independent of the two rows on the page.
  ListPage history{ListKind::History,
                   "work",
                   "re\"port",
                   {{std::nullopt, "Send the report", std::nullopt, 1'700'000'100},
                    {std::nullopt, "Report \"draft\"\nready", std::nullopt, 1'700'000'000}},
                   2};
  EXPECT_EQ(serialize_list_page(history),
            R"({"kind":"history","tag":"work","query":"re\"port","items":[)"
            R"({"id":null,"text":"Send the report","due_ts":null,"ts_unix":1700000100},)"
            R"({"id":null,"text":"Report \"draft\"\nready","due_ts":null,"ts_unix":1700000000}],"more":2})");
  // An empty tag or query is a value of its own and is written as "", unlike the null of an absent
  // one.
  ListPage empty_filter{ListKind::History, "", "", {}, 0};
  EXPECT_EQ(serialize_list_page(empty_filter),
            R"({"kind":"history","tag":"","query":"","items":[],"more":0})");
}

// The bar page reads each card's fields by key; the keys' order is the one the page was written
// against.
TEST(FlowbarPayloads, EachCardIsOneObjectWithItsKeysInOrder) {
  // The cursor of 9 is the end of the body: seven characters and two line breaks.
  EXPECT_EQ(flowbar_email_confirm_json({"Ana", "ana@example.com, b@x.y", "Re: \"plan\"", "Hi Ana,\n\n", 9}),
            R"({"to_name":"Ana","to_email":"ana@example.com, b@x.y","subject":"Re: \"plan\"",)"
            R"("body":"Hi Ana,\n\n","body_cursor":9})");
  // Here 9 is the body's length in UTF-16 units, 7 plus 2 for the emoji; UTF-8 bytes would give 11
  // and code points 8.
  EXPECT_EQ(flowbar_whatsapp_confirm_json({"", "+34 600", "ya voy 🚗", 9}),
            R"({"to_name":"","to_phone":"+34 600","body":"ya voy 🚗","body_cursor":9})");
  EXPECT_EQ(flowbar_reminder_confirm_json({"call mom", 1'700'003'600}),
            R"({"text":"call mom","due_ts":1700003600})");
  // Spaces at either end of both words are kept, not trimmed.
  EXPECT_EQ(flowbar_dictionary_confirm_json({" new ra", "Nuvra "}),
            R"({"mishear":" new ra","correct":"Nuvra "})");
  EXPECT_EQ(flowbar_snippet_confirm_json({"", "1 Main St\n"}), R"({"trigger":"","expansion":"1 Main St\n"})");
}

TEST(FlowbarPayloads, PreviewsNameTheDocumentKindAndARecordingsStartOrNull) {
  EXPECT_EQ(flowbar_document_preview_json({7, "Lease", DocumentKind::Pdf}),
            R"({"id":7,"name":"Lease","kind":"pdf"})");
  EXPECT_EQ(flowbar_document_preview_json({0, "ID", DocumentKind::Image}),
            R"({"id":0,"name":"ID","kind":"image"})");
  // A preview without a start time still writes the key, with null.
  EXPECT_EQ(serialize_recording_preview({}), R"({"active":false,"started_ts":null})");
  EXPECT_EQ(serialize_recording_preview({true, 1'700'000'000}), R"({"active":true,"started_ts":1700000000})");
}

}  // namespace
}  // namespace nuvra
