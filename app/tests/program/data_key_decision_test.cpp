/*
 * Checks how the data key decision turns a credential store, a data folder and a random source
 * into either a usable key or a notice saying why there is none. The fixture supplies a fake
 * store, a temporary folder, predictable random bytes and a captured log. A test puts a credential
 * or files in place, runs the decision, then compares the outcome with what the store holds and
 * how often it was written or deleted. The last tests cover the notice texts and how an outcome is
 * recorded among the store notices, which outlive a single fixture.
 */
#include "app/program/data_key_decision.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/tests/support/captured_log.h"
#include "core/stores/store_status.h"
#include "core/tests/stores/store_notices.h"
#include "core/tests/support/temporary_folder.h"
#include "core/text/base64.h"
#include "platform/fake/fake_credential_store.h"

namespace nuvra {
namespace {

using test::FakeCredentialStore;
using test::notices_of;
using test::write_bytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Fills every key with 0, 1, 2, ...: a new key the test can spell.
class CountingRandomSource final : public RandomSource {
 public:
  // Counting restarts at 0 on each call, so a 32-byte key comes out as the bytes 0 to 31 however
  // often one is made.
  bool fill(std::span<std::uint8_t> out) override {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i);
    return true;
  }
};

// Has to follow the same pattern as CountingRandomSource, since tests compare a newly made key
// with it.
DataKey::Bytes counting_bytes() {
  DataKey::Bytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
  return bytes;
}

std::string base64_of(const DataKey::Bytes& bytes) { return encode_base64(bytes); }

DataKey::Bytes stored_bytes(std::uint8_t fill) {
  DataKey::Bytes bytes{};
  bytes.fill(fill);
  return bytes;
}

// The message is a marker: the failure test looks for it in the log to see that the store's own
// words get there.
CredentialError credential_error(CredentialError::Kind kind) { return {kind, "the keyring says no"}; }

class DataKeyDecisionTest : public ::testing::Test {
 protected:
  // Notices are kept by store name outside the fixture, so they are cleared on both sides of a
  // test. Otherwise one left by another test would break the exact list expected at the end.
  void SetUp() override { clear_store_notices(keychain_store_name); }
  void TearDown() override { clear_store_notices(keychain_store_name); }

  [[nodiscard]] std::expected<DataKey, DataKeyNotice> decide() {
    return decide_data_key(credentials, folder.path(), random, log.file());
  }
  std::optional<std::string> stored() const { return credentials.stored(data_key_credential_address()); }
  // Puts a value in place as if from an earlier run. Tests that expect zero writes after calling
  // this rely on put not being counted as one.
  void store(std::string value) { credentials.put(data_key_credential_address(), std::move(value)); }

  test::TemporaryFolder folder;
  FakeCredentialStore credentials;
  CountingRandomSource random;
  test::CapturedLog log;
};

// The address is spelled out because a key stored under another service or user would not be
// found, and existing encrypted data would then be reported as missing its key.
TEST_F(DataKeyDecisionTest, TheCredentialIsTheApplicationsLocalDataKey) {
  const CredentialAddress address = data_key_credential_address();
  EXPECT_EQ(address.service, "com.nuvra.nuvra");
  EXPECT_EQ(address.user, "local-data-key");
}

TEST_F(DataKeyDecisionTest, AFreshInstallStoresANewKeyAsBase64AndUsesIt) {
  const auto decision = decide();

  ASSERT_TRUE(decision);
  EXPECT_EQ(decision->bytes(), counting_bytes());
  const std::optional<std::string> secret = stored();
  ASSERT_TRUE(secret);
  // 32 bytes make 44 characters: the first 30 bytes give 40, and the last 2 give three more and
  // one "=".
  EXPECT_EQ(secret->size(), 44u);
  EXPECT_TRUE(secret->ends_with("="));
  const std::optional<Bytes> decoded = decode_base64(*secret);
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(std::ranges::equal(*decoded, decision->bytes()));
  EXPECT_THAT(log.text(), Not(HasSubstr(*secret)));
}

TEST_F(DataKeyDecisionTest, AStoredKeyIsReadWithWhiteSpaceAroundItAndNothingIsWritten) {
  const std::string canonical = base64_of(stored_bytes(0x5A));
  for (const std::string& value :
       {canonical, "  " + canonical + "  ", canonical + "\n", "\t" + canonical + "\r\n"}) {
    SCOPED_TRACE(value);
    store(value);
    // Encrypted data beside it changes nothing: the key that sealed it is there.
    write_bytes(folder / "canvas.json", "NVE\x01 sealed");
    const auto decision = decide();
    ASSERT_TRUE(decision);
    EXPECT_EQ(decision->bytes(), stored_bytes(0x5A));
    // The white space is still there: the value is trimmed for reading only, not rewritten in its
    // canonical form.
    EXPECT_EQ(stored(), value);
  }
  EXPECT_EQ(credentials.write_calls(), 0u);
  EXPECT_EQ(credentials.delete_calls(), 0u);
}

TEST_F(DataKeyDecisionTest, AMalformedStoredValueIsRefusedAndLeftInPlace) {
  const std::string key = base64_of(stored_bytes(0x5A));
  // 31, 32 and 33 bytes all encode to 44 characters, with two, one and no "=" at the end, so the
  // length of the text cannot tell them apart; the decoded size has to be checked.
  const Bytes thirty_one(31, 0x5A);
  const Bytes thirty_three(33, 0x5A);
  // The canonical key ends in "Wlo=". Putting "B" (value 1, bits 000001) in place of "o" sets the
  // last two bits, which belong to no byte of a 32-byte key. The entry with a space inside is
  // again 44 characters long.
  const std::string malformed[] = {
      encode_base64(thirty_one),                     // 31 bytes
      encode_base64(thirty_three),                   // 33 bytes
      key.substr(0, 43),                             // the closing "=" missing
      key.substr(0, 42) + "B=",                      // spare bits set: not the one text of those bytes
      "",                                            // nothing
      "   ",                                         // white space only
      key.substr(0, 20) + " " + key.substr(20, 23),  // a space inside
      std::string(43, '_') + "=",                    // the URL-safe alphabet
  };
  for (const std::string& value : malformed) {
    SCOPED_TRACE(value);
    store(value);
    const auto decision = decide();
    ASSERT_FALSE(decision);
    EXPECT_EQ(decision.error(), DataKeyNotice::Malformed);
    // A malformed value counts as a stored key, so it is not replaced by a new one as an absent
    // credential would be.
    EXPECT_EQ(stored(), value);
  }
  EXPECT_EQ(credentials.write_calls(), 0u);
  EXPECT_EQ(credentials.delete_calls(), 0u);
}

// A new key could not open data sealed with a lost one, so signs of such data block making it. The
// last case puts a file where the templates folder belongs, so the search itself fails, and that
// blocks a new key too.
TEST_F(DataKeyDecisionTest, WithoutACredentialNoKeyIsMadeWhileDataMayDependOnALostOne) {
  const struct {
    std::string_view name;
    std::function<void(const std::filesystem::path&)> prepare;
    DataKeyNotice notice;
  } cases[] = {
      {"an encrypted settings file",
       [](const std::filesystem::path& data) { write_bytes(data / "settings.json", "NVE\x01 sealed"); },
       DataKeyNotice::KeyMissing},
      {"a plain document and no documents index",
       [](const std::filesystem::path& data) { write_bytes(data / "documents" / "12.pdf", "%PDF-1.4"); },
       DataKeyNotice::KeyMissing},
      {"a data folder that cannot be looked through",
       [](const std::filesystem::path& data) { write_bytes(data / "templates", "a file, not a folder"); },
       DataKeyNotice::InventoryFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own folder, so files from one cannot decide the next. The credential store
    // is shared and has to stay empty throughout.
    test::TemporaryFolder data;
    c.prepare(data.path());
    const auto decision = decide_data_key(credentials, data.path(), random, log.file());
    ASSERT_FALSE(decision);
    EXPECT_EQ(decision.error(), c.notice);
  }
  EXPECT_EQ(credentials.write_calls(), 0u);
  EXPECT_FALSE(stored());
}

// The same PDF without an index gives KeyMissing above. Here a readable index lists 12.pdf, which
// accounts for the file, so a new key is made and stored.
TEST_F(DataKeyDecisionTest, APlainDocumentItsPlainIndexListsNeedsNoKey) {
  write_bytes(folder / "documents.json", R"({"items":[{"id":12,"file_name":"12.pdf"}]})");
  write_bytes(folder / "documents" / "12.pdf", "%PDF-1.4");
  const auto decision = decide();
  ASSERT_TRUE(decision);
  EXPECT_EQ(stored(), base64_of(counting_bytes()));
}

// The two kinds of read failure give different notices, while both kinds of write failure give
// NotPersisted. A new key that could not be stored is not handed out, since data sealed with it
// would be unreadable after a restart.
TEST_F(DataKeyDecisionTest, ACredentialStoreThatFailsGivesNoKeyAndTouchesNothing) {
  const struct {
    std::string_view name;
    std::function<void(FakeCredentialStore&)> fail;
    DataKeyNotice notice;
  } cases[] = {
      {"a refused read",
       [](FakeCredentialStore& store) { store.fail_reads(credential_error(CredentialError::Kind::Failed)); },
       DataKeyNotice::TemporarilyUnavailable},
      {"an unreachable store",
       [](FakeCredentialStore& store) {
         store.fail_reads(credential_error(CredentialError::Kind::Unreachable));
       },
       DataKeyNotice::Unreachable},
      {"a refused write of the new key",
       [](FakeCredentialStore& store) { store.fail_writes(credential_error(CredentialError::Kind::Failed)); },
       DataKeyNotice::NotPersisted},
      {"an unreachable store at the write",
       [](FakeCredentialStore& store) {
         store.fail_writes(credential_error(CredentialError::Kind::Unreachable));
       },
       DataKeyNotice::NotPersisted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The failure stays set on the store, so each case needs a fresh one.
    FakeCredentialStore store;
    c.fail(store);
    test::CapturedLog failure_log;
    const auto decision = decide_data_key(store, folder.path(), random, failure_log.file());
    ASSERT_FALSE(decision);
    EXPECT_EQ(decision.error(), c.notice);
    EXPECT_FALSE(store.stored(data_key_credential_address()));
    EXPECT_EQ(store.delete_calls(), 0u);
    EXPECT_THAT(failure_log.text(), HasSubstr("the keyring says no"));
    // In the write cases a key had already been made when the store refused it, and that key must
    // not reach the log.
    EXPECT_THAT(failure_log.text(), Not(HasSubstr(base64_of(counting_bytes()))));
  }
}

TEST_F(DataKeyDecisionTest, EachNoticeHasItsTextAndOnlyALostKeyLetsTheDataBeWiped) {
  // is_key_lost_notice is given the text, not the enum value, so rewording a notice can change
  // whether wiping is offered. The two notices about a store that could not be read are not
  // losses: the key may still be there.
  const struct {
    DataKeyNotice notice;
    std::string_view text;
    bool key_lost;
  } cases[] = {
      {DataKeyNotice::KeyMissing, "encryption key missing (existing data may depend on it)", true},
      {DataKeyNotice::InventoryFailed, "couldn't determine if encrypted data exists", true},
      {DataKeyNotice::Malformed, "stored key is malformed", true},
      {DataKeyNotice::NotPersisted, "couldn't persist a new key", true},
      {DataKeyNotice::TemporarilyUnavailable, "temporarily unavailable", false},
      {DataKeyNotice::Unreachable, "unreachable at startup", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(data_key_notice_text(c.notice), c.text);
    EXPECT_EQ(is_key_lost_notice(c.text), c.key_lost) << c.text;
  }
  // A text that belongs to none of the notices does not count as a lost key.
  EXPECT_FALSE(is_key_lost_notice("no encryption key available"));
}

TEST_F(DataKeyDecisionTest, AnOutcomeWithoutAKeyIsRecordedUnderKeychainAndNotLocked) {
  credentials.fail_reads(credential_error(CredentialError::Kind::Failed));
  // The failing read ends in TemporarilyUnavailable, and the next line records a second outcome
  // directly. Both are kept, in the order they were recorded.
  run_data_key_decision(credentials, folder.path());
  apply_data_key_decision(std::unexpected(DataKeyNotice::Malformed));

  EXPECT_THAT(notices_of("keychain"), ElementsAre("temporarily unavailable", "stored key is malformed"));
  EXPECT_FALSE(is_store_locked("keychain"));
}

}  // namespace
}  // namespace nuvra
