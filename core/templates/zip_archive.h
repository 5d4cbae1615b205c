#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/crypto/bytes.h"

namespace nuvra {

// ZIP packages in memory, read and written through libzip. A package read here comes from the user
// (an imported template), so the reader trusts none of the sizes it declares: it counts what it
// inflates and stops once a limit is passed.

struct ZipLimits {
  std::size_t max_entries = 10'000;
  std::uint64_t max_entry_size = std::uint64_t{64} << 20;   // uncompressed bytes of one entry
  std::uint64_t max_total_size = std::uint64_t{256} << 20;  // uncompressed bytes of all entries read
};

enum class ZipError : std::uint8_t {
  NotAnArchive,
  TooManyEntries,
  TooLarge,    // an entry, or all entries read so far, inflate past the limits
  Unreadable,  // an entry that cannot be opened or inflated, or fails its checksum
  WriteFailed,
};

class ZipReader {
 public:
  // `bytes` must outlive the reader.
  [[nodiscard]] static std::expected<ZipReader, ZipError> open(ByteView bytes, const ZipLimits& limits = {});

  ZipReader(ZipReader&&) noexcept;
  ZipReader& operator=(ZipReader&&) noexcept;
  ~ZipReader();

  // The entries in the order of the central directory.
  std::size_t entry_count() const;
  // The entry's name as UTF-8 (a name not flagged as UTF-8 that is not valid UTF-8 reads as CP437).
  const std::string& entry_name(std::size_t index) const;

  // The entry's uncompressed content. Counts towards the limit of all entries read through this reader.
  [[nodiscard]] std::expected<std::string, ZipError> read_entry(std::size_t index);

 private:
  struct State;
  explicit ZipReader(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Writes a new package in memory. Every entry is deflated at level 6 and carries the time
// 1980-01-01 00:00:00 and the Unix mode 0100644, whatever the content came from, so that the same
// entries always give the same bytes.
class ZipWriter {
 public:
  [[nodiscard]] static std::expected<ZipWriter, ZipError> create();

  ZipWriter(ZipWriter&&) noexcept;
  ZipWriter& operator=(ZipWriter&&) noexcept;
  ~ZipWriter();

  // Entries are written in the order added; a name given twice fails.
  [[nodiscard]] std::expected<void, ZipError> add_entry(std::string_view name, std::string content);

  // The finished package. The writer is spent afterwards, whatever the answer.
  [[nodiscard]] std::expected<Bytes, ZipError> finish();

 private:
  struct State;
  explicit ZipWriter(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace nuvra
