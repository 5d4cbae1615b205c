// The Secret Service credential store where there is no session bus at all: a console login, a
// service started before the session. Every request is answered at once as Unreachable; GLib is kept
// from finding a bus through the environment (an address, the runtime folder's socket, an X display
// to autolaunch one with).
#include <gtest/gtest.h>

#include "core/tests/support/environment_guard.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/linux/secret_service_credential_store.h"

namespace nuvra {
namespace {

class CredentialStoreWithoutBus : public ::testing::Test {
 protected:
  CredentialStoreWithoutBus() {
    environment.unset("DBUS_SESSION_BUS_ADDRESS");
    environment.unset("DISPLAY");
    environment.set("XDG_RUNTIME_DIR", runtime_folder.path().native());
  }

  test::TemporaryFolder runtime_folder;  // holds no "bus" socket
  test::EnvironmentGuard environment;
  SecretServiceCredentialStore store;
  const CredentialAddress address{"com.nuvra.nuvra", "local-data-key"};
};

TEST_F(CredentialStoreWithoutBus, AnswersEveryRequestAsUnreachable) {
  const auto read = store.read_secret(address);
  ASSERT_FALSE(read.has_value());
  EXPECT_EQ(read.error().kind, CredentialError::Kind::Unreachable) << read.error().text;
  EXPECT_NE(read.error().text.find("session bus"), std::string::npos) << read.error().text;

  const auto written = store.write_secret(address, "q83vEjRWeJq83vEjRWeJq83vEjRWeJq83vEjRWeJq80=");
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error().kind, CredentialError::Kind::Unreachable) << written.error().text;
  EXPECT_EQ(written.error().text.find("q83v"), std::string::npos) << "no secret in an error text";

  const auto deleted = store.delete_secret(address);
  ASSERT_FALSE(deleted.has_value());
  EXPECT_EQ(deleted.error().kind, CredentialError::Kind::Unreachable) << deleted.error().text;
}

TEST_F(CredentialStoreWithoutBus, RefusesWhatCannotBeStoredAsTextBeforeAskingTheService) {
  const auto not_text = store.write_secret(address, std::string("\xff\xfe key", 6));
  ASSERT_FALSE(not_text.has_value());
  EXPECT_EQ(not_text.error().kind, CredentialError::Kind::Failed) << not_text.error().text;

  for (const CredentialAddress& bad : {CredentialAddress{"", "local-data-key"},
                                       CredentialAddress{"com.nuvra.nuvra", std::string("local\0key", 9)}}) {
    const auto read = store.read_secret(bad);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().kind, CredentialError::Kind::Failed) << read.error().text;
  }
}

}  // namespace
}  // namespace nuvra
