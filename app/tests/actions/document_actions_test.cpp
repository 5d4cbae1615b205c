/*
 * Looks up stored documents and templates by a spoken name and checks what the bar and the hub are
 * told. The fixture puts two entries into each store. A test hands the services bundle to one of
 * the two actions, then reads the recording bar: a document found becomes a preview event, a
 * template found an event to the hub, and a failed lookup a status.
 */
#include "app/actions/document_actions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tests/actions/cards/card_fixture.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The file name is derived from the id, so id 3 gives "3.txt".
TemplateEntry stored_template(std::uint64_t id, std::string name) {
  TemplateEntry entry;
  entry.id = id;
  entry.name = std::move(name);
  entry.file_name = std::to_string(id) + ".txt";
  entry.kind = TemplateKind::Text;
  return entry;
}

class DocumentActionsTest : public test::CardTest {
 protected:
  DocumentActionsTest() {
    documents.fill(DocumentStore{
        {DocumentEntry{4, "Lease 2024", "4.pdf", DocumentKind::Pdf, 1, StorageFormat::EncryptedV1},
         DocumentEntry{7, "Tax-Form", "7.png", DocumentKind::Image, 2, StorageFormat::EncryptedV1}},
        0,
        {}});
    templates.fill(TemplateStore{{stored_template(3, "Offer letter"), stored_template(9, "Invoice")}, 0, {}});
  }

  // The window callback writes into the same record as the bar's events, so a test can check the
  // order of the two.
  DocumentActionServices actions() {
    return {
        .cards = card_services, .templates = templates, .show_main_window = [this] { bar.add("show hub"); }};
  }

  // Every event to the hub, as "name payload".
  std::vector<std::string> hub_events() const {
    std::vector<std::string> lines;
    for (const test::RecordedEvent& event : bar.events()) {
      if (event.window_label == "main") lines.push_back(event.event_name + " " + event.payload_json);
    }
    return lines;
  }

  StoreHandle<TemplateStore> templates{templates_store, test::current_card_data_folder};
  const CardServices card_services = services();
};

TEST_F(DocumentActionsTest, ASpokenNameShowsTheDocumentItFinds) {
  const struct {
    const char* spoken;
    const char* shown;
  } cases[] = {
      {"  lease 2024 ", R"({"id":4,"name":"Lease 2024","kind":"pdf"})"},
      {"tax form", R"({"id":7,"name":"Tax-Form","kind":"image"})"},  // found without its white space
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spoken);
    // Without this the second case would also see the first case's preview.
    bar.clear();
    execute_show_document(actions(), c.spoken);
    EXPECT_THAT(payloads_of("kovi://flowbar/document_preview"), ElementsAre(c.shown));
    EXPECT_THAT(statuses(), IsEmpty());
  }
}

TEST_F(DocumentActionsTest, ANameThatFindsNoDocumentSaysSoInTheLanguage) {
  execute_show_document(actions(), "passport");
  spanish = true;
  // Built again after the flag is set, because card_services was made together with the fixture.
  const CardServices in_spanish = services();
  execute_show_document({.cards = in_spanish, .templates = templates, .show_main_window = {}}, "passport");
  EXPECT_THAT(statuses(), ElementsAre("Error: Couldn't find that document failed",
                                      "Error: no se encontró ese documento failed"));
  EXPECT_THAT(payloads_of("kovi://flowbar/document_preview"), IsEmpty());
}

TEST_F(DocumentActionsTest, AFoundTemplateOpensInTheHubAfterTheHubIsShown) {
  execute_fill_out_template(actions(), "invoice");
  // The window comes first, then the event that names the template by its id, 9 for "Invoice".
  EXPECT_THAT(bar.lines(), ElementsAre("show hub", "event kovi://hub/open-template"));
  EXPECT_THAT(hub_events(), ElementsAre(R"(kovi://hub/open-template {"template_id":9})"));
}

TEST_F(DocumentActionsTest, ATemplateStoreThatIsNotOpenFindsNothing) {
  // Never filled, unlike the fixture's handle, so even the stored name "Invoice" is reported like
  // an unknown one.
  StoreHandle<TemplateStore> closed{templates_store, test::current_card_data_folder};
  execute_fill_out_template({.cards = card_services, .templates = closed, .show_main_window = {}}, "Invoice");
  EXPECT_THAT(statuses(), ElementsAre("Error: Couldn't find that template failed"));
  EXPECT_THAT(hub_events(), IsEmpty());
}

}  // namespace
}  // namespace nuvra
