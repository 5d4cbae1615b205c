#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/crypto/random_source.h"

namespace nuvra {

// The 32-byte AES-256 key of every encrypted file, one per install. Every copy wipes its bytes when
// it goes away, so the key lives in memory only where it is in use and in the process-wide cell.
class DataKey {
 public:
  static constexpr std::size_t size = 32;
  using Bytes = std::array<std::uint8_t, size>;

  explicit DataKey(const Bytes& bytes) : bytes_(bytes) {}
  DataKey(const DataKey&) = default;
  DataKey& operator=(const DataKey&) = default;
  ~DataKey();

  const Bytes& bytes() const { return bytes_; }
  friend bool operator==(const DataKey&, const DataKey&) = default;

 private:
  Bytes bytes_;
};

// A fresh key from the random source; stops the program with "system RNG unavailable" when the
// source fails (there is no safe way on without a key).
DataKey new_data_key(RandomSource& random = system_random_source());

// Installs the process's key. Start-up calls it at most once, before any store is opened; a second
// call stops the program with "data key initialized twice".
void set_data_key(const DataKey& key);

// A copy of the installed key, or none while no key is installed. Lock-free once installed.
std::optional<DataKey> current_data_key();

}  // namespace nuvra
