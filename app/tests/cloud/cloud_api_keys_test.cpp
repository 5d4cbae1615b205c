#include "app/cloud/cloud_api_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "app/tests/commands/command_rig.h"

namespace nuvra {
namespace {

using test::CommandRig;

TEST(CloudApiKeyHint, ShowsTheLastFourCharactersNotBytes) {
  const struct {
    const char* key;
    const char* hint;
  } cases[] = {
      {"sk-abcdef1234",
       "\u2026"
       "1234"},
      {"ab",
       "\u2026"
       "ab"},
      {"", "\u2026"},
      {"key-\u00e9\u00e8\u00ea\u00eb", "\u2026\u00e9\u00e8\u00ea\u00eb"},
      // A character outside the Basic Multilingual Plane (four UTF-8 bytes, two UTF-16 units) is one.
      {"sk-xyz12\U0001F511",
       "\u2026"
       "z12\U0001F511"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(api_key_hint(c.key), c.hint) << c.key;
  }
}

const CredentialAddress gemini_key{"com.nuvra.nuvra", "gemini"};

TEST(CloudKeyCommands, AKeyIsStoredTrimmedAndShownOnlyAsItsHint) {
  CommandRig rig;
  const CommandReply stored =
      rig.call("set_cloud_key", R"({"provider": "gemini", "key": " \n AIzaSy-secret-9876\u3000\n"})");
  EXPECT_EQ(stored, (CommandReply{false, R"({"has_key":true,"hint":"…9876"})"}));
  EXPECT_EQ(rig.credentials.stored(gemini_key), "AIzaSy-secret-9876");
  EXPECT_EQ(rig.call("cloud_key_status", R"({"provider": "gemini"})").json,
            R"({"has_key":true,"hint":"…9876"})");
  EXPECT_EQ(rig.credentials.stored({"com.nuvra.nuvra", "openai"}), std::nullopt);
  EXPECT_EQ(rig.log.text(), "");
}

TEST(CloudKeyCommands, ABlankKeyIsRefusedAndTheStoredOneKept) {
  CommandRig rig;
  rig.credentials.put(gemini_key, "old-key-1111");
  const CommandReply refused = rig.call("set_cloud_key", R"({"provider": "gemini", "key": "   \t  "})");
  EXPECT_EQ(refused, (CommandReply{true, R"({"code":"no_api_key"})"}));
  EXPECT_EQ(rig.credentials.stored(gemini_key), "old-key-1111");
  EXPECT_EQ(rig.credentials.write_calls(), 0u);
}

TEST(CloudKeyCommands, NoKeyAndBlankKeyReadAsNone) {
  CommandRig rig;
  const std::string none = R"({"has_key":false,"hint":null})";
  EXPECT_EQ(rig.call("cloud_key_status", R"({"provider": "open_ai"})").json, none);
  rig.credentials.put({"com.nuvra.nuvra", "openai"}, "  \n ");
  EXPECT_EQ(rig.call("cloud_key_status", R"({"provider": "open_ai"})").json, none);
  rig.credentials.put({"com.nuvra.nuvra", "openai"}, "\xff\xfe");
  EXPECT_EQ(rig.call("cloud_key_status", R"({"provider": "open_ai"})").json, none);
  EXPECT_EQ(rig.log.text(), "[kovi] cloud key read for openai: stored value is not valid UTF-8\n");
}

TEST(CloudKeyCommands, DeletingTwiceAnswersNoKeyBothTimes) {
  CommandRig rig;
  rig.credentials.put({"com.nuvra.nuvra", "anthropic"}, "sk-ant-1");
  const CommandReply none{false, R"({"has_key":false,"hint":null})"};
  EXPECT_EQ(rig.call("delete_cloud_key", R"({"provider": "anthropic"})"), none);
  EXPECT_EQ(rig.call("delete_cloud_key", R"({"provider": "anthropic"})"), none);
  EXPECT_EQ(rig.credentials.stored({"com.nuvra.nuvra", "anthropic"}), std::nullopt);
}

TEST(CloudKeyCommands, AFailingStoreRefusesWithItsCodeAndLogsNoSecret) {
  CommandRig rig;
  rig.credentials.put(gemini_key, "old-key-1111");
  const CredentialError locked{CredentialError::Kind::Failed, "Secret Service: the keyring is locked"};
  rig.credentials.fail_writes(locked);
  rig.credentials.fail_deletes(locked);
  rig.credentials.fail_reads(locked);

  EXPECT_EQ(rig.call("set_cloud_key", R"({"provider": "gemini", "key": "new-key-2222"})"),
            (CommandReply{true, R"({"code":"key_store_unavailable"})"}));
  EXPECT_EQ(rig.call("delete_cloud_key", R"({"provider": "gemini"})"),
            (CommandReply{true, R"({"code":"key_store_unavailable"})"}));
  EXPECT_EQ(rig.call("cloud_key_status", R"({"provider": "gemini"})"),
            (CommandReply{false, R"({"has_key":false,"hint":null})"}));
  EXPECT_EQ(rig.log.text(),
            "[kovi] cloud key write for gemini failed: Secret Service: the keyring is locked\n"
            "[kovi] cloud key delete for gemini failed: Secret Service: the keyring is locked\n"
            "[kovi] cloud key read for gemini failed: Secret Service: the keyring is locked\n");
  EXPECT_EQ(rig.credentials.stored(gemini_key), "old-key-1111");
}

}  // namespace
}  // namespace nuvra
