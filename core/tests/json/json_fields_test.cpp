/*
 * Tests the readers that turn JSON into typed records, using a small record family defined here. A
 * text is parsed strictly, then read_item_store walks the top-level object and calls read_item for
 * each list element. The outcome is either a complete record or one error with a kind, a path and
 * a message. The record readers take their fields one after another without checking in between,
 * because JsonRecordReader holds on to the first error until finish. Later tests call the number,
 * enumeration and record readers directly on a parsed document.
 */
#include "core/json/json_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/json/json_enum.h"

namespace nuvra {
namespace {

// A small record family shaped like the stores: required, defaulted and optional fields, an
// enumeration, a nested list of records and a list of numbers.
enum class Repeat { Daily, Weekly };
// The names stand in the order of the enumerators, so "daily" belongs to Daily and "weekly" to
// Weekly. A change to one list needs the same change in the other.
constexpr JsonEnumNames<Repeat, 2> repeat_names{{"daily", "weekly"}};

// The tests fill this by position, so the member order matters to them. The initial values equal
// what a reader yields for an absent field.
struct Item {
  std::uint64_t id = 0;
  std::string text;
  bool done = false;
  // Empty both when the key is absent and when it holds null. The two cases cannot be told apart
  // after reading.
  std::optional<std::uint64_t> due_ts;
  bool acknowledged = false;
  std::optional<Repeat> repeat;
  // Narrower than the other numbers, so that 4294967296, one more than 32 bits hold, must be
  // refused instead of wrapping to 0.
  std::uint32_t words = 0;
  friend bool operator==(const Item&, const Item&) = default;
};

struct ItemStore {
  std::vector<Item> items;
  std::uint64_t lifetime = 0;
  std::vector<std::uint64_t> log;
  // Sorted by key, so equality does not depend on the order of the keys in the text.
  std::map<std::string, std::uint64_t> by_month;
  friend bool operator==(const ItemStore&, const ItemStore&) = default;
};

// The order of the calls decides which error is reported when several fields are bad: the first
// one read here, not the first in the text.
[[nodiscard]] std::expected<Item, JsonError> read_item(const JsonNode& node) {
  JsonRecordReader fields(node);
  Item item;
  item.id = fields.required("id", read_u64);
  item.text = fields.required("text", read_string);
  item.done = fields.required("done", read_bool);
  item.due_ts = fields.optional("due_ts", read_u64);
  // Unlike an optional field, a defaulted one may be absent but not null. A null here is a
  // WrongType error.
  item.acknowledged = fields.defaulted("acknowledged", read_bool, false);
  item.repeat = fields.optional("repeat", read_enum(repeat_names));
  item.words = fields.defaulted("words", read_u32, 0);
  // Must come last: it returns the item only if no field failed, and otherwise the stored error.
  return fields.finish(std::move(item));
}

[[nodiscard]] std::expected<ItemStore, JsonError> read_item_store(const JsonNode& node) {
  JsonRecordReader fields(node);
  ItemStore store;
  // Readers nest: read_array_of applies read_item to each element, and the error path grows with
  // the nesting, as in "items[0].done".
  store.items = fields.defaulted("items", read_array_of(read_item), {});
  store.lifetime = fields.defaulted("lifetime", read_u64, 0);
  store.log = fields.defaulted("log", read_array_of(read_u64), {});
  store.by_month = fields.defaulted("by_month", read_map_of(read_u64), {});
  return fields.finish(std::move(store));
}

// Only by_month may repeat a key, and the last value then wins. Elsewhere a repeated key is
// refused as DuplicateKey.
[[nodiscard]] std::expected<ItemStore, JsonError> read_store_text(std::string_view text) {
  return read_json_text(text, read_item_store, StrictJsonOptions{{"by_month"}});
}

// Keys are matched by exact case. "Text" is therefore an unknown key, and its number causes no
// type error although "text" must be a string.
TEST(JsonFields, ReadsARecordAndSkipsUnknownKeys) {
  const auto store = read_store_text(R"({
    "future": {"anything": [null, -1, 1.5e300, {"deep": true}]},
    "items": [
      {"id": 7, "text": "Call Ana \u00e9", "done": false, "due_ts": 1700000000, "acknowledged": true,
       "repeat": "weekly", "words": 4294967295, "Text": 5},
      {"id": 8, "text": "", "done": true, "due_ts": null, "repeat": null}
    ],
    "lifetime": 18446744073709551615,
    "log": [0, 1],
    "by_month": {"2024-05": 1, "2024-06": 2, "2024-05": 3}
  })");
  ASSERT_TRUE(store.has_value()) << json_error_text(store.error());
  // 18446744073709551615 is the largest 64-bit value and must arrive exactly, which a detour
  // through a double would not allow. The month "2024-05" occurs twice, with 1 and then 3, and
  // keeps 3.
  const ItemStore expected{{{7, "Call Ana \xC3\xA9", false, 1700000000, true, Repeat::Weekly, 4294967295u},
                            {8, "", true, std::nullopt, false, std::nullopt, 0}},
                           18446744073709551615u,
                           {0, 1},
                           {{"2024-05", 3}, {"2024-06", 2}}};
  EXPECT_EQ(*store, expected);
  // Each field of the store has a default, so an empty object is a valid store.
  EXPECT_EQ(read_store_text("{}"), ItemStore{});
}

// Every refusal names the field, so that a developer can find it in the file.
TEST(JsonFields, ErrorsNameTheFieldAndWhatWasFound) {
  struct Case {
    const char* text;
    JsonErrorKind kind;
    const char* error_text;
  };
  // A value of the wrong type and a number out of range are different kinds: null for an id is
  // WrongType, -1 for due_ts is InvalidNumber. The message quotes a simple value but only names a
  // container, as in "found an object". List positions appear as [1], map keys as ["2024-05"]. A
  // duplicate key is reported at the object that holds it, here items[0], not at the field.
  const Case cases[] = {
      {R"([])", JsonErrorKind::WrongType, "top level: expected an object, found an array"},
      {R"({"items": null})", JsonErrorKind::WrongType, "items: expected an array, found null"},
      {R"({"items": [{"id": 1, "text": "a"}]})", JsonErrorKind::MissingField,
       "items[0].done: missing required field"},
      {R"({"items": [{"id": null, "text": "a", "done": true}]})", JsonErrorKind::WrongType,
       "items[0].id: expected a non-negative whole number, found null"},
      {R"({"items": [{"id": 1, "text": "a", "done": true, "acknowledged": null}]})", JsonErrorKind::WrongType,
       "items[0].acknowledged: expected true or false, found null"},
      {R"({"items": [{"id": 1, "text": 5, "done": true}]})", JsonErrorKind::WrongType,
       "items[0].text: expected a string, found 5"},
      {R"({"items": [{"id": 1, "text": "", "done": true}, {"id": 2, "text": "", "done": "yes"}]})",
       JsonErrorKind::WrongType, "items[1].done: expected true or false, found \"yes\""},
      {R"({"items": [{"id": 1, "text": "", "done": true, "due_ts": -1}]})", JsonErrorKind::InvalidNumber,
       "items[0].due_ts: expected a non-negative whole number, found -1"},
      {R"({"items": [{"id": 1, "text": "", "done": true, "repeat": "Daily"}]})", JsonErrorKind::UnknownName,
       R"(items[0].repeat: expected one of "daily", "weekly", found "Daily")"},
      {R"({"items": [{"id": 1, "text": "", "done": true, "repeat": {"daily": null}}]})",
       JsonErrorKind::WrongType, R"(items[0].repeat: expected one of "daily", "weekly", found an object)"},
      {R"({"items": [{"id": 1, "text": "", "done": true, "words": 4294967296}]})",
       JsonErrorKind::InvalidNumber,
       "items[0].words: expected a non-negative whole number up to 4294967295, found 4294967296"},
      {R"({"lifetime": "3"})", JsonErrorKind::WrongType,
       R"(lifetime: expected a non-negative whole number, found "3")"},
      {R"({"log": [1, null]})", JsonErrorKind::WrongType,
       "log[1]: expected a non-negative whole number, found null"},
      {R"({"by_month": {"2024-05": 1.5}})", JsonErrorKind::InvalidNumber,
       R"(by_month["2024-05"]: expected a non-negative whole number, found 1.5)"},
      {R"({"items": [{"id": 1, "text": "", "done": true, "done": true}]})", JsonErrorKind::DuplicateKey,
       R"(items[0]: duplicate key "done")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto store = read_store_text(c.text);
    // Has to stop the test on failure, because error() may not be called on a result that holds a
    // value.
    ASSERT_FALSE(store.has_value());
    EXPECT_EQ(store.error().kind, c.kind);
    EXPECT_EQ(json_error_text(store.error()), c.error_text);
  }
}

// The type held by the expected variant picks the reader, so one table serves three integer types
// and the same text can appear for more than one.
TEST(JsonFields, IntegersMustBeWholeAndFitTheField) {
  using Read = std::variant<std::uint64_t, std::uint32_t, std::int64_t>;
  struct Case {
    const char* text;
    // In a row with an error only the type counts, and the number is not compared.
    Read expected;  // the reader is the one of the expected type
    std::optional<std::string> error;
  };
  // The limits are tried on both sides. 18446744073709551616 no longer fits 64 bits and shows up
  // in the message as a floating-point number. "1e2" is refused although its value is whole,
  // because it is read as 100.0. "-0" is refused by the unsigned reader but gives 0 in the signed
  // one.
  const Case cases[] = {
      {"0", std::uint64_t{0}, {}},
      {"18446744073709551615", std::uint64_t{18446744073709551615u}, {}},
      {"18446744073709551616", std::uint64_t{},
       "expected a non-negative whole number, found 1.8446744073709552e+19"},
      {"-1", std::uint64_t{}, "expected a non-negative whole number, found -1"},
      {"-0", std::uint64_t{}, "expected a non-negative whole number, found -0"},
      {"1.0", std::uint64_t{}, "expected a non-negative whole number, found 1.0"},
      {"1e2", std::uint64_t{}, "expected a non-negative whole number, found 100.0"},
      {"true", std::uint64_t{}, "expected a non-negative whole number, found true"},
      {"4294967295", std::uint32_t{4294967295u}, {}},
      {"4294967296", std::uint32_t{},
       "expected a non-negative whole number up to 4294967295, found 4294967296"},
      {"-1", std::uint32_t{}, "expected a non-negative whole number up to 4294967295, found -1"},
      {"-9223372036854775808", std::int64_t{INT64_MIN}, {}},
      {"9223372036854775807", std::int64_t{INT64_MAX}, {}},
      {"-0", std::int64_t{0}, {}},
      {"9223372036854775808", std::int64_t{},
       "expected a whole number from -9223372036854775808 to 9223372036854775807, found 9223372036854775808"},
      {"-9223372036854775809", std::int64_t{},
       "expected a whole number from -9223372036854775808 to 9223372036854775807, found "
       "-9.223372036854776e+18"},
      {"-1.5", std::int64_t{},
       "expected a whole number from -9223372036854775808 to 9223372036854775807, found -1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto document = parse_strict_json(c.text);
    ASSERT_TRUE(document.has_value());
    const JsonNode node(*document);
    // The lambda takes its argument by value, so decltype gives the bare type. With a const
    // reference none of the comparisons below would match.
    std::visit(
        [&](auto expected) {
          using T = decltype(expected);
          // Starts out holding zero and is overwritten by the one matching branch. A type added to
          // Read needs a branch here as well.
          std::expected<T, JsonError> read;
          if constexpr (std::is_same_v<T, std::uint64_t>) read = read_u64(node);
          if constexpr (std::is_same_v<T, std::uint32_t>) read = read_u32(node);
          if constexpr (std::is_same_v<T, std::int64_t>) read = read_i64(node);
          if (c.error) {
            // ASSERT leaves only the lambda, so the loop still goes on to the next row.
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(read.error().message, *c.error);
          } else {
            ASSERT_TRUE(read.has_value()) << read.error().message;
            EXPECT_EQ(*read, expected);
          }
        },
        c.expected);
  }
}

// The document has three faults: no "id", a number as "text" and a string as "done". Only the
// first one met may be reported.
TEST(JsonFields, FirstErrorSticksAndLaterFieldsAreNotRead) {
  const auto document = parse_strict_json(R"({"text": 1, "done": "no"})");
  ASSERT_TRUE(document.has_value());
  const JsonNode node(*document);
  JsonRecordReader fields(node);
  EXPECT_EQ(fields.required("id", read_u64), 0u);
  EXPECT_EQ(fields.required("text", read_string), "");
  // After an error the given fallback comes back, 9 here, while a required field yields an empty
  // value of its type.
  EXPECT_EQ(fields.defaulted("words", read_u32, 9), 9u);
  EXPECT_EQ(fields.optional("done", read_bool), std::nullopt);
  // The value passed in is dropped, since an error is already stored.
  const auto result = fields.finish(0);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(json_error_text(result.error()), "id: missing required field");
}

TEST(JsonFields, EnumNamesReadAndWriteBothWays) {
  for (const Repeat value : {Repeat::Daily, Repeat::Weekly}) {
    const nlohmann::json document = std::string(json_enum_name(repeat_names, value));
    EXPECT_EQ(read_enum(repeat_names)(JsonNode(document)), value);
  }
  // A trailing space makes it another name, as nothing is trimmed before the comparison.
  const nlohmann::json other = "daily ";
  EXPECT_EQ(read_enum(repeat_names)(JsonNode(other)).error().kind, JsonErrorKind::UnknownName);
}

}  // namespace
}  // namespace nuvra
