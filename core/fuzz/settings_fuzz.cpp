// Arbitrary bytes as a settings file: reading must refuse them cleanly or give a record that is
// written and read back unchanged.
#include <cstdlib>
#include <string_view>

#include "core/records/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto settings = nuvra::deserialize_settings(text);
  if (!settings) return 0;
  const auto written = nuvra::serialize_settings(*settings);
  if (!written) std::abort();
  const auto reread = nuvra::deserialize_settings(*written);
  if (!reread || !(*reread == *settings)) std::abort();
  return 0;
}
