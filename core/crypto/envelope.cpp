/*
 * Seals a plaintext into one AES-256-GCM envelope and opens it again. Both directions take a keyed
 * context first, then set the nonce, feed the additional data, feed the text and deal with the tag
 * last; GCM needs that order. The additional data is rebuilt from the caller's identity on each
 * side, so a mismatch shows up only as a tag that does not verify. Cipher and format failures come
 * back as error values, and the two text functions turn those into messages.
 */
#include "core/crypto/envelope.h"

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

namespace nuvra {
namespace {

constexpr std::array<std::uint8_t, 3> magic{'N', 'V', 'E'};
constexpr std::uint8_t format_version = 0x01;
constexpr std::size_t nonce_size = 12;
constexpr std::size_t tag_size = 16;
// The header gives these sizes as plain numbers; the checks tie them to the layout used here: 3 +
// 1 + 12 = 16 before the ciphertext, and 16 + 16 = 32 in all.
static_assert(envelope_header_size == magic.size() + 1 + nonce_size);
static_assert(envelope_overhead == envelope_header_size + tag_size);

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

enum class Direction { Encrypt, Decrypt };

// Fetched once: an implicit fetch inside every initialisation costs more than sealing a small store.
const EVP_CIPHER* aes_256_gcm() {
  // A failed fetch leaves null here for the rest of the process, which is why keyed_context tests
  // the result on every call.
  static EVP_CIPHER* const cipher = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
  return cipher;
}

// A GCM context holding the key (the context wipes its key schedule when freed). Null when OpenSSL
// refuses it.
CipherContext keyed_context(const DataKey& key, Direction direction) {
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context || aes_256_gcm() == nullptr) return nullptr;
  const int encrypt = direction == Direction::Encrypt ? 1 : 0;
  // The cipher is chosen first without a key, because the nonce length can only be set on a
  // context that already has its cipher. The nonce itself is left to the caller, which supplies it
  // in a further initialisation that keeps this key.
  if (EVP_CipherInit_ex(context.get(), aes_256_gcm(), nullptr, nullptr, nullptr, encrypt) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce_size), nullptr) !=
          1 ||
      EVP_CipherInit_ex(context.get(), nullptr, nullptr, key.bytes().data(), nullptr, encrypt) != 1) {
    return nullptr;
  }
  return context;
}

// Feeds `input` through the cipher into `output` (null for additional data), in pieces that fit
// OpenSSL's int lengths. GCM is a stream mode: every piece comes out as long as it went in.
bool update(EVP_CIPHER_CTX* context, std::uint8_t* output, ByteView input) {
  // Empty input makes no OpenSSL call and counts as success, so an empty plaintext is valid. With
  // pieces of at most 1,073,741,823 bytes, an input of 3 GiB takes three full pieces and a last
  // one of 3 bytes.
  while (!input.empty()) {
    const auto piece = std::min<std::size_t>(input.size(), INT_MAX / 2);
    int written = 0;
    if (EVP_CipherUpdate(context, output, &written, input.data(), static_cast<int>(piece)) != 1) return false;
    // For additional data the pointer has to stay null on every piece, since null is what tells
    // OpenSSL that the bytes are only authenticated.
    if (output != nullptr) output += written;
    input = input.subspan(piece);
  }
  return true;
}

}  // namespace

std::string seal_error_text(SealError error) {
  switch (error) {
    case SealError::NonceUnavailable: return "could not generate a random nonce";
    case SealError::EncryptionFailed: return "encryption failed";
  }
  return "encryption failed";
}

std::string envelope_error_text(EnvelopeError error) {
  switch (error.kind()) {
    case EnvelopeError::Truncated: return "ciphertext truncated";
    case EnvelopeError::NotEnvelope: return "not Nuvra's encrypted format";
    case EnvelopeError::UnsupportedVersion:
      return fmt::format("unsupported format version {}", error.version());
    case EnvelopeError::AuthenticationFailed: break;
  }
  // Opening also ends here when OpenSSL refuses the context or the key, not only when a tag does
  // not match.
  return "authentication failed (wrong key, corruption, tampering, or store-identity mismatch)";
}

// For "settings" this gives 3 + 1 + 8 = 12 bytes. The identity comes last after a prefix of fixed
// length, so it needs no length field or separator.
Bytes envelope_aad(std::string_view identity) {
  Bytes aad(magic.begin(), magic.end());
  aad.push_back(format_version);
  const ByteView identity_bytes = as_byte_view(identity);
  aad.insert(aad.end(), identity_bytes.begin(), identity_bytes.end());
  return aad;
}

std::expected<Bytes, SealError> seal_envelope(const DataKey& key, std::string_view identity,
                                              ByteView plaintext, RandomSource& random) {
  const CipherContext context = keyed_context(key, Direction::Encrypt);
  if (!context) return std::unexpected(SealError::EncryptionFailed);

  // Sized once so that everything is written in place. A 5-byte plaintext gives 37 bytes: header
  // at 0 to 15, ciphertext at 16 to 20, tag at 21 to 36.
  Bytes envelope(envelope_overhead + plaintext.size());
  std::copy(magic.begin(), magic.end(), envelope.begin());
  envelope[magic.size()] = format_version;
  const std::span<std::uint8_t> nonce(envelope.data() + magic.size() + 1, nonce_size);
  // Each seal needs a fresh nonce: two envelopes with the same nonce under one key would break
  // GCM's protection, so a failed source ends the seal before anything is encrypted.
  if (!random.fill(nonce)) return std::unexpected(SealError::NonceUnavailable);

  std::uint8_t* const ciphertext = envelope.data() + envelope_header_size;
  std::uint8_t* const tag = ciphertext + plaintext.size();
  int final_length = 0;
  // The null cipher and key keep what keyed_context set; only the nonce is new. GCM's final step
  // writes no ciphertext, so the tag's place serves as its output pointer, and the tag can be
  // fetched only after that step.
  if (EVP_CipherInit_ex(context.get(), nullptr, nullptr, nullptr, nonce.data(), 1) != 1 ||
      !update(context.get(), nullptr, envelope_aad(identity)) ||
      !update(context.get(), ciphertext, plaintext) ||
      EVP_CipherFinal_ex(context.get(), tag, &final_length) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(tag_size), tag) != 1) {
    return std::unexpected(SealError::EncryptionFailed);
  }
  return envelope;
}

std::expected<Bytes, EnvelopeError> open_envelope(const DataKey& key, std::string_view identity,
                                                  ByteView envelope) {
  // The order of these checks decides which error a damaged file reports.
  if (envelope.size() <= magic.size()) return std::unexpected(EnvelopeError::Truncated);
  if (!std::equal(magic.begin(), magic.end(), envelope.begin())) {
    return std::unexpected(EnvelopeError::NotEnvelope);
  }
  // Judged before the full header length, so a 4-byte input of "NVE" and 0x02 reports an
  // unsupported version, while "NVE" and 0x01 alone reports truncation.
  if (const std::uint8_t version = envelope[magic.size()]; version != format_version) {
    return std::unexpected(EnvelopeError(EnvelopeError::UnsupportedVersion, version));
  }
  if (envelope.size() < envelope_header_size) return std::unexpected(EnvelopeError::Truncated);

  const CipherContext context = keyed_context(key, Direction::Decrypt);
  if (!context) return std::unexpected(EnvelopeError::AuthenticationFailed);
  // Catches 16 to 31 bytes, a whole header without room for a tag, and keeps the subtraction below
  // from wrapping. Exactly 32 bytes is an envelope of an empty plaintext.
  if (envelope.size() < envelope_overhead) return std::unexpected(EnvelopeError::AuthenticationFailed);

  const ByteView nonce = envelope.subspan(magic.size() + 1, nonce_size);
  const ByteView ciphertext = envelope.subspan(envelope_header_size, envelope.size() - envelope_overhead);
  // OpenSSL takes the expected tag through a non-const pointer; it only reads it.
  std::array<std::uint8_t, tag_size> tag{};
  std::copy_n(envelope.end() - tag_size, tag_size, tag.begin());

  Bytes plaintext(ciphertext.size());
  int final_length = 0;
  // The chain stops at the first failure. The expected tag must be set before the final step,
  // because that step does the comparison.
  const bool verified =
      EVP_CipherInit_ex(context.get(), nullptr, nullptr, nullptr, nonce.data(), 0) == 1 &&
      update(context.get(), nullptr, envelope_aad(identity)) &&
      update(context.get(), plaintext.data(), ciphertext) &&
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tag_size), tag.data()) == 1 &&
      EVP_CipherFinal_ex(context.get(), plaintext.data() + plaintext.size(), &final_length) == 1;
  if (!verified) {
    // The text was already decrypted into this buffer before the tag was checked, so it is wiped
    // before the memory is released.
    OPENSSL_cleanse(plaintext.data(), plaintext.size());
    return std::unexpected(EnvelopeError::AuthenticationFailed);
  }
  return plaintext;
}

}  // namespace nuvra
