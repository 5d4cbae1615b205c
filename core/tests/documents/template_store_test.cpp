/*
 * Tests the template store as JSON, as a file and in its count of generated documents. The texts
 * and the entry built by offer_entry describe the same template, so reading can be compared with a
 * value and writing with exact text. Reading fills in absent optional keys and ignores unknown
 * ones, but a wrong type, a missing required key or a repeated known key refuses the whole text.
 * Opening a file builds on that: a plain file that parses is rewritten sealed, and one that does
 * not is left as it was.
 */
#include "core/documents/template_store.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/stores/store_status.h"
#include "core/tests/stores/store_file_test.h"
#include "core/tests/stores/store_round_trip.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::read_bytes;
using test::write_bytes;

// An entry as a text template made from typed text writes it, before any fill.
constexpr const char* bare_entry =
    R"({"id": 3, "name": "Offer", "file_name": "3.txt", "original_file_name": "Offer.txt",
        "kind": "text", "variables": ["name", "date"], "added_ts": 1700000000})";

// Has to agree with bare_entry, because tests compare the two. The three keys absent there,
// last_values, last_bulk_rows and storage_format, are given here as empty, empty and Legacy. The
// values are positional, so they follow the order of the fields in TemplateEntry.
TemplateEntry offer_entry() {
  return {3,          "Offer", "3.txt", "Offer.txt",          TemplateKind::Text, {"name", "date"},
          1700000000, {},      {},      StorageFormat::Legacy};
}

TEST(TemplateStoreJson, TheEmptyStoreReadsFromAnEmptyObjectAndWritesEveryKey) {
  EXPECT_EQ(deserialize_templates_store("{}").value(), TemplateStore{});
  // White space around the object is accepted; other text after it is not, as "{} x" shows among
  // the refused texts.
  EXPECT_EQ(deserialize_templates_store(" \t\r\n{}\n").value(), TemplateStore{});
  EXPECT_EQ(serialize_templates_store(TemplateStore{}).value(),
            "{\n  \"items\": [],\n  \"lifetime_generated\": 0,\n  \"generated_log\": []\n}");
}

TEST(TemplateStoreJson, AnEntryWithoutItsOptionalKeysIsWrittenBackWithAllTen) {
  const TemplateStore read =
      deserialize_templates_store(std::string(R"({"items": [)") + bare_entry + "]}").value();
  EXPECT_EQ(read, (TemplateStore{{offer_entry()}, 0, {}}));

  // The input had seven keys for the entry, and the three defaults are now written out as well.
  // The comparison is exact, so key order and indentation count.
  EXPECT_EQ(serialize_templates_store(read).value(), R"({
  "items": [
    {
      "id": 3,
      "name": "Offer",
      "file_name": "3.txt",
      "original_file_name": "Offer.txt",
      "kind": "text",
      "variables": [
        "name",
        "date"
      ],
      "added_ts": 1700000000,
      "last_values": {},
      "last_bulk_rows": [],
      "storage_format": "Legacy"
    }
  ],
  "lifetime_generated": 0,
  "generated_log": []
})");
}

TEST(TemplateStoreJson, FilledValuesReadBackAndAPlaceholderGivenTwiceKeepsItsLastValue) {
  TemplateEntry filled = offer_entry();
  filled.kind = TemplateKind::Docx;
  filled.last_values = {{"name", "Ana"}, {"date", "1 May"}};
  // The middle row is empty and the last one holds an empty value. Both have to survive, since
  // dropping a row would shift those after it.
  filled.last_bulk_rows = {{{"name", "Bo"}}, {}, {{"name", "Cy"}, {"date", ""}}};
  filled.storage_format = StorageFormat::EncryptedV1;
  const TemplateStore store{{filled}, 4, {10, 10, 11, 12}};
  EXPECT_EQ(deserialize_templates_store(serialize_templates_store(store).value()).value(), store);

  const TemplateStore read =
      deserialize_templates_store(
          R"({"items": [{"id": 3, "name": "Offer", "file_name": "3.txt", "original_file_name": "Offer.txt",
                         "kind": "text", "variables": [], "added_ts": 1,
                         "last_values": {"name": "Ana", "name": "Eva"},
                         "last_bulk_rows": [{"date": "x", "date": "y"}]}]})")
          .value();
  // A repeated key inside a set of values is allowed and the last one wins: "Ana" gives way to
  // "Eva". A repeated key of the entry itself is refused, as the next test shows.
  EXPECT_EQ(read.items.at(0).last_values, (TemplateValues{{"name", "Eva"}}));
  EXPECT_EQ(read.items.at(0).last_bulk_rows, (std::vector<TemplateValues>{{{"date", "y"}}}));
}

TEST(TemplateStoreJson, OneBadEntryOrValueFailsTheWholeFile) {
  // Both beginnings leave the entry, the list and the outer object open. A case adds its one fault
  // and then closes them with "}]}".
  const std::string entry_start =
      R"({"items": [{"id": 3, "name": "Offer", "file_name": "3.txt", "added_ts": 1, "variables": [])";
  const std::string with_kind = entry_start + R"(, "original_file_name": "Offer.txt", "kind": "text")";
  // An optional key may be left out but not set to null. Numbers have to be written as integers,
  // so 1e3 is refused although it equals 1000.
  const std::string refused[] = {
      entry_start + R"(, "kind": "text"}]})",                                     // no original_file_name
      entry_start + R"(, "original_file_name": "Offer.txt", "kind": "TEXT"}]})",  // kind in capitals
      with_kind + R"(, "storage_format": null}]})",
      with_kind + R"(, "last_values": null}]})",
      with_kind + R"(, "last_values": {"name": null}}]})",
      with_kind + R"(, "last_bulk_rows": [{"name": "Ana"}, {"count": 2}]}]})",  // a number in a row
      with_kind + R"(, "last_bulk_rows": null}]})",
      with_kind + R"(, "kind": "text"}]})",  // an entry key given twice
      R"({"items": [{"id": 3, "name": "Offer", "file_name": "3.txt", "original_file_name": "Offer.txt",
                     "kind": "text", "variables": ["a", 1], "added_ts": 1}]})",
      R"({"items": [{"id": 3, "name": "Offer", "file_name": "3.txt", "original_file_name": "Offer.txt",
                     "kind": "text", "variables": ["a"], "added_ts": 1e3}]})",
      R"({"generated_log": null})",
      R"({"lifetime_generated": 1, "lifetime_generated": 2})",
      R"({} x)",
  };
  for (const std::string& text : refused) EXPECT_FALSE(deserialize_templates_store(text)) << text;
}

TEST(TemplateStoreJson, UnknownKeysAtAnyLevelAreDroppedByTheNextSave) {
  // "Items" differs from "items" in case alone and counts as unknown, so its empty list does not
  // replace the real one.
  const TemplateStore read = deserialize_templates_store(
                                 R"({"Items": [], "items": [{"id": 3, "name": "Offer", "file_name": "3.txt",
              "original_file_name": "Offer.txt", "kind": "text", "variables": ["name", "date"],
              "added_ts": 1700000000, "notes": {"deep": [null]}}], "lifetime_generated": 0, "x": null})")
                                 .value();
  EXPECT_EQ(read, (TemplateStore{{offer_entry()}, 0, {}}));
  const std::string written = serialize_templates_store(read).value();
  // The x is searched for with its quotes because the file names end in ".txt" and contain the
  // bare letter.
  for (const char* dropped : {"Items", "notes", "deep", "\"x\""}) {
    EXPECT_EQ(written.find(dropped), std::string::npos) << dropped;
  }
}

TEST(CountGeneratedDocuments, AddsTheCountAndLogsTheTimeOncePerDocument) {
  TemplateStore store{{offer_entry()}, 2, {5, 6}};
  // The count goes from 2 to 5, and the time 100 enters the log three times, once for each
  // document.
  count_generated_documents(store, 3, 100);
  EXPECT_EQ(store.lifetime_generated, 5u);
  EXPECT_EQ(store.generated_log, (std::vector<std::uint64_t>{5, 6, 100, 100, 100}));
  // A count of zero leaves both the total and the log alone, so the time 200 is not recorded.
  count_generated_documents(store, 0, 200);
  EXPECT_EQ(store.lifetime_generated, 5u);
  EXPECT_EQ(store.generated_log.size(), 5u);

  // A count read from the file at the top of its range is never lowered by wrapping round.
  constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
  store.lifetime_generated = largest - 1;
  // Adding 3 to largest - 1 would wrap round to 1, so the total stops at the largest value. The
  // log still gains three entries, from five to eight, and no longer has to agree with the total.
  count_generated_documents(store, 3, 300);
  EXPECT_EQ(store.lifetime_generated, largest);
  EXPECT_EQ(store.generated_log.size(), 8u);
}

// Gives the base class the store's identity and file name; the tests then work on the path it
// provides.
class TemplateStoreFile : public test::StoreFileTest {
 protected:
  TemplateStoreFile() : StoreFileTest("templates", "templates.json") {}
};

TEST_F(TemplateStoreFile, SavedStoreOpensBack) {
  TemplateEntry entry = offer_entry();
  entry.last_values = {{"name", "Ana"}};
  const TemplateStore store{{entry}, 1, {50}};
  ASSERT_TRUE(save_templates_store(store, path));
  EXPECT_EQ(open_templates_store(path), store);
}

TEST_F(TemplateStoreFile, ALegacyPlainFileIsSealedWhenItParsesAndLeftAsItIsWhenNot) {
  const std::string plain = std::string(R"({"items": [)") + bare_entry + "]}";
  write_bytes(path, plain);
  EXPECT_EQ(open_templates_store(path), (TemplateStore{{offer_entry()}, 0, {}}));
  // Opening has a side effect here: the plain text on disk is replaced by its sealed form. The
  // second open reads that form and has to give the same store.
  EXPECT_NE(read_bytes(path), plain);
  EXPECT_EQ(open_templates_store(path), (TemplateStore{{offer_entry()}, 0, {}}));

  // Valid JSON, but the entry lacks its required keys, so it counts as a file that does not parse.
  const std::string unreadable = R"({"items": [{"id": 3}]})";
  write_bytes(path, unreadable);
  EXPECT_EQ(open_templates_store(path), TemplateStore{});
  // The caller gets an empty store while the bytes on disk stay the same, so the user's data is
  // not overwritten by the failed open.
  EXPECT_EQ(read_bytes(path), unreadable);
}

// The fields hold values unlike their defaults, with the storage format set to EncryptedV1 and
// both value lists filled, so one that was not saved or read back would make the stores differ. A
// new field needs such a value here too, or its loss would go unnoticed.
TEST(TemplatesStoreRoundTrip, KeepsEveryField) {
  test::expect_store_round_trip(
      templates_store,
      TemplateStore{.items = {TemplateEntry{.id = 5,
                                            .name = "Invoice",
                                            .file_name = "5.txt",
                                            .original_file_name = "invoice.txt",
                                            .kind = TemplateKind::Text,
                                            .variables = {"client", "amount"},
                                            .added_ts = 1'700'000'000,
                                            .last_values = {{"client", "Acme"}, {"amount", "10"}},
                                            .last_bulk_rows = {{{"client", "Beta"}, {"amount", "20"}}},
                                            .storage_format = StorageFormat::EncryptedV1}},
                    .lifetime_generated = 4,
                    .generated_log = {1'700'000'100}});
}

}  // namespace
}  // namespace nuvra
