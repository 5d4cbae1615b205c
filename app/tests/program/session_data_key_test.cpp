// The data key through the session's real Secret Service (gnome-keyring): a fresh install stores a new
// key, the next start reads the same key back, and the reset of all local data removes it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/commands/storage_issue_commands.h"
#include "app/program/data_key_decision.h"
#include "core/stores/store_status.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/linux/secret_service_credential_store.h"

namespace nuvra {
namespace {

TEST(SessionDataKey, AFreshInstallsKeyIsReadBackAtTheNextStartAndGoesWithTheReset) {
  SecretServiceCredentialStore keyring;
  // A leftover of an earlier run of this test would be read as the user's key.
  (void)keyring.delete_secret(data_key_credential_address());
  test::TemporaryFolder data;

  const auto first = decide_data_key(keyring, data.path());
  ASSERT_TRUE(first.has_value()) << data_key_notice_text(first.error());
  const auto stored = keyring.read_secret(data_key_credential_address());
  ASSERT_TRUE(stored.has_value()) << stored.error().text;
  EXPECT_EQ(stored->size(), 44u);

  const auto next_start = decide_data_key(keyring, data.path());
  ASSERT_TRUE(next_start.has_value()) << data_key_notice_text(next_start.error());
  EXPECT_EQ(*next_start, *first);

  // The key is lost as far as this data folder is concerned; the reset deletes the credential.
  add_store_notice(keychain_store_name, data_key_notice_text(DataKeyNotice::KeyMissing));
  EXPECT_EQ(reset_all_local_data(keyring, data.path()), "null");
  clear_store_notices(keychain_store_name);
  const auto after_reset = keyring.read_secret(data_key_credential_address());
  ASSERT_FALSE(after_reset.has_value());
  EXPECT_EQ(after_reset.error().kind, CredentialError::Kind::NotFound);
}

}  // namespace
}  // namespace nuvra
