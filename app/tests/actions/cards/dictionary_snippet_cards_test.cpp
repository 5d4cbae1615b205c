#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/actions/cards/dictionary_card.h"
#include "app/actions/cards/snippet_card.h"
#include "app/records/dictionary_records.h"
#include "app/records/snippet_records.h"
#include "app/tests/actions/cards/card_fixture.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using DictionarySnippetCardTest = test::CardTest;

TEST_F(DictionarySnippetCardTest, TheSelectionFillsBothCardsUntrimmed) {
  execute_add_to_dictionary(services(), " Nuvra ");
  execute_add_to_snippets(services(), " 1 Main St \n");
  EXPECT_THAT(payloads_of("kovi://flowbar/dictionary_confirm"),
              ElementsAre(R"({"mishear":" Nuvra ","correct":" Nuvra "})"));
  EXPECT_THAT(payloads_of("kovi://flowbar/snippet_confirm"),
              ElementsAre(R"({"trigger":"","expansion":" 1 Main St \n"})"));
  EXPECT_THAT(bar.lines(),
              ElementsAre("focusable(true)", "focus", "event kovi://flowbar/dictionary_confirm", "focus",
                          "focusable(true)", "focus", "event kovi://flowbar/snippet_confirm", "focus"));
  EXPECT_FALSE(cards.open.any_open()) << "these cards have no open flag";
}

TEST_F(DictionarySnippetCardTest, ADictionaryEntryKeepsOnlyAMishearingThatDiffersFromTheSpelling) {
  const struct {
    std::string_view mishear;
    std::string_view correct;
    std::vector<std::string> mishears;
  } cases[] = {
      {" new ra ", " Nuvra ", {"new ra"}},
      {"  NUVRA ", "Nuvra", {}},  // the same word in other ASCII letter case
      {" ", "Kovi", {}},
  };
  for (const auto& c : cases) {
    execute_add_to_dictionary(services(), "x");
    EXPECT_TRUE(confirm_pending_dictionary_entry(services(), c.mishear, c.correct)) << c.correct;
  }
  EXPECT_EQ(snapshot_dictionary(records.dictionary),
            (std::vector<DictionaryEntry>{{"Nuvra", {"new ra"}, DictionarySource::Manual},
                                          {"Kovi", {}, DictionarySource::Manual}}));
}

TEST_F(DictionarySnippetCardTest, ASnippetMayHaveAnEmptyExpansionButNeedsATrigger) {
  execute_add_to_snippets(services(), "");
  EXPECT_TRUE(confirm_pending_snippet(services(), "  sig ", "  "));
  EXPECT_EQ(snapshot_snippets(records.snippets), (std::vector<SnippetEntry>{{"sig", ""}}));

  execute_add_to_snippets(services(), "text");
  EXPECT_FALSE(confirm_pending_snippet(services(), "  ", "text"));
  EXPECT_FALSE(confirm_pending_snippet(services(), "home", "text")) << "the refused card is gone";
  EXPECT_EQ(snapshot_snippets(records.snippets).size(), 1u);
}

TEST_F(DictionarySnippetCardTest, NothingSelectedAndUnchangedGivesNoEntry) {
  execute_add_to_dictionary(services(), "");
  EXPECT_FALSE(confirm_pending_dictionary_entry(services(), "", ""));
  EXPECT_FALSE(confirm_pending_dictionary_entry(services(), "a", "b")) << "nothing pending any more";
  EXPECT_THAT(snapshot_dictionary(records.dictionary), IsEmpty());
}

TEST_F(DictionarySnippetCardTest, DiscardsAnswerWhetherACardWasPendingAndAlwaysReleaseTheBar) {
  EXPECT_FALSE(discard_pending_snippet(services()));
  execute_add_to_dictionary(services(), "x");
  bar.clear();
  EXPECT_TRUE(discard_pending_dictionary_entry(services()));
  EXPECT_FALSE(discard_pending_dictionary_entry(services()));
  EXPECT_THAT(bar.lines(), ElementsAre("focusable(false)", "focusable(false)"));
  EXPECT_THAT(statuses(), IsEmpty());
}

}  // namespace
}  // namespace nuvra
