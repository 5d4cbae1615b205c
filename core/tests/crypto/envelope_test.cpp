/*
 * Checks that opening reverses sealing under the same key and identity, and that each kind of
 * unusable input gives its own error. Some cases seal a real envelope and open it again after
 * changing the key, the identity or single bytes. Others write the bytes by hand to stop at one
 * particular check and compare the error's text. The cases share no state, so they can run in any
 * order.
 */
#include "core/crypto/envelope.h"

#include <gtest/gtest.h>

#include <string>

#include "core/tests/crypto/envelope_failure_text.h"
#include "core/tests/crypto/failing_random_source.h"

namespace nuvra {
namespace {

using test::authentication_text;

// Equal fill bytes give equal keys, so a case can rebuild its key for opening, while 7 and 8 make
// two different ones.
DataKey key_of(std::uint8_t fill) {
  DataKey::Bytes bytes;
  bytes.fill(fill);
  return DataKey(bytes);
}

// A failed seal is reported here and yields empty bytes, so the calling case goes on to its own
// checks instead of reading a missing value.
Bytes seal(const DataKey& key, std::string_view identity, std::string_view plaintext) {
  auto sealed = seal_envelope(key, identity, as_byte_view(plaintext));
  EXPECT_TRUE(sealed.has_value());
  return sealed.value_or(Bytes{});
}

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string open_error_text(ByteView envelope) {
  const auto opened = open_envelope(key_of(7), "notes", envelope);
  return opened ? "opened" : envelope_error_text(opened.error());
}

TEST(Envelope, SealsToTheLayoutAndOpensBack) {
  const DataKey key = key_of(7);
  const Bytes envelope = seal(key, "settings", R"({"language":"es"})");

  // The JSON text is 17 bytes, and sealing adds 32 whatever the plaintext's length; the empty
  // plaintext below shows the 32 alone.
  ASSERT_EQ(envelope.size(), 17u + 32u);
  EXPECT_EQ(std::string(envelope.begin(), envelope.begin() + 4), std::string("NVE\x01"));
  const auto opened = open_envelope(key, "settings", envelope);
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(as_text_view(*opened), R"({"language":"es"})");
}

TEST(Envelope, EmptyPlaintextSealsToThirtyTwoBytesAndOpensEmpty) {
  const Bytes envelope = seal(key_of(7), "notes", "");
  EXPECT_EQ(envelope.size(), 32u);
  const auto opened = open_envelope(key_of(7), "notes", envelope);
  ASSERT_TRUE(opened.has_value());
  EXPECT_TRUE(opened->empty());
}

// The nonce is drawn anew for each seal, so equal plaintexts cannot be recognised by comparing
// their envelopes.
TEST(Envelope, TwoSealsOfOnePlaintextDifferAndBothOpen) {
  const Bytes first = seal(key_of(7), "notes", "same text");
  const Bytes second = seal(key_of(7), "notes", "same text");
  EXPECT_NE(first, second);
  EXPECT_TRUE(open_envelope(key_of(7), "notes", first).has_value());
  EXPECT_TRUE(open_envelope(key_of(7), "notes", second).has_value());
}

// Fewer than 4 bytes are truncated whatever they hold, so {} never reaches the magic check but
// [1,2 does. The version is judged before the remaining length, which is why four bytes with
// version 2 report the version. Under version 1, 15 bytes are truncated, while 16, the header plus
// 12, get as far as authentication.
TEST(Envelope, OpenChecksRunInOrder) {
  struct Case {
    const char* name;
    Bytes envelope;
    std::string expected;
  };
  const std::string truncated = "ciphertext truncated";
  // The explicit length of 4 matters for version 0: without it the string would end at the NUL and
  // lose its version byte, giving the truncated error instead.
  const Case cases[] = {
      {"empty", {}, truncated},
      {"magic alone", bytes_of("NVE"), truncated},
      {"magic and version, 15 bytes", bytes_of(std::string("NVE\x01", 4) + std::string(11, 'x')), truncated},
      {"version 2", bytes_of(std::string("NVE\x02", 4) + std::string(40, 'x')),
       "unsupported format version 2"},
      {"version 2 alone", bytes_of(std::string("NVE\x02", 4)), "unsupported format version 2"},
      {"version 0", bytes_of(std::string("NVE\x00", 4)), "unsupported format version 0"},
      {"version 255", bytes_of(std::string("NVE\xff", 4)), "unsupported format version 255"},
      {"16 bytes", bytes_of(std::string("NVE\x01", 4) + std::string(12, 'x')), authentication_text},
      {"31 bytes", bytes_of(std::string("NVE\x01", 4) + std::string(27, 'x')), authentication_text},
      {"JSON text", bytes_of(R"({"notes":[]})"), "not Nuvra's encrypted format"},
      {"four bytes of JSON", bytes_of("[1,2"), "not Nuvra's encrypted format"},
      {"empty JSON object", bytes_of("{}"), truncated},
      {"lower-case magic", bytes_of("nve\x01"), "not Nuvra's encrypted format"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(open_error_text(c.envelope), c.expected) << c.name;
  }
}

TEST(Envelope, WrongIdentityOrKeyFailsAuthentication) {
  const Bytes envelope = seal(key_of(7), "notes", "buy milk");
  EXPECT_EQ(open_envelope(key_of(7), "tasks", envelope).error(), EnvelopeError::AuthenticationFailed);
  EXPECT_EQ(open_envelope(key_of(7), "notes ", envelope).error(), EnvelopeError::AuthenticationFailed);
  EXPECT_EQ(open_envelope(key_of(8), "notes", envelope).error(), EnvelopeError::AuthenticationFailed);
}

TEST(Envelope, AnyFlippedBitFromTheNonceOnFailsAuthentication) {
  const Bytes envelope = seal(key_of(7), "document/3", "Dear Ana,\nthe contract is attached.");
  // Starts after the 4 header bytes, where a flip would give a magic or version error instead. The
  // 35-byte plaintext makes a 67-byte envelope, so 63 bytes times 8 bits are tried.
  for (std::size_t byte = 4; byte < envelope.size(); ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      Bytes damaged = envelope;
      damaged[byte] ^= static_cast<std::uint8_t>(1u << bit);
      const auto opened = open_envelope(key_of(7), "document/3", damaged);
      ASSERT_FALSE(opened.has_value()) << "byte " << byte << " bit " << bit;
      ASSERT_EQ(envelope_error_text(opened.error()), authentication_text);
    }
  }
}

TEST(Envelope, TruncatedOrExtendedEnvelopeFailsAuthentication) {
  const Bytes envelope = seal(key_of(7), "notes", "a longer plaintext of some bytes");
  Bytes shorter(envelope.begin(), envelope.end() - 1);
  Bytes longer = envelope;
  longer.push_back(0);
  EXPECT_EQ(open_envelope(key_of(7), "notes", shorter).error(), EnvelopeError::AuthenticationFailed);
  EXPECT_EQ(open_envelope(key_of(7), "notes", longer).error(), EnvelopeError::AuthenticationFailed);
}

// Header and identity are joined without separator or length: 4 bytes plus the 5 of "notes" make
// 9. An accented letter counts as its UTF-8 bytes.
TEST(Envelope, AadIsHeaderFollowedByIdentityBytes) {
  EXPECT_EQ(envelope_aad("notes"), bytes_of(std::string("NVE\x01notes", 9)));
  EXPECT_EQ(envelope_aad(""), bytes_of(std::string("NVE\x01", 4)));
  EXPECT_EQ(envelope_aad("recording/día"), bytes_of(std::string("NVE\x01") + "recording/día"));
}

TEST(Envelope, FailingRandomSourceGivesNonceUnavailable) {
  test::FailingRandomSource failing;
  const auto sealed = seal_envelope(key_of(7), "notes", as_byte_view("text"), failing);
  ASSERT_FALSE(sealed.has_value());
  EXPECT_EQ(sealed.error(), SealError::NonceUnavailable);
  EXPECT_EQ(seal_error_text(sealed.error()), "could not generate a random nonce");
  EXPECT_EQ(seal_error_text(SealError::EncryptionFailed), "encryption failed");
}

}  // namespace
}  // namespace nuvra
