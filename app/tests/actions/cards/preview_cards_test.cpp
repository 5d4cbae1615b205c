#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/actions/cards/document_preview.h"
#include "app/actions/cards/note_card.h"
#include "app/actions/cards/recording_preview.h"
#include "app/records/note_records.h"
#include "app/tests/actions/cards/card_fixture.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using PreviewCardTest = test::CardTest;

TEST_F(PreviewCardTest, EachNoteCommandCreatesAnEmptyNoteAndShowsItWithTheBarKeptFocusable) {
  execute_add_note(services());
  clock.advance_ms(5'000);
  execute_add_note(services());

  const std::vector<Note> notes = snapshot_notes(records.notes);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[1].text, "");
  EXPECT_THAT(
      payloads_of("kovi://flowbar/note_confirm"),
      ElementsAre(
          R"({"id":0,"title":"","text":"","tag":null,"created_ts":1700000000,"updated_ts":1700000000})",
          R"({"id":1,"title":"","text":"","tag":null,"created_ts":1700000005,"updated_ts":1700000005})"));
  EXPECT_TRUE(cards.open.note);
  EXPECT_TRUE(cards.open.any_open());
  EXPECT_THAT(bar.lines(),
              ElementsAre("focusable(true)", "focus", "event kovi://flowbar/note_confirm", "focus",
                          "focusable(true)", "focus", "event kovi://flowbar/note_confirm", "focus"));
}

TEST_F(PreviewCardTest, WithoutTheNotesStoreTheNoteCommandOnlySaysSo) {
  PersonalRecords closed(test::current_card_data_folder);
  execute_add_note(services(&closed));
  EXPECT_THAT(statuses(), ElementsAre("Error: couldn't create note failed"));
  EXPECT_EQ(log.text(), "[kovi] add note: store not initialized\n");
  EXPECT_FALSE(cards.open.note);
  EXPECT_THAT(bar.lines(), ElementsAre("event kovi://flowbar/status"));
}

TEST_F(PreviewCardTest, APreviewShowsTheDocumentAndCountsEachOpening) {
  documents.fill(DocumentStore{
      {DocumentEntry{4, "Lease \"2024\"", "4.pdf", DocumentKind::Pdf, 1, StorageFormat::EncryptedV1},
       DocumentEntry{7, "Passport", "7.png", DocumentKind::Image, 2, StorageFormat::EncryptedV1}},
      0,
      {}});
  for (int i = 0; i < 3; ++i) {
    show_document_preview(services(), 7);
    clock.advance_ms(1'000);
  }
  show_document_preview(services(), 4);
  EXPECT_THAT(payloads_of("kovi://flowbar/document_preview"),
              ElementsAre(R"({"id":7,"name":"Passport","kind":"image"})",
                          R"({"id":7,"name":"Passport","kind":"image"})",
                          R"({"id":7,"name":"Passport","kind":"image"})",
                          R"({"id":4,"name":"Lease \"2024\"","kind":"pdf"})"));
  const DocumentStore saved = open_documents_store(data / "documents.json");
  EXPECT_EQ(saved.lifetime_opened, 4u);
  EXPECT_EQ(saved.open_log,
            (std::vector<std::uint64_t>{1'700'000'000, 1'700'000'001, 1'700'000'002, 1'700'000'003}));
  EXPECT_THAT(statuses(), IsEmpty());
  for (const std::string& line : bar.lines()) EXPECT_EQ(line, "event kovi://flowbar/document_preview");
}

TEST_F(PreviewCardTest, ARemovedDocumentOrAClosedStoreShowsNothing) {
  show_document_preview(services(), 4);  // the store not open yet
  documents.fill(DocumentStore{
      {DocumentEntry{4, "Lease", "4.pdf", DocumentKind::Pdf, 1, StorageFormat::EncryptedV1}}, 0, {}});
  ASSERT_TRUE(documents.update([](DocumentStore& store) { store.items.clear(); }));
  show_document_preview(services(), 4);
  EXPECT_THAT(bar.lines(), IsEmpty());
  EXPECT_EQ(documents.read([](const DocumentStore& store) { return store.lifetime_opened; }), 0u);
}

TEST_F(PreviewCardTest, TheRecordingPreviewTellsWhetherARecordingRuns) {
  show_recording_preview(services());
  CardServices recording = services();
  recording.recording_state = [] { return RecordingPreview{true, 1'700'000'123}; };
  show_recording_preview(recording);
  EXPECT_THAT(
      payloads_of("kovi://flowbar/recording_preview"),
      ElementsAre(R"({"active":false,"started_ts":null})", R"({"active":true,"started_ts":1700000123})"));
  EXPECT_THAT(bar.lines(), ElementsAre("event kovi://flowbar/recording_preview",
                                       "event kovi://flowbar/recording_preview"));
}

}  // namespace
}  // namespace nuvra
