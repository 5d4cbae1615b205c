/*
 * Covers snippets, pairs of a trigger and the text that replaces it, from expansion in a text
 * through editing the list to the JSON form and the file. Expansion works on words: it ignores
 * case, accepts any white space between them and equates digits with spoken numbers. Editing
 * compares triggers more narrowly, ignoring case for ASCII letters only and trimming nothing.
 * Since a store may hold several snippets with one trigger, the order of the entries decides which
 * one is used or changed.
 */
#include "core/records/snippet_store.h"

#include <gtest/gtest.h>

#include <string>

#include "core/stores/store_status.h"
#include "core/tests/crypto/test_data_key.h"
#include "core/tests/stores/store_file_test.h"
#include "core/tests/stores/store_round_trip.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::TemporaryFolder;
using test::write_bytes;

TEST(ExpandSnippets, PutsTheExpansionInPlaceOfTheTrigger) {
  // The trigger is lower case while the texts also write "My signature", and the expansion holds a
  // line break and an accented letter that must come through unchanged.
  const SnippetEntry signature{"my signature", "Best regards,\nAna López"};
  struct Case {
    const char* name;
    std::vector<SnippetEntry> entries;
    std::string text;
    std::string expected;
  };
  // Punctuation after the trigger is dropped only when the trigger makes up the whole text: "My
  // signature." loses its full stop and "Option two?" its question mark, but "Then my signature."
  // keeps it. Where two triggers start at the same word the longer one wins, even if it is stored
  // later, as "thanks again" is; order decides only between equal triggers.
  const Case cases[] = {
      {"a trigger that is the whole text drops the full stop after it",
       {signature},
       "My signature.",
       "Best regards,\nAna López"},
      {"inside a sentence it keeps the punctuation after it",
       {signature},
       "Add my signature, please",
       "Add Best regards,\nAna López, please"},
      {"at the end of a longer text it keeps it too",
       {signature},
       "Then my signature.",
       "Then Best regards,\nAna López."},
      {"two snippets with one trigger: the earlier wins",
       {{"addr", "Calle 1"}, {"addr", "Street 2"}},
       "addr",
       "Calle 1"},
      {"a two-word trigger beats a one-word trigger that is its first word",
       {{"thanks", "Thank you"}, {"thanks again", "Thanks once more!"}},
       "thanks again",
       "Thanks once more!"},
      {"a number trigger matches the spoken words", {{"option 2", "Option B"}}, "Option two?", "Option B"},
      {"a trigger is replaced wherever it occurs",
       {{"brb", "be right back"}},
       "brb, ok, brb",
       "be right back, ok, be right back"},
      {"empty and blank triggers never fire", {{"", "x"}, {"  ", "y"}}, "a  b", "a  b"},
      {"a line break between the trigger's words still matches",
       {signature},
       "my\nsignature is here",
       "Best regards,\nAna López is here"},
      {"no trigger occurs: untouched", {signature}, "  my\n\nsign is here ", "  my\n\nsign is here "},
  };
  for (const Case& c : cases) {
    // Each case gets a store of its own and a failure does not stop the loop, so one run reports
    // every case that breaks.
    EXPECT_EQ(expand_snippets(SnippetStore{c.entries}, c.text), c.expected) << c.name;
  }
}

TEST(ExpandSnippets, AnEmptyStoreLeavesTheTextUntouched) {
  // With nothing to expand the text comes back byte for byte. Taking it apart into words and
  // joining them again would lose the tab and the outer spaces.
  EXPECT_EQ(expand_snippets(SnippetStore{}, " a\t b \n"), " a\t b \n");
}

TEST(EraseSnippetEntry, RemovesEverySnippetWithTheTriggerInAsciiCase) {
  // Both spellings match "MY SIG" and are removed in one call, even though another snippet stands
  // between them.
  SnippetStore store{{{"My Sig", "a"}, {"other", "b"}, {"my sig", "c"}}};
  EXPECT_TRUE(erase_snippet_entry(store, "MY SIG"));
  EXPECT_EQ(store, (SnippetStore{{{"other", "b"}}}));
  EXPECT_FALSE(erase_snippet_entry(store, "my sig"));
  // "other" is still stored, but the leading space makes this a different trigger, so nothing is
  // removed.
  EXPECT_FALSE(erase_snippet_entry(store, " other"));
}

TEST(UpsertSnippetRecord, ReplacesTheExpansionOfTheSameTriggerInAsciiCase) {
  // Only the first match is updated. The second remains, unlike in an erase, which would remove
  // both.
  SnippetStore store{{{"My Sig", "old"}, {"my sig", "second"}}};
  upsert_snippet_record(store, "MY SIG", "new");
  EXPECT_EQ(store, (SnippetStore{{{"My Sig", "new"}, {"my sig", "second"}}})) << "the stored trigger stays";

  // Ñ and ñ are different bytes outside ASCII, so none of the three matches another. Each is
  // appended at the end with its spelling as given.
  upsert_snippet_record(store, "Ñandú", "bird");
  upsert_snippet_record(store, "ñandú", "other bird");
  upsert_snippet_record(store, "ÑANDÚ", "third");
  EXPECT_EQ(store, (SnippetStore{{{"My Sig", "new"},
                                  {"my sig", "second"},
                                  {"Ñandú", "bird"},
                                  {"ñandú", "other bird"},
                                  {"ÑANDÚ", "third"}}}))
      << "accented letters differ in case outside ASCII";
}

TEST(UpdateSnippetRecord, ChangesInPlaceOrMergesIntoTheSnippetWithTheNewTrigger) {
  struct Case {
    const char* name;
    std::string old_trigger;
    std::string new_trigger;
    bool found;
    SnippetStore after;
  };
  // Two of the snippets differ only in case, so each update has to settle which of them it means.
  const SnippetStore before{{{"addr", "street 1"}, {"sig", "Ana"}, {"Sig", "Bo"}}};
  // Renaming "addr" to "SIG" finds "sig" first: that snippet keeps its spelling and takes the
  // expansion "X", "addr" is removed, and the later "Sig" is left alone. Renaming "sig" to "SIG"
  // finds the very snippet being changed, so it is edited in place and not merged away.
  const Case cases[] = {
      {"a new trigger changes the snippet in place", "ADDR", "home address", true,
       SnippetStore{{{"home address", "X"}, {"sig", "Ana"}, {"Sig", "Bo"}}}},
      {"a change of letter case only is in place", "sig", "SIG", true,
       SnippetStore{{{"addr", "street 1"}, {"SIG", "X"}, {"Sig", "Bo"}}}},
      {"another snippet's trigger gets the expansion, the old one goes", "addr", "SIG", true,
       SnippetStore{{{"sig", "X"}, {"Sig", "Bo"}}}},
      {"an unknown trigger changes nothing", "phone", "addr", false, before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SnippetStore store = before;
    EXPECT_EQ(update_snippet_record(store, c.old_trigger, c.new_trigger, "X"), c.found);
    EXPECT_EQ(store, c.after);
  }
}

TEST(SnippetStoreJson, WritesBothKeysAndRequiresThem) {
  // The line break and the quotes in the expansion force escaping in the written text.
  const SnippetStore store{{{"sig", "Ana\n\"A\""}}};
  const std::string text = serialize_snippet_store(store).value();
  EXPECT_EQ(text,
            "{\n  \"entries\": [\n    {\n      \"trigger\": \"sig\",\n      \"expansion\": "
            "\"Ana\\n\\\"A\\\"\"\n    }\n  ]\n}");
  EXPECT_EQ(deserialize_snippet_store(text).value(), store);

  // An entry needs both keys with string values, and the list itself is required: "{}" is refused
  // here, though a note store reads it as empty.
  EXPECT_FALSE(deserialize_snippet_store(R"({"entries": [{"trigger": "a"}]})"));
  EXPECT_FALSE(deserialize_snippet_store(R"({"entries": [{"trigger": "a", "expansion": null}]})"));
  EXPECT_FALSE(deserialize_snippet_store("{}"));
}

// Binds the shared file fixture to the store name "snippets" and its file name.
class SnippetStoreFile : public test::StoreFileTest {
 protected:
  SnippetStoreFile() : StoreFileTest("snippets", "snippets.json") {}
};

TEST_F(SnippetStoreFile, SavedStoreOpensBackAndAnUnparsableOneOpensEmpty) {
  const SnippetStore store{{{"sig", "Ana"}}};
  ASSERT_TRUE(save_snippets_store(store, path));
  EXPECT_EQ(open_snippets_store(path), store);

  // The entry has no expansion, so parsing fails and the open falls back to an empty store without
  // handing the error to the caller.
  write_bytes(path, R"({"entries": [{"trigger": "sig"}]})");
  EXPECT_EQ(open_snippets_store(path), SnippetStore{});
}

TEST(SnippetsStoreRoundTrip, KeepsEveryField) {
  // The line break inside the expansion has to survive along with both fields.
  test::expect_store_round_trip(
      snippets_store, SnippetStore{.entries = {SnippetEntry{.trigger = "my address",
                                                            .expansion = "1 Main St.\nSpringfield"}}});
}

}  // namespace
}  // namespace nuvra
