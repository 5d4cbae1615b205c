// Arbitrary bytes as a stats file: the direct reader may only take what the document reader reads
// the same way, whatever is read is written and read back unchanged, and the streamed text is what
// the document writer makes of it.
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/json/json_writer.h"
#include "core/records/stats_store.h"
#include "core/records/stats_store_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto direct = nuvra::read_stats_store_json_directly(text);
  const auto document = nuvra::deserialize_stats_store_document(text);
  if (direct && (!document || !(*direct == *document))) std::abort();
  if (!document) return 0;
  const auto written = nuvra::serialize_stats_store(*document);
  if (!written) std::abort();
  const auto reread = nuvra::read_stats_store_json_directly(*written);
  if (!reread || !(*reread == *document)) std::abort();
  // An ordered document keeps the written key order, so the document writer must give the same bytes.
  const auto rewritten = nuvra::write_json_pretty(nlohmann::ordered_json::parse(*written));
  if (!rewritten || *rewritten != *written) std::abort();
  return 0;
}
