/*
 * Checks the small state that remembers the last month sent, first as JSON text and then as a
 * sealed file. A state without a month is a normal value throughout: it is written as null and
 * read back from either null or a missing key.
 */
#include "core/records/usage_insights_store.h"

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

TEST(UsageInsightsStateJson, WritesTheMonthOrNull) {
  EXPECT_EQ(serialize_usage_insights_state({"2025-12"}).value(), "{\n  \"last_sent_month\": \"2025-12\"\n}");
  EXPECT_EQ(serialize_usage_insights_state({}).value(), "{\n  \"last_sent_month\": null\n}");
}

TEST(UsageInsightsStateJson, ReadsAbsentAndNullAsNoMonth) {
  struct Case {
    const char* text;
    std::optional<std::string> month;
  };
  // The month is not checked for its form; any string is kept as it stands.
  const Case cases[] = {
      {"{}", std::nullopt},
      {R"({"last_sent_month": null})", std::nullopt},
      {R"({"last_sent_month": "not a month", "other": 1})", "not a month"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(deserialize_usage_insights_state(c.text).value().last_sent_month, c.month);
  // A value of another type is refused, not converted, and so is a repeated key.
  EXPECT_FALSE(deserialize_usage_insights_state(R"({"last_sent_month": 202512})"));
  EXPECT_FALSE(deserialize_usage_insights_state(R"({"last_sent_month": "a", "last_sent_month": "b"})"));
}

class UsageInsightsStoreFile : public test::StoreFileTest {
 protected:
  UsageInsightsStoreFile() : StoreFileTest("usage_insights", "usage_insights.json") {}
};

TEST_F(UsageInsightsStoreFile, SavedStateOpensBackAndALegacyNullIsSealed) {
  ASSERT_TRUE(save_usage_insights_store({"2025-12"}, path));
  EXPECT_EQ(open_usage_insights_store(path), UsageInsightsState{"2025-12"});

  write_bytes(path, R"({"last_sent_month": null})");
  EXPECT_EQ(open_usage_insights_store(path), UsageInsightsState{});
  // Opening has the side effect of sealing a plain file, so this check must come after the call
  // above.
  EXPECT_EQ(is_encrypted_store_file(path), true);
}

TEST(UsageInsightsStoreRoundTrip, KeepsEveryField) {
  // The month is set because an empty state would survive even if the field were lost.
  test::expect_store_round_trip(usage_insights_store, UsageInsightsState{.last_sent_month = "2023-10"});
}

}  // namespace
}  // namespace nuvra
