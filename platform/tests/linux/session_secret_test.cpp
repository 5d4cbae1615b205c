// The session's keyring is an unlocked Secret Service: a secret goes in, comes back byte for byte
// (also outside ASCII) and is gone once cleared.
#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <memory>
#include <string>

namespace nuvra {
namespace {

struct SchemaUnref {
  void operator()(SecretSchema* schema) const { secret_schema_unref(schema); }
};
struct PasswordFree {
  void operator()(gchar* password) const { secret_password_free(password); }
};
using Password = std::unique_ptr<gchar, PasswordFree>;

// Accepts null because the messages below are also built when a call fails without setting an
// error.
std::string describe(const GError* error) { return error != nullptr ? error->message : "no error"; }

TEST(SessionSecretStore, StoresReadsAndClearsASecret) {
  // The attribute list is variadic and ends at the null pointer. The store, lookup and clear calls
  // below end theirs the same way.
  const std::unique_ptr<SecretSchema, SchemaUnref> schema(secret_schema_new(
      "org.nuvra.SessionTest", SECRET_SCHEMA_NONE, "account", SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr));
  const std::string secret = "sk-test-123 üñí Straße 日本語";
  // Shared by all the calls and freed at the end of the scope. GLib expects it to be null on entry
  // to a call, which is why the test stops as soon as one is set.
  g_autoptr(GError) error = nullptr;

  ASSERT_TRUE(secret_password_store_sync(schema.get(), SECRET_COLLECTION_DEFAULT, "Nuvra session test",
                                         secret.c_str(), nullptr, &error, "account", "session-test", nullptr))
      << describe(error) << " (run under scripts/ci-session)";

  const Password stored(
      secret_password_lookup_sync(schema.get(), nullptr, &error, "account", "session-test", nullptr));
  // A lookup returns null both when it fails and when nothing matches, so the error is checked
  // before the result.
  ASSERT_EQ(error, nullptr) << describe(error);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(std::string(stored.get()), secret);

  EXPECT_TRUE(secret_password_clear_sync(schema.get(), nullptr, &error, "account", "session-test", nullptr))
      << describe(error);
  ASSERT_EQ(error, nullptr) << describe(error);

  const Password cleared(
      secret_password_lookup_sync(schema.get(), nullptr, &error, "account", "session-test", nullptr));
  EXPECT_EQ(error, nullptr) << describe(error);
  // Null together with no error means the secret is gone, not that the lookup failed.
  EXPECT_EQ(cleared, nullptr);
}

}  // namespace
}  // namespace nuvra
