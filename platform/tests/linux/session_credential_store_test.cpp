// The Secret Service credential store against the session's unlocked gnome-keyring
// (scripts/ci-session).
#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <string>

#include "core/tests/support/temporary_folder.h"
#include "platform/linux/posix_process_launcher.h"
#include "platform/linux/secret_service_credential_store.h"

namespace nuvra {
namespace {

// Addresses of this run only, so that a run that stopped half-way leaves nothing for the next.
CredentialAddress session_address(std::string_view user) {
  // With process id 4242 the service becomes "com.nuvra.nuvra.session-test-4242". Tests in one
  // process share that service, so only the user part keeps their entries apart.
  return {"com.nuvra.nuvra.session-test-" + std::to_string(::getpid()), std::string(user)};
}

// What `secret-tool lookup service S user U` prints: the keyring's own tool sees the secret as text
// under the two attributes.
std::string secret_tool_lookup(const CredentialAddress& address) {
  // Declared before the process, so the folder holding its log is removed only after the process
  // object is gone.
  test::TemporaryFolder folder;
  PosixProcessLauncher launcher;
  auto launched = launcher.launch(
      {"/usr/bin/secret-tool", {"lookup", "service", address.service, "user", address.user}, folder / "log"});
  // The launch error goes back as the output: it cannot equal a stored secret, so the caller's
  // comparison fails and shows the reason.
  if (!launched) return "secret-tool: " + launched.error();
  std::string output;
  std::array<char, 256> buffer;
  for (;;) {
    const auto count = launched->process->read_output(buffer, 10'000);
    // A failed read ends the loop just as the end of the output does. What came before it is still
    // returned, and a cut-off secret then fails the comparison.
    if (!count || *count == 0) break;
    output.append(buffer.data(), *count);
  }
  return output;
}

TEST(SessionCredentialStore, StoresReplacesAndDeletesASecret) {
  SecretServiceCredentialStore store;
  const CredentialAddress address = session_address("local-data-key");
  // Characters of two and three UTF-8 bytes show whether the text survives both the store and the
  // keyring's tool byte for byte.
  const std::string secret = "sk-test-123 üñí Straße 日本語";

  ASSERT_TRUE(store.write_secret(address, secret).has_value()) << "run under scripts/ci-session";
  auto read = store.read_secret(address);
  ASSERT_TRUE(read.has_value()) << read.error().text;
  EXPECT_EQ(*read, secret);
  EXPECT_EQ(secret_tool_lookup(address), secret);

  const std::string replacement = "q83vEjRWeJq83vEjRWeJq83vEjRWeJq83vEjRWeJq80=";
  // Written to the same address without a delete in between, so this has to take the place of the
  // first secret.
  ASSERT_TRUE(store.write_secret(address, replacement).has_value());
  read = store.read_secret(address);
  ASSERT_TRUE(read.has_value()) << read.error().text;
  EXPECT_EQ(*read, replacement);

  // One delete must leave nothing to read. Had the second write added an item beside the first,
  // the older secret could surface here.
  ASSERT_TRUE(store.delete_secret(address).has_value());
  read = store.read_secret(address);
  ASSERT_FALSE(read.has_value());
  EXPECT_EQ(read.error().kind, CredentialError::Kind::NotFound) << read.error().text;
  // Deleting what is already gone is reported as NotFound, not as a success.
  const auto deleted_again = store.delete_secret(address);
  ASSERT_FALSE(deleted_again.has_value());
  EXPECT_EQ(deleted_again.error().kind, CredentialError::Kind::NotFound) << deleted_again.error().text;
}

TEST(SessionCredentialStore, KeepsSecretsOfDifferentAddressesApart) {
  SecretServiceCredentialStore store;
  const CredentialAddress first = session_address("first");
  const CredentialAddress second = session_address("second");
  // Differs from the first address in the service alone, so a lookup matching only the user would
  // wrongly find "one".
  const CredentialAddress other_service{first.service + "-other", first.user};

  ASSERT_TRUE(store.write_secret(first, "one").has_value()) << "run under scripts/ci-session";
  ASSERT_TRUE(store.write_secret(second, "two").has_value());
  // A failed read becomes "?", which matches neither secret: the check fails, but the test goes on
  // to its deletes.
  EXPECT_EQ(store.read_secret(first).value_or("?"), "one");
  EXPECT_EQ(store.read_secret(second).value_or("?"), "two");

  const auto never_written = store.read_secret(other_service);
  ASSERT_FALSE(never_written.has_value());
  EXPECT_EQ(never_written.error().kind, CredentialError::Kind::NotFound) << never_written.error().text;

  ASSERT_TRUE(store.delete_secret(first).has_value());
  EXPECT_EQ(store.read_secret(second).value_or("?"), "two") << "deleting one leaves the other";
  ASSERT_TRUE(store.delete_secret(second).has_value());
}

}  // namespace
}  // namespace nuvra
