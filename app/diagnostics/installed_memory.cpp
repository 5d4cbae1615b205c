#include "app/diagnostics/installed_memory.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <limits>

namespace nuvra {

std::optional<std::uint32_t> memory_gb_from_total_bytes(std::uint64_t total_bytes) {
  if (total_bytes == 0) return std::nullopt;
  // Whole GiB, plus one when the remainder is half a GiB or more: the same as adding 512 MiB before
  // the shift, without overflowing near the top of the range.
  const std::uint64_t gigabytes = (total_bytes >> 30) + ((total_bytes >> 29) & 1);
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(gigabytes, std::numeric_limits<std::uint32_t>::max()));
}

std::optional<std::uint32_t> installed_memory_gb() {
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return std::nullopt;
  const std::uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
  const std::uint64_t pages = info.totalram;
  const std::uint64_t total = pages > std::numeric_limits<std::uint64_t>::max() / unit
                                  ? std::numeric_limits<std::uint64_t>::max()
                                  : pages * unit;
  return memory_gb_from_total_bytes(total);
}

}  // namespace nuvra
