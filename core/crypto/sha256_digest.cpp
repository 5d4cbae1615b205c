/*
 * Hashes bytes piece by piece with OpenSSL and compares the hexadecimal result with a pin; the
 * file check feeds its chunks through the same digest class. A digest runs from construction
 * through updates to one finish. Failures inside OpenSSL stop the program, while file errors are
 * returned to the caller.
 */
#include "core/crypto/sha256_digest.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "core/runtime/fatal.h"
#include "core/text/ascii_case.h"

namespace nuvra {

// Defined here so that the header needs no OpenSSL types.
struct Sha256Digest::Context {
  struct Free {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
  };
  std::unique_ptr<EVP_MD_CTX, Free> md{EVP_MD_CTX_new()};
};

// OpenSSL fails these calls only when it cannot allocate a few hundred bytes: nothing the program can
// go on from.
Sha256Digest::Sha256Digest() : context_(std::make_unique<Context>()) {
  if (!context_->md || EVP_DigestInit_ex(context_->md.get(), EVP_sha256(), nullptr) != 1) {
    fatal("cannot start a SHA-256 digest");
  }
}

// Has to stand where Context is complete, or the unique_ptr could not delete it.
Sha256Digest::~Sha256Digest() = default;

void Sha256Digest::update(std::span<const char> bytes) {
  if (bytes.empty()) return;
  if (EVP_DigestUpdate(context_->md.get(), bytes.data(), bytes.size()) != 1) fatal("SHA-256 digest failed");
}

std::string Sha256Digest::finish_hex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_->md.get(), digest, &length) != 1) fatal("SHA-256 digest failed");
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first, so the byte 0xa5 becomes "a5" and the 32 bytes become 64 digits.
    hex += digits[digest[i] >> 4];
    hex += digits[digest[i] & 0x0f];
  }
  return hex;
}

bool sha256_matches_pin(std::string_view digest_hex, std::string_view pin) {
  return equals_ignoring_ascii_case(digest_hex, pin);
}

std::expected<bool, std::error_code> file_matches_sha256(const std::filesystem::path& path,
                                                         std::string_view expected) {
  struct Close {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  // Cleared so that a value left by an earlier call is not reported as the reason for a failed
  // open; EIO stands in when none is set.
  errno = 0;
  // "e": close-on-exec, so a program started meanwhile does not inherit the descriptor.
  std::unique_ptr<std::FILE, Close> file(std::fopen(path.c_str(), "rbe"));
  if (!file) return std::unexpected(std::error_code(errno != 0 ? errno : EIO, std::generic_category()));

  Sha256Digest digest;
  std::vector<char> chunk(sha256_file_chunk_bytes);
  while (true) {
    const std::size_t read = std::fread(chunk.data(), 1, chunk.size(), file.get());
    digest.update(std::span(chunk.data(), read));
    // A short read means the end or an error, and only ferror tells them apart. A file of exactly
    // 262,144 bytes takes a second read, which returns 0 and ends the loop.
    if (read < chunk.size()) {
      if (std::ferror(file.get())) {
        return std::unexpected(std::error_code(errno != 0 ? errno : EIO, std::generic_category()));
      }
      break;
    }
  }
  return sha256_matches_pin(digest.finish_hex(), expected);
}

}  // namespace nuvra
