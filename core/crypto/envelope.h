#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "core/crypto/bytes.h"
#include "core/crypto/data_key.h"
#include "core/crypto/random_source.h"

namespace nuvra {

// The sealed form of every file the program keeps for the user:
//   "NVE" | version 0x01 | 12-byte nonce | ciphertext (as long as the plaintext) | 16-byte tag
// AES-256-GCM under the data key. The identity of what the envelope holds (a store name such as
// "settings", or "document/{id}") is authenticated but not stored, so an envelope opened under any
// other identity fails.
inline constexpr std::size_t envelope_header_size = 16;
inline constexpr std::size_t envelope_overhead = 32;

enum class SealError : std::uint8_t {
  NonceUnavailable,  // the random source failed to deliver the nonce
  EncryptionFailed,  // the cipher refused the key or failed to encrypt
};

class EnvelopeError {
 public:
  enum Kind : std::uint8_t {
    Truncated,             // too short to be an envelope
    NotEnvelope,           // does not start with "NVE"
    UnsupportedVersion,    // "NVE" with another version byte; see version()
    AuthenticationFailed,  // wrong key or identity, corruption, tampering, or no room for a tag
  };

  EnvelopeError(Kind kind, std::uint8_t version = 0) : kind_(kind), version_(version) {}  // NOLINT

  Kind kind() const { return kind_; }
  // The version byte found, for UnsupportedVersion.
  std::uint8_t version() const { return version_; }
  friend bool operator==(const EnvelopeError&, const EnvelopeError&) = default;

 private:
  Kind kind_;
  std::uint8_t version_;
};

// The texts users see as storage issues.
std::string seal_error_text(SealError error);
std::string envelope_error_text(EnvelopeError error);

// "NVE" 0x01 followed directly by the identity's bytes: the additional authenticated data.
Bytes envelope_aad(std::string_view identity);

[[nodiscard]] std::expected<Bytes, SealError> seal_envelope(const DataKey& key, std::string_view identity,
                                                            ByteView plaintext,
                                                            RandomSource& random = system_random_source());

// Never hands back any part of a plaintext whose tag did not verify.
[[nodiscard]] std::expected<Bytes, EnvelopeError> open_envelope(const DataKey& key, std::string_view identity,
                                                                ByteView envelope);

}  // namespace nuvra
