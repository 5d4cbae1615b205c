/*
 * Makes X.509 certificates with P-256 keys in memory through OpenSSL. Constructing the authority
 * builds a self-signed root; each server certificate issued later gets a fresh key of its own and
 * is signed with the root's key. Both go through one builder, which fills in the fields, adds the
 * extensions and signs last. A client can check an issued certificate against the root, which can
 * be written out as PEM for that. An OpenSSL step that reports failure throws, so the test stops
 * there.
 */
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace nuvra::test {

// Certificates made while a test runs: an authority of its own and server certificates it signs, so
// that TLS tests need no files in the tree and nothing from the system's trust store.

struct X509Deleter {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct PrivateKeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using X509Pointer = std::unique_ptr<X509, X509Deleter>;
using PrivateKeyPointer = std::unique_ptr<EVP_PKEY, PrivateKeyDeleter>;

// The key is the private half of this certificate's own key pair, not its signer's. Both are owned
// here, so the struct can be moved but not copied.
struct TestCertificate {
  X509Pointer certificate;
  PrivateKeyPointer key;
};

namespace detail {

inline void require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("making a test certificate failed: ") + what);
}

// OpenSSL reads these certificates for some values: "hash" is computed from the certificate's
// public key, and "keyid:always" takes the issuer's subject key identifier. The public key must
// therefore be set before this call, and the issuer must already carry its identifier.
inline void add_extension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  require(extension != nullptr, value);
  const int added = X509_add_ext(certificate, extension, -1);
  // X509_add_ext stores a copy, so this one is freed here, ahead of the check that may throw.
  X509_EXTENSION_free(extension);
  require(added == 1, value);
}

// A certificate for `key`, valid from a minute ago for an hour, signed by the issuer (itself when
// `issuer` is null).
inline TestCertificate make_certificate(const std::string& common_name, long serial, X509* issuer,
                                        EVP_PKEY* issuer_key,
                                        const std::vector<std::pair<int, std::string>>& extensions) {
  TestCertificate made{X509Pointer(X509_new()), PrivateKeyPointer(EVP_EC_gen("P-256"))};
  X509* certificate = made.certificate.get();
  require(certificate != nullptr && made.key != nullptr, "key");
  require(X509_set_version(certificate, X509_VERSION_3) == 1, "version");
  require(ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial) == 1, "serial");
  require(X509_gmtime_adj(X509_getm_notBefore(certificate), -60) != nullptr, "not before");
  require(X509_gmtime_adj(X509_getm_notAfter(certificate), 3600) != nullptr, "not after");
  require(X509_set_pubkey(certificate, made.key.get()) == 1, "public key");
  X509_NAME* subject = X509_get_subject_name(certificate);
  require(
      X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                                 reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1, 0) == 1,
      "subject");
  // Without an issuer the certificate names itself, which needs the subject to be filled in by
  // now.
  X509* signer = issuer != nullptr ? issuer : certificate;
  require(X509_set_issuer_name(certificate, X509_get_subject_name(signer)) == 1, "issuer");
  for (const auto& [nid, value] : extensions) add_extension(certificate, signer, nid, value.c_str());
  // The signature covers the fields and extensions above, so changing one afterwards would make it
  // invalid. X509_sign returns the signature's size, or 0 on failure.
  require(X509_sign(certificate, issuer_key != nullptr ? issuer_key : made.key.get(), EVP_sha256()) > 0,
          "sign");
  return made;
}

}  // namespace detail

class TestCertificateAuthority {
 public:
  explicit TestCertificateAuthority(const std::string& name)
      : root_(detail::make_certificate(name, 1, nullptr, nullptr,
                                       {{NID_basic_constraints, "critical,CA:TRUE"},
                                        {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                        {NID_subject_key_identifier, "hash"}})) {}

  // A server certificate for the given subject alternative name, e.g. "IP:127.0.0.1".
  TestCertificate issue_server_certificate(const std::string& alternative_name) {
    // The serial is raised before use: the root has 1, so the first server certificate gets 2 and
    // the next 3.
    return detail::make_certificate("nuvra test server", ++last_serial_, root_.certificate.get(),
                                    root_.key.get(),
                                    {{NID_basic_constraints, "critical,CA:FALSE"},
                                     {NID_key_usage, "critical,digitalSignature"},
                                     {NID_ext_key_usage, "serverAuth"},
                                     {NID_subject_alt_name, alternative_name},
                                     {NID_authority_key_identifier, "keyid:always"}});
  }

  // Writes the authority's certificate as PEM, for a client's CA file.
  void write_pem(const std::filesystem::path& path) const {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    detail::require(file != nullptr, "open the CA file");
    const int written = PEM_write_X509(file, root_.certificate.get());
    // Closed before the result is checked, so a failed write does not leave the file open.
    std::fclose(file);
    detail::require(written == 1, "write the CA file");
  }

 private:
  TestCertificate root_;
  long last_serial_ = 1;
};

}  // namespace nuvra::test
