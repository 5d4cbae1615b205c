#pragma once

#include <cstdint>
#include <optional>

namespace nuvra {

// The machine's memory in whole gigabytes (GiB) for reports: the system's total RAM rounded to the
// nearest whole GiB; none when the system cannot tell or reports none.
std::optional<std::uint32_t> installed_memory_gb();

// The rounding: (total + 512 MiB) / 1 GiB, none for 0. Saturates instead of wrapping for sizes no
// machine has.
std::optional<std::uint32_t> memory_gb_from_total_bytes(std::uint64_t total_bytes);

}  // namespace nuvra
