/*
 * Checks that dictionary entries replace misheard phrases in a text, and that the entry list is
 * edited, written and read as expected. A correction looks for the mishears of an entry and writes
 * its correct form. Most tests are tables of cases run on a fresh store, and one compares the
 * corrections with plain pattern matching over generated texts. The file tests add what happens on
 * disk: sealing, reopening, and keeping a file that cannot be read.
 */
#include "core/records/dictionary_store.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/records/snippet_store.h"
#include "core/stores/store_status.h"
#include "core/tests/crypto/test_data_key.h"
#include "core/tests/stores/store_file_test.h"
#include "core/tests/stores/store_round_trip.h"
#include "core/tests/support/temporary_folder.h"
#include "core/text_rules/phrase_match.h"

namespace nuvra {
namespace {

using test::read_bytes;
using test::TemporaryFolder;
using test::write_bytes;

// Builds a manual entry; tests that depend on an automatic source spell out the DictionaryEntry
// instead.
DictionaryEntry entry(std::string correct, std::vector<std::string> mishears) {
  return {std::move(correct), std::move(mishears), DictionarySource::Manual};
}

TEST(ApplyDictionaryCorrections, WritesTheCorrectFormInPlaceOfAMishear) {
  struct Case {
    const char* name;
    std::vector<DictionaryEntry> entries;
    std::string text;
    std::string expected;
  };
  // Phrases match word by word after folding, so letter case and spelled-out numbers do not
  // matter: "route sixty six" matches "route 60 6". Length decides before position in the store:
  // "new york" beats "new" although its entry comes second, and only between equal mishears does
  // the earlier entry win. A text without a match has to come back unchanged, blanks and line
  // breaks included.
  const Case cases[] = {
      {"a mishear keeps the punctuation after it",
       {entry("Kubernetes", {"cube earnest"})},
       "I deploy to cube earnest.",
       "I deploy to Kubernetes."},
      {"at the end of the text too, unlike a snippet",
       {entry("Kubernetes", {"cube earnest"})},
       "Cube earnest!",
       "Kubernetes!"},
      {"every mishear of an entry",
       {entry("Nuvra", {"new vra", "nueva"})},
       "new vra or Nueva",
       "Nuvra or Nuvra"},
      {"the longer mishear wins whichever entry comes first",
       {entry("New", {"new"}), entry("NYC", {"new york"})},
       "new york city",
       "NYC city"},
      {"two entries with one mishear: the earlier wins",
       {entry("Ana", {"anna"}), entry("Anna", {"anna"})},
       "anna",
       "Ana"},
      {"the correct form itself is no pattern", {entry("Nuvra", {"nueva"})}, "nuvra", "nuvra"},
      {"an auto entry corrects like a manual one",
       {DictionaryEntry{"Kovi", {"covey"}, DictionarySource::Auto}},
       "hey covey",
       "hey Kovi"},
      {"a number mishear matches digits",
       {entry("Route 66", {"route sixty six"})},
       "take route 60 6",
       "take Route 66"},
      {"a mishear that begins with a number word matches digits",
       {entry("Three Little Pigs", {"three little pigs"})},
       "the 3 little pigs.",
       "the Three Little Pigs."},
      {"a mishear that begins beyond ASCII",
       {entry("Sr. X", {"señor equis"})},
       "hola SEÑOR Equis",
       "hola Sr. X"},
      {"an empty or blank mishear never matches", {entry("X", {"", " \t"})}, "a  b", "a  b"},
      {"no mishears at all: untouched", {entry("X", {})}, " a\n b ", " a\n b "},
      {"no mishear occurs: untouched, double blanks included",
       {entry("Kubernetes", {"cube earnest"})},
       "cube  and earnest\n",
       "cube  and earnest\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(apply_dictionary_corrections(DictionaryStore{c.entries}, c.text), c.expected) << c.name;
  }
}

// Corrections and snippets build patterns only for phrases whose first words occur in the text;
// that must give what matching with every pattern gives, over words that fold alike in many ways.
TEST(ApplyDictionaryCorrections, GivesWhatMatchingWithEveryPatternGives) {
  // The words are chosen to collide: digits beside number words in two languages, ñ beside N, the
  // same letter with and without a full stop, and words of punctuation alone. A shortcut that
  // looks up first words goes wrong most easily on such pairs.
  const std::vector<std::string> vocabulary = {"three", "3", "Tres", "¡tres!",    "new", "York,", "Señor",
                                               "SENOR", "-", "...",  "dieciséis", "16",  "a",     "A."};
  // The fixed seed gives the same phrases on every run, so a failing round can be repeated.
  std::mt19937 random(7);
  const auto pick = [&] { return vocabulary[random() % vocabulary.size()]; };
  // Joins the given number of random words with single blanks; zero words give an empty text.
  const auto phrase = [&](std::size_t words) {
    std::string text;
    for (std::size_t i = 0; i < words; ++i) text += (i ? " " : "") + pick();
    return text;
  };
  for (int round = 0; round < 200; ++round) {
    DictionaryStore store;
    SnippetStore snippets;
    std::vector<PhrasePattern> patterns;
    // Each phrase goes into three places: the dictionary, the snippets and the plain pattern list.
    // The replacements "<0>" to "<5>" differ, so the output shows which entry matched, even when
    // two entries drew the same phrase.
    for (int i = 0; i < 6; ++i) {
      DictionaryEntry entry = DictionaryEntry{"<" + std::to_string(i) + ">", {phrase(1 + random() % 3)}, {}};
      patterns.push_back({phrase_words(entry.mishears[0]), entry.correct});
      snippets.entries.push_back({entry.mishears[0], entry.correct});
      // The move comes last because the pattern and the snippet above still read the entry.
      store.entries.push_back(std::move(entry));
    }
    // match_phrases gets its patterns as they are, so they must first be put in the order that
    // lets the longer phrase win.
    order_longest_first(patterns);
    // Zero to eleven words, so an empty text can come up too.
    const std::string text = phrase(random() % 12);
    EXPECT_EQ(apply_dictionary_corrections(store, text), match_phrases(text, patterns, false)) << text;
    // The same patterns serve both comparisons; only the last argument differs, false for
    // corrections and true for snippets.
    EXPECT_EQ(expand_snippets(snippets, text), match_phrases(text, patterns, true)) << text;
  }
}

TEST(EraseDictionaryEntry, RemovesEveryEntryWithTheCorrectFormInAsciiCase) {
  DictionaryStore store{
      {entry("kubernetes", {"a"}), entry("école", {"b"}), entry("Kubernetes", {"c"}), entry("other", {"d"})}};

  // Both spellings of the word go in one call, although they are not neighbours, and the entries
  // left keep their order.
  EXPECT_TRUE(erase_dictionary_entry(store, "KUBERNETES"));
  EXPECT_EQ(store, (DictionaryStore{{entry("école", {"b"}), entry("other", {"d"})}}));

  EXPECT_FALSE(erase_dictionary_entry(store, "ÉCOLE")) << "É and é differ outside ASCII";
  // A trailing blank is enough to miss, as the correct form is not trimmed.
  EXPECT_FALSE(erase_dictionary_entry(store, "other "));
  EXPECT_FALSE(erase_dictionary_entry(store, "unknown"));
  EXPECT_EQ(store.entries.size(), 2u);
}

TEST(UpsertDictionaryRecord, AddsTheMishearsAnEntryLacksOrAppendsANewEntry) {
  struct Case {
    const char* name;
    DictionaryStore before;
    std::string correct;
    std::vector<std::string> mishears;
    DictionaryStore after;
  };
  const DictionaryEntry auto_entry{"Kovi", {"covey"}, DictionarySource::Auto};
  // Only the first matching entry grows: "z" is added to it even though the second "nuvra" already
  // has it. Of "new vra" and "New Vra" just the first goes in, because each mishear is also
  // compared with those added a moment before. A new entry skips that comparison, so {"x", "x",
  // "X"} stays as sent.
  const Case cases[] = {
      {"a correct form in other letter case keeps its spelling and gains what it lacks",
       {{entry("Nuvra", {"nueva"}), entry("nuvra", {"z"})}},
       "NUVRA",
       {"NUEVA", "new vra", "New Vra", "z"},
       {{entry("Nuvra", {"nueva", "new vra", "z"}), entry("nuvra", {"z"})}}},
      {"the source stays, even with nothing to add", {{auto_entry}}, "kovi", {"Covey"}, {{auto_entry}}},
      {"a new entry keeps the mishears as sent, repeats included",
       {{entry("Nuvra", {"nueva"})}},
       "Nuvrá",
       {"x", "x", "X"},
       {{entry("Nuvra", {"nueva"}), entry("Nuvrá", {"x", "x", "X"})}}},
      {"non-ASCII letters are compared exactly",
       {{entry("École", {"a"})}},
       "école",
       {"a"},
       {{entry("École", {"a"}), entry("école", {"a"})}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DictionaryStore store = c.before;
    upsert_dictionary_record(store, c.correct, c.mishears);
    EXPECT_EQ(store, c.after);
  }
}

TEST(UpdateDictionaryRecord, RenamesInPlaceOrMergesIntoTheEntryWithTheNewSpelling) {
  struct Case {
    const char* name;
    DictionaryStore before;
    std::string old_correct;
    std::string new_correct;
    std::vector<std::string> mishears;
    bool found;
    DictionaryStore after;
  };
  const DictionaryEntry auto_j{"Jira", {"gira", "cheera"}, DictionarySource::Auto};
  // A rename replaces the mishears, but a merge adds to those of the entry that stays. When Kira
  // becomes JIRA, "Gira" is already there, "keira" goes in once, and "kiera" is lost because it
  // was not sent. The surviving entry keeps its spelling "Jira" but turns from Auto to Manual,
  // whereas upsert_dictionary_record leaves the source alone.
  const Case cases[] = {
      {"a new spelling renames in place with exactly the sent mishears",
       {{entry("a", {}), DictionaryEntry{"Kube", {"cube", "coob"}, DictionarySource::Auto}, entry("z", {})}},
       "kube",
       "Kubernetes",
       {"cube nets", "cube nets"},
       true,
       {{entry("a", {}), entry("Kubernetes", {"cube nets", "cube nets"}), entry("z", {})}}},
      {"a change of letter case only renames in place",
       {{entry("nuvra", {"nueva"})}},
       "nuvra",
       "Nuvra",
       {"new vra"},
       true,
       {{entry("Nuvra", {"new vra"})}}},
      {"the spelling of another entry merges into it and removes the renamed one",
       {{auto_j, entry("Kira", {"keira", "kiera"})}},
       "Kira",
       "JIRA",
       {"Gira", "keira", "keira"},
       true,
       {{DictionaryEntry{"Jira", {"gira", "cheera", "keira"}, DictionarySource::Manual}}}},
      {"the merge also works when the other entry comes later",
       {{entry("Kira", {"keira"}), entry("Jira", {"gira"})}},
       "kira",
       "jira",
       {},
       true,
       {{entry("Jira", {"gira"})}}},
      {"an unknown old spelling changes nothing",
       {{entry("Jira", {"gira"})}},
       "Kira",
       "Jira",
       {"keira"},
       false,
       {{entry("Jira", {"gira"})}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case works on its own copy, so the expected store can be the unchanged one when
    // nothing is found.
    DictionaryStore store = c.before;
    EXPECT_EQ(update_dictionary_record(store, c.old_correct, c.new_correct, c.mishears), c.found);
    EXPECT_EQ(store, c.after);
  }
}

TEST(DictionaryStoreJson, WritesEveryKeyInOrder) {
  const DictionaryStore store{
      {entry("Nuvra", {"nueva", "new vra"}), DictionaryEntry{"Kovi", {}, DictionarySource::Auto}}};
  EXPECT_EQ(serialize_dictionary_store(store).value(),
            R"({
  "entries": [
    {
      "correct": "Nuvra",
      "mishears": [
        "nueva",
        "new vra"
      ],
      "source": "manual"
    },
    {
      "correct": "Kovi",
      "mishears": [],
      "source": "auto"
    }
  ]
})");
  // An empty list is written as [] on one line, and the entries key stays, since the reader
  // refuses a document without it.
  EXPECT_EQ(serialize_dictionary_store(DictionaryStore{}).value(), "{\n  \"entries\": []\n}");
  EXPECT_EQ(deserialize_dictionary_store(serialize_dictionary_store(store).value()).value(), store);
}

TEST(DictionaryStoreJson, ReadsDefaultsAndRefusesWhatTheWriterNeverWrites) {
  // Missing mishears read as an empty list and a missing source as manual. Unknown keys are
  // skipped both in an entry and at the top level.
  const auto read = deserialize_dictionary_store(R"({"entries": [{"correct": "a", "x": 1}], "y": null})");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, (DictionaryStore{{entry("a", {})}}));

  // Leaving a key out is not the same as null: mishears and source may be absent but not null. The
  // source is matched in exact letter case, and a repeated key or text after the closing brace
  // refuses the document.
  const char* refused[] = {
      "{}",
      R"({"entries": null})",
      R"({"entries": [{"mishears": ["a"]}]})",
      R"({"entries": [{"correct": "a", "source": "Manual"}]})",
      R"({"entries": [{"correct": "a", "mishears": null}]})",
      R"({"entries": [{"correct": "a", "source": null}]})",
      R"({"entries": [{"correct": "a", "correct": "b"}]})",
      R"({"entries": []} x)",
  };
  for (const char* text : refused) EXPECT_FALSE(deserialize_dictionary_store(text)) << text;
}

class DictionaryStoreFile : public test::StoreFileTest {
 protected:
  // The first argument is the store's name, by which is_store_locked is asked below; the second is
  // the file name.
  DictionaryStoreFile() : StoreFileTest("dictionary", "dictionary.json") {}
};

TEST_F(DictionaryStoreFile, SavedStoreOpensBack) {
  const DictionaryStore store{{entry("Nuvra", {"nueva"})}};
  ASSERT_TRUE(save_dictionary_store(store, path));
  // Comparing the reopened store would not notice a file written in plain text, so the encryption
  // is checked by itself.
  EXPECT_EQ(is_encrypted_store_file(path), true);
  EXPECT_EQ(open_dictionary_store(path), store);
}

TEST_F(DictionaryStoreFile, LegacyPlainTextIsSealedAtOnce) {
  write_bytes(path, R"({"entries": [{"correct": "Nuvra", "mishears": ["nueva"], "source": "auto"}]})");
  const DictionaryStore expected{{DictionaryEntry{"Nuvra", {"nueva"}, DictionarySource::Auto}}};
  // Opening has a side effect here: the plain text is read and the file is at once replaced by an
  // encrypted one. The second open below then has to read the same entries from the sealed form.
  EXPECT_EQ(open_dictionary_store(path), expected);
  EXPECT_EQ(is_encrypted_store_file(path), true);
  EXPECT_EQ(open_dictionary_store(path), expected);
}

TEST_F(DictionaryStoreFile, AnUnparsableFileOpensEmptyAndIsKept) {
  // The capital M in the source is what makes this unparsable; the rest would be accepted.
  const std::string legacy = R"({"entries": [{"correct": "a", "source": "Manual"}]})";
  write_bytes(path, legacy);
  EXPECT_EQ(open_dictionary_store(path), DictionaryStore{});
  // The caller gets an empty store, but the bytes on disk stay as they were, so opening does not
  // destroy entries it could not read.
  EXPECT_EQ(read_bytes(path), legacy);
  // The lock is what tells this empty store apart from one that really has no entries.
  EXPECT_TRUE(is_store_locked("dictionary"));
}

TEST(DictionaryStoreRoundTrip, KeepsEveryField) {
  // The source is Auto because a missing one reads as manual: with Manual here, a source lost on
  // the way would go unnoticed.
  test::expect_store_round_trip(
      dictionary_store, DictionaryStore{.entries = {DictionaryEntry{.correct = "Nuvra",
                                                                    .mishears = {"new bra", "nu vra"},
                                                                    .source = DictionarySource::Auto}}});
}

}  // namespace
}  // namespace nuvra
