#include "app/diagnostics/install_id.h"

#include <fmt/format.h>
#include <unistd.h>

#include <array>
#include <system_error>

#include "core/crypto/bytes.h"
#include "core/crypto/sip_hash.h"
#include "core/storage/atomic_file_write.h"
#include "core/storage/data_folder.h"
#include "core/storage/file_names.h"
#include "core/storage/file_operations.h"
#include "core/text/utf8.h"
#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

// Seconds from 1601-01-01 to 1970-01-01, and 100-ns intervals per second.
constexpr std::int64_t seconds_from_1601_to_1970 = 11'644'473'600;
constexpr std::int64_t intervals_per_second = 10'000'000;

template <std::size_t N>
void put_little_endian(std::array<char, N>& bytes, std::size_t offset, std::uint64_t value,
                       std::size_t size) {
  for (std::size_t index = 0; index < size; ++index) {
    bytes[offset + index] = static_cast<char>((value >> (8 * index)) & 0xFF);
  }
}

}  // namespace

std::uint64_t windows_file_time(const timespec& realtime) {
  const std::int64_t seconds = static_cast<std::int64_t>(realtime.tv_sec) + seconds_from_1601_to_1970;
  if (seconds < 0) return 0;
  return static_cast<std::uint64_t>(seconds) * intervals_per_second +
         static_cast<std::uint64_t>(realtime.tv_nsec / 100);
}

std::string new_install_id() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Time, process id and the buffer's own address: 8 + 4 + 8 bytes.
  std::array<char, 20> bytes{};
  put_little_endian(bytes, 0, windows_file_time(now), 8);
  put_little_endian(bytes, 8, static_cast<std::uint32_t>(::getpid()), 4);
  put_little_endian(bytes, 12, reinterpret_cast<std::uintptr_t>(bytes.data()), 8);
  return fmt::format("{:016x}", sip_hash_1_3(std::string_view(bytes.data(), bytes.size())));
}

std::string install_id(const std::filesystem::path& diagnostics_folder) {
  const std::filesystem::path file = diagnostics_folder / install_id_file_name;
  if (auto content = system_file_operations().read_file(file)) {
    const std::string_view text = as_text_view(*content);
    // Bytes that are not text read as no identifier, like a missing file.
    const std::string_view trimmed = is_well_formed_utf8(text) ? trim_white_space(text) : std::string_view();
    if (!trimmed.empty()) return std::string(trimmed);
  }
  std::string identifier = new_install_id();
  if (system_file_operations().create_directories(diagnostics_folder)) return identifier;
  // A failed write leaves the next use to make another identifier; the report still gets this one.
  (void)write_file_atomic(file, as_byte_view(identifier));
  return identifier;
}

std::string install_id() { return install_id(diagnostics_dir(user_data_dir())); }

}  // namespace nuvra
