// Arbitrary bytes as the file of one of the JSON stores, chosen by the first byte: reading must refuse
// them cleanly or give a record whose written text reads back as the same record and is written again
// byte for byte the same.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/documents/document_store.h"
#include "core/documents/recording_store.h"
#include "core/documents/template_store.h"
#include "core/fuzz/fuzz_checks.h"
#include "core/records/cloud_history_store.h"
#include "core/records/contact_store.h"
#include "core/records/dictionary_store.h"
#include "core/records/note_store.h"
#include "core/records/snippet_store.h"
#include "core/records/task_store.h"
#include "core/records/usage_insights_store.h"
#include "core/stores/json_store.h"

namespace {

using nuvra::fuzzing::check;

// Accepted text is written, reread and written again. The last comparison is between the two
// written texts, not with the input, because one JSON value can be spelled in many ways and only
// the store's own spelling has to be stable.
template <class Record>
void check_round_trip(const nuvra::JsonStore<Record>& store, std::string_view text) {
  const auto record = store.deserialize(text);
  // Refusing the text is a valid outcome, so the run ends here without a failure.
  if (!record) return;
  const auto written = store.serialize(*record);
  // Must come before the next line, which dereferences the result.
  check(written.has_value());
  const auto reread = store.deserialize(*written);
  check(reread.has_value() && *reread == *record);
  const auto rewritten = store.serialize(*reread);
  check(rewritten.has_value() && *rewritten == *written);
}

using StoreCheck = void (*)(std::string_view text);

// Each store has its own record type, so a captureless lambda per store gives them all one
// function pointer type. Keep the count equal to the number of rows: with fewer rows the rest
// would be null pointers that the entry point could call. Row order and count decide which store a
// saved input reaches.
constexpr std::array<StoreCheck, 10> store_checks{
    [](std::string_view text) { check_round_trip(nuvra::notes_store, text); },
    [](std::string_view text) { check_round_trip(nuvra::tasks_store, text); },
    [](std::string_view text) { check_round_trip(nuvra::contacts_store, text); },
    [](std::string_view text) { check_round_trip(nuvra::dictionary_store, text); },
    [](std::string_view text) { check_round_trip(nuvra::snippets_store, text); },
    [](std::string_view text) { check_round_trip(nuvra::templates_store, text); },
    [](std::string_view text) { check_round_trip(nuvra::documents_store, text); },
    [](std::string_view text) { check_round_trip(nuvra::recordings_store, text); },
    [](std::string_view text) { check_round_trip(nuvra::cloud_history_store, text); },
    [](std::string_view text) { check_round_trip(nuvra::usage_insights_store, text); },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without a first byte there is no store to choose, and the size minus one below would wrap
  // around.
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  // With ten rows, a first byte of 13 gives index 3, the dictionary store; an input of one byte
  // tests that store with empty text.
  store_checks[data[0] % store_checks.size()](text);
  return 0;
}
