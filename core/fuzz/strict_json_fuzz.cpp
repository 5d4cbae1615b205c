// Arbitrary bytes as JSON text: the strict reader must accept them or refuse them cleanly, never crash.
// What it accepts must write back, pretty and compact, to text that reads again as the same value
// (the same text once written compactly). Letting the last value win in some objects must accept
// everything the strict reading accepts, with the same value, and refuse only what it refuses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/json/json_writer.h"
#include "core/json/strict_json.h"

namespace {

const nuvra::StrictJsonOptions& lenient_options() {
  static const nuvra::StrictJsonOptions options{{"", "[*]", "a", "a[*]", "[*].a"}};
  return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = nuvra::parse_strict_json(text);
  const auto lenient = nuvra::parse_strict_json(text, lenient_options());

  if (!parsed) {
    const nuvra::JsonError& error = parsed.error();
    if (error.offset && *error.offset > size) std::abort();
    if (nuvra::json_error_text(error).empty()) std::abort();
    if (lenient && error.kind != nuvra::JsonErrorKind::DuplicateKey) std::abort();
    return 0;
  }
  if (!lenient || *lenient != *parsed) std::abort();

  const std::string canonical = parsed->dump();
  const nlohmann::ordered_json value(*parsed);
  for (const auto& written : {nuvra::write_json_pretty(value), nuvra::write_json_compact(value)}) {
    if (!written) std::abort();
    const auto again = nuvra::parse_strict_json(*written);
    if (!again || *again != *parsed || again->dump() != canonical) std::abort();
  }
  return 0;
}
