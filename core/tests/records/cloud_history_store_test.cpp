/*
 * Tests the stored history of cloud answers, from changes in memory to its JSON text and its file.
 * Small helpers build stores with known counts, and the tests compare the outcome of an operation
 * with expected ids or a whole store. One rule runs through them: lifetime_actions and
 * actions_by_month grow when an item is added, and taking, clearing or pruning items leaves them
 * alone. Reading is all or nothing: one bad value refuses the whole text, and opening such a file
 * gives an empty store.
 */
#include "core/records/cloud_history_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stores/store_arithmetic.h"
#include "core/tests/stores/store_file_test.h"
#include "core/tests/stores/store_round_trip.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::write_bytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Default timestamp of the items. The expected JSON below spells out the same number, so the two
// change together.
constexpr std::uint64_t t = 1'700'000'000;

// The values are given by position and so depend on the order of the fields in CloudHistoryItem.
CloudHistoryItem item(std::uint64_t id, std::uint64_t ts_unix = t) {
  return {id,    ts_unix, CloudProvider::OpenAi, "summarise", "answer " + std::to_string(id), "gpt", 10, 20,
          false, "Mail",  std::nullopt};
}

// The counts do not match the number of items passed in, so a recount from the items would show.
// The months leave a gap at December 2024, which the adding test fills.
CloudHistoryStore store_of(std::vector<CloudHistoryItem> items) {
  return {std::move(items), 7, {{"2024-11", 3}, {"2025-01", 4}}};
}

std::vector<std::uint64_t> ids_of(const std::vector<CloudHistoryItem>& items) {
  std::vector<std::uint64_t> ids;
  for (const CloudHistoryItem& each : items) ids.push_back(each.id);
  return ids;
}

TEST(CloudHistoryOperations, ListingTakingClearingAndPruningNeverLowerTheCounts) {
  CloudHistoryStore store = store_of({item(1), item(2), item(3)});
  EXPECT_THAT(ids_of(newest_cloud_history_items(store, 2)), ElementsAre(3, 2));
  EXPECT_THAT(ids_of(newest_cloud_history_items(store, 0)), IsEmpty());
  EXPECT_THAT(ids_of(newest_cloud_history_items(store, 10)), ElementsAre(3, 2, 1));
  // The limit is only an upper bound, and even the largest value must not overflow in arithmetic
  // on the item count.
  EXPECT_THAT(ids_of(newest_cloud_history_items(store, largest_u64)), ElementsAre(3, 2, 1));
  EXPECT_EQ(store, store_of({item(1), item(2), item(3)}));

  EXPECT_EQ(take_cloud_history_item(store, 2), item(2));
  EXPECT_EQ(take_cloud_history_item(store, 2), std::nullopt);
  EXPECT_THAT(ids_of(newest_cloud_history_items(store, 3)), ElementsAre(3, 1));

  clear_cloud_history_items(store);
  // store_of({}) still holds 7 actions and both months, so neither taking nor clearing has touched
  // the counts.
  EXPECT_EQ(store, store_of({}));

  CloudHistoryStore empty;
  EXPECT_THAT(newest_cloud_history_items(empty, 5), IsEmpty());
  EXPECT_EQ(take_cloud_history_item(empty, 0), std::nullopt);
  EXPECT_FALSE(set_cloud_history_item_tag(empty, 0, "x"));
  EXPECT_FALSE(set_cloud_history_item_text(empty, 0, "x"));
  EXPECT_THAT(prune_expired_cloud_history(empty, t, 0), IsEmpty());
}

TEST(AddCloudHistoryItem, TakesTheNextIdAndCountsTheLocalMonth) {
  // The larger id comes first, so the next id has to come from the maximum: 4 + 1 = 5, where the
  // last item would give 3. The id 99 passed in is ignored. The offset is UTC minus local time in
  // minutes, so UTC+1 is -60.
  CloudHistoryStore store = store_of({item(4), item(2)});
  // 2024-12-31 23:00 UTC: January 2025 at UTC+1, December 2024 at UTC.
  EXPECT_EQ(add_cloud_history_item(store, item(99, 1'735'686'000), -60), 5u);
  EXPECT_EQ(add_cloud_history_item(store, item(99, 1'735'686'000), 0), 6u);
  EXPECT_THAT(ids_of(store.items), ElementsAre(4, 2, 5, 6));
  // Two additions take 7 to 9; January goes from 4 to 5, and December is created with 1.
  EXPECT_EQ(store.lifetime_actions, 9u);
  EXPECT_EQ(store.actions_by_month,
            (std::map<std::string, std::uint64_t>{{"2024-11", 3}, {"2024-12", 1}, {"2025-01", 5}}));

  CloudHistoryStore empty;
  // The first id is 0, so 0 is a real id and cannot stand for "none"; nullopt does that.
  EXPECT_EQ(add_cloud_history_item(empty, item(99), 0), 0u);

  // The largest id has no successor, as adding 1 would wrap to 0. The addition is refused and the
  // store stays as it was, counts included.
  CloudHistoryStore full = store_of({item(largest_u64)});
  EXPECT_EQ(add_cloud_history_item(full, item(1), 0), std::nullopt);
  EXPECT_EQ(full, store_of({item(largest_u64)}));
}

TEST(PruneExpiredCloudHistory, RemovesItemsAtTheirExpiryAndNeverWrapsAround) {
  struct Case {
    const char* name;
    std::uint64_t now;
    std::optional<std::uint64_t> retention;
    std::vector<std::uint64_t> pruned;
  };
  // The retention of 2,592,000 seconds is 30 days. Item 3 is one second older than item 1, so at t
  // + 2,591,999 it has just reached its expiry while item 1 has a second left.
  const Case cases[] = {
      {"a second before the first item's expiry", t + 2'591'999, 2'592'000, {3}},
      {"exactly at the expiry", t + 2'592'000, 2'592'000, {1, 3}},
      {"no retention", largest_u64, std::nullopt, {}},
      {"an expiry beyond 64 bits never comes", largest_u64, 2'592'000, {1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expiry of item 2 does not fit in 64 bits: wrapped, it would be 2,591,998, long past.
    // Capping it at the largest value would not do either, because it would then equal now in the
    // last case, and an item is removed exactly at its expiry.
    CloudHistoryStore store = store_of({item(1), item(2, largest_u64 - 1), item(3, t - 1)});
    const std::vector<CloudHistoryItem> pruned = prune_expired_cloud_history(store, c.now, c.retention);
    EXPECT_EQ(ids_of(pruned), c.pruned);
    EXPECT_EQ(store.items.size() + pruned.size(), 3u);
    EXPECT_EQ(store.lifetime_actions, 7u);
    EXPECT_EQ(store.actions_by_month.size(), 2u);
  }
}

TEST(CloudHistoryOperations, TagsAndTextsAreTrimmed) {
  struct Case {
    const char* name;
    std::optional<std::string_view> tag;
    std::optional<std::string> stored;
  };
  const Case tags[] = {
      {"trimmed", " work ", "work"},
      {"inner space kept", "\tdeep  work\n", "deep  work"},
      {"only spaces remove the tag", "   ", std::nullopt},
      {"none removes the tag", std::nullopt, std::nullopt},
      {"non-breaking space is white space", "\u00a0idea\u3000", "idea"},
  };
  for (const Case& c : tags) {
    SCOPED_TRACE(c.name);
    // Both items have the id 1, which shows that a change reaches the first match only. The old
    // tag set next makes a removal visible.
    CloudHistoryStore store = store_of({item(1), item(1)});
    store.items[0].tag = "old";
    // Removing a tag also counts as success; false means that the id was not found.
    ASSERT_TRUE(set_cloud_history_item_tag(store, 1, c.tag));
    EXPECT_EQ(store.items[0].tag, c.stored);
    EXPECT_EQ(store.items[1].tag, std::nullopt);
  }

  CloudHistoryStore store = store_of({item(1), item(1)});
  ASSERT_TRUE(set_cloud_history_item_text(store, 1, "  word\n"));
  EXPECT_EQ(store.items[0].text, "word");
  EXPECT_EQ(store.items[1].text, "answer 1");
  // A blank text is refused and the old one stays, whereas a blank tag clears the tag.
  EXPECT_FALSE(set_cloud_history_item_text(store, 1, "  \n "));
  EXPECT_EQ(store.items[0].text, "word");
  EXPECT_FALSE(set_cloud_history_item_text(store, 9, "word"));
  EXPECT_FALSE(set_cloud_history_item_tag(store, 9, "x"));
}

TEST(CloudHistoryStoreJson, WritesEveryKeyInOrderAndReadsBack) {
  CloudHistoryStore store = store_of({item(4)});
  store.items[0].tag = "work";
  store.items[0].truncated = true;
  const std::string text = serialize_cloud_history_store(store).value();
  EXPECT_EQ(text, R"({
  "items": [
    {
      "id": 4,
      "ts_unix": 1700000000,
      "provider": "open_ai",
      "instruction": "summarise",
      "text": "answer 4",
      "model": "gpt",
      "input_tokens": 10,
      "output_tokens": 20,
      "truncated": true,
      "app": "Mail",
      "tag": "work"
    }
  ],
  "lifetime_actions": 7,
  "actions_by_month": {
    "2024-11": 3,
    "2025-01": 4
  }
})");
  EXPECT_EQ(deserialize_cloud_history_store(text).value(), store);
  EXPECT_EQ(serialize_cloud_history_store(CloudHistoryStore{}).value(),
            "{\n  \"items\": [],\n  \"lifetime_actions\": 0,\n  \"actions_by_month\": {}\n}");
}

TEST(CloudHistoryStoreJson, ReadsDefaultsSortsMonthsAndRefusesBadValues) {
  EXPECT_EQ(deserialize_cloud_history_store("{}").value(), CloudHistoryStore{});

  // Sits at the edges of what is accepted: the largest 32-bit token count, a null app, no tag key,
  // an unknown key, and spaces in the text, which are trimmed by an edit but not by reading.
  const std::string item_text =
      R"({"id": 1, "ts_unix": 2, "provider": "gemini", "instruction": "i", "text": " t ",
                                    "model": "m", "input_tokens": 4294967295, "output_tokens": 0,
                                    "truncated": false, "app": null, "extra": {}})";
  // A month given twice keeps its last value, 5. Keys need not look like months, and the total of
  // 8 is not checked against the months, which add up to 7.
  const CloudHistoryStore read =
      deserialize_cloud_history_store(
          R"({"items": [)" + item_text +
          R"(], "actions_by_month": {"2025-03": 1, "2024-12": 2, "2025-03": 5, "any text": 0}, "lifetime_actions": 8})")
          .value();
  EXPECT_EQ(read, (CloudHistoryStore{{{1, 2, CloudProvider::Gemini, "i", " t ", "m", 4294967295u, 0, false,
                                       std::nullopt, std::nullopt}},
                                     8,
                                     {{"2024-12", 2}, {"2025-03", 5}, {"any text", 0}}}));
  const std::string written = serialize_cloud_history_store(read).value();
  EXPECT_LT(written.find("2024-12"), written.find("2025-03")) << "the earlier month is written first";
  EXPECT_NE(written.find(R"("tag": null)"), std::string::npos);
  EXPECT_EQ(written.find("extra"), std::string::npos);

  // Leaves out provider, input_tokens and truncated; the item rows below add them, so each row is
  // refused for a single fault.
  const std::string valid_item = R"("id": 1, "ts_unix": 2, "instruction": "i", "text": "t", "model": "m",
                                    "output_tokens": 0)";
  // A repeated field is refused, unlike a repeated month. Null does not stand in for an absent
  // key, 4294967296 is one more than 32 bits hold, the provider is spelled open_ai, and 1 is not a
  // boolean.
  const std::string refused[] = {
      R"({"items": null})",
      R"({"lifetime_actions": null})",
      R"({"actions_by_month": null})",
      R"({"actions_by_month": []})",
      R"({"actions_by_month": {"2025-01": -1}})",
      R"({"actions_by_month": {}, "actions_by_month": {}})",
      R"({"items": [{)" + valid_item + R"(, "provider": "gemini", "input_tokens": 1}]})",
      R"({"items": [{)" + valid_item +
          R"(, "provider": "gemini", "input_tokens": 4294967296, "truncated": true}]})",
      R"({"items": [{)" + valid_item + R"(, "provider": "openai", "input_tokens": 1, "truncated": true}]})",
      R"({"items": [{)" + valid_item + R"(, "provider": "gemini", "input_tokens": 1, "truncated": 1}]})",
      R"({"items": [{)" + valid_item + R"(, "provider": "gemini", "input_tokens": 1, "truncated": true,
                                           "id": 2}]})",
  };
  for (const std::string& text : refused) EXPECT_FALSE(deserialize_cloud_history_store(text)) << text;
}

class CloudHistoryStoreFile : public test::StoreFileTest {
 protected:
  CloudHistoryStoreFile() : StoreFileTest("cloud_history", "cloud_history.json") {}
};

TEST_F(CloudHistoryStoreFile, SavedStoreOpensBackAndOneBadItemEmptiesTheStore) {
  const CloudHistoryStore store = store_of({item(1), item(2)});
  ASSERT_TRUE(save_cloud_history_store(store, path));
  EXPECT_EQ(open_cloud_history_store(path), store);

  // The item has only an id and lacks its other required fields. The lifetime_actions of 2 is
  // valid but is dropped along with it.
  write_bytes(path, R"({"items": [{"id": 1}], "lifetime_actions": 2})");
  EXPECT_EQ(open_cloud_history_store(path), CloudHistoryStore{});
}

TEST(CloudHistoryStoreRoundTrip, KeepsEveryField) {
  // The optional app and tag are set and truncated is true, so losing one of them would show. The
  // count of 6 beside a single item would expose a recount.
  test::expect_store_round_trip(
      cloud_history_store, CloudHistoryStore{.items = {CloudHistoryItem{.id = 2,
                                                                        .ts_unix = 1'700'000'000,
                                                                        .provider = CloudProvider::OpenAi,
                                                                        .instruction = "shorten this",
                                                                        .text = "Short.",
                                                                        .model = "a-model",
                                                                        .input_tokens = 120,
                                                                        .output_tokens = 8,
                                                                        .truncated = true,
                                                                        .app = "mail",
                                                                        .tag = "work"}},
                                             .lifetime_actions = 6,
                                             .actions_by_month = {{"2023-11", 6}}});
}

}  // namespace
}  // namespace nuvra
