#pragma once

#include <gtest/gtest.h>

#include "core/json/json_error.h"
#include "core/stores/json_store.h"

namespace nuvra::test {

// A store lists its fields twice, once in its writer and once in its reader. `record` sets every
// field, nested ones included, to a value other than its default; a field the writer leaves out or
// the reader skips comes back as its default and fails the comparison. Build `record` with designated
// initializers naming every field: a field added to a record but not to its test is then a
// missing-initializer warning, which our build turns into an error.
template <class Record>
void expect_store_round_trip(const JsonStore<Record>& store, const Record& record) {
  ASSERT_NE(record, store.default_record()) << "the record must differ from the default";
  const auto text = store.serialize(record);
  ASSERT_TRUE(text.has_value()) << json_error_text(text.error());
  const auto read = store.deserialize(*text);
  ASSERT_TRUE(read.has_value()) << json_error_text(read.error()) << "\n" << *text;
  EXPECT_TRUE(*read == record) << "a field was lost between the writer and the reader of \"" << store.name
                               << "\":\n"
                               << *text;
  const auto written_again = store.serialize(*read);
  ASSERT_TRUE(written_again.has_value());
  EXPECT_EQ(*written_again, *text);
}

}  // namespace nuvra::test
