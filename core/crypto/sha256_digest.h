#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace nuvra {

// Files are hashed in pieces of this size, so that a model of several hundred megabytes never sits in
// memory whole.
inline constexpr std::size_t sha256_file_chunk_bytes = 262'144;

// A SHA-256 fed piece by piece, for a file that streams in and must not be read a second time.
class Sha256Digest {
 public:
  Sha256Digest();
  ~Sha256Digest();
  Sha256Digest(const Sha256Digest&) = delete;
  Sha256Digest& operator=(const Sha256Digest&) = delete;

  void update(std::span<const char> bytes);
  // The digest of everything fed so far as 64 lower-case hexadecimal digits. Ends the digest: call
  // once.
  std::string finish_hex();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

// Whether a digest in hexadecimal matches a pin: the same length and the same text ignoring ASCII
// case, so a pin written in capitals still matches. Anything else, a placeholder included, does not.
bool sha256_matches_pin(std::string_view digest_hex, std::string_view pin);

// Reads the file in sha256_file_chunk_bytes pieces and answers whether its digest matches the pin;
// a file that cannot be opened or read answers the system's error.
[[nodiscard]] std::expected<bool, std::error_code> file_matches_sha256(const std::filesystem::path& path,
                                                                       std::string_view expected);

}  // namespace nuvra
