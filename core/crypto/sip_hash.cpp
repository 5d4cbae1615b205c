/*
 * Computes a 64-bit SipHash through OpenSSL's MAC interface, with the round counts and output size
 * passed as parameters and the digest bytes then folded into one integer. Any failure aborts the
 * process, so callers have no error to handle.
 */
#include "core/crypto/sip_hash.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace nuvra {
namespace {

struct MacContextFree {
  void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};

}  // namespace

std::uint64_t sip_hash_1_3(std::string_view bytes) {
  // Fetched on the first call and kept; if that fails, the context below stays null and the check
  // before the abort catches it.
  static EVP_MAC* const sip_hash = EVP_MAC_fetch(nullptr, "SIPHASH", nullptr);
  const std::unique_ptr<EVP_MAC_CTX, MacContextFree> context(sip_hash ? EVP_MAC_CTX_new(sip_hash) : nullptr);

  const std::array<unsigned char, 16> key{};
  // The parameters hold pointers to these three locals, so they must stay alive until EVP_MAC_init
  // has read them.
  std::size_t size = 8;
  unsigned int compression_rounds = 1;
  unsigned int finalization_rounds = 3;
  const std::array<OSSL_PARAM, 4> parameters{
      OSSL_PARAM_construct_size_t(OSSL_MAC_PARAM_SIZE, &size),
      OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_C_ROUNDS, &compression_rounds),
      OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_D_ROUNDS, &finalization_rounds), OSSL_PARAM_construct_end()};

  std::array<unsigned char, 8> digest{};
  std::size_t digest_size = 0;
  if (!context || EVP_MAC_init(context.get(), key.data(), key.size(), parameters.data()) != 1 ||
      EVP_MAC_update(context.get(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) !=
          1 ||
      EVP_MAC_final(context.get(), digest.data(), &digest_size, digest.size()) != 1 || digest_size != 8) {
    // OpenSSL 3 always provides SipHash in its default provider; without it nothing can be fingerprinted.
    std::abort();
  }
  std::uint64_t hash = 0;
  // Walks from the last byte to the first, so digest[0] ends up lowest: bytes 01 02 followed by
  // six zeros give 0x0201.
  for (auto byte = digest.rbegin(); byte != digest.rend(); ++byte)
    hash = (hash << 8) | *byte;  // little-endian
  return hash;
}

}  // namespace nuvra
