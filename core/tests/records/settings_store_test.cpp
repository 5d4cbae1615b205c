/*
 * Follows the settings file through opening and saving: missing, sealed, still plain, unparsable
 * and truncated. Opening always yields usable settings, falling back to the defaults when the file
 * gives none. A plain file is encrypted during the open. Content that cannot be read locks the
 * store under its name "settings", and later saves are refused, so the bytes on disk survive. The
 * tests check the returned settings together with the file, the lock and the notices raised.
 */
#include "core/records/settings_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/stores/store_status.h"
#include "core/tests/crypto/test_data_key.h"
#include "core/tests/stores/store_file_test.h"
#include "core/tests/stores/store_notices.h"
#include "core/tests/stores/store_round_trip.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::read_bytes;
using test::TemporaryFolder;
using test::write_bytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

std::vector<std::string> settings_notices() { return test::notices_of("settings"); }

// The store name given here is the one that the locks and notices below are looked up by, so the
// two must stay the same.
class SettingsStore : public test::StoreFileTest {
 protected:
  SettingsStore() : StoreFileTest("settings", "settings.json") {}
};

TEST_F(SettingsStore, MissingFileGivesTheDefaultsAndIsNotCreated) {
  EXPECT_EQ(open_settings_store(path), default_settings());
  // Opening must not write the defaults out; the file first appears with a save.
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SettingsStore, SavedSettingsOpenBack) {
  Settings settings;
  settings.hotkey = Hotkey::RightShift;
  settings.display_name = "Ana";
  ASSERT_TRUE(save_settings_store(settings, path));
  // Comparing with true also rejects an answer that carries an error or no value, which a plain
  // truth test of the result might let through.
  EXPECT_EQ(is_encrypted_store_file(path), true);
  EXPECT_EQ(open_settings_store(path), settings);
}

TEST_F(SettingsStore, LegacyPlainSettingsAreSealedDuringTheOpen) {
  // This is bare JSON with no encryption. Only the two cleanup fields are required, so the fields
  // left out take their defaults.
  write_bytes(path, R"({"cleanup_mode": "raw", "cleanup_level": "high", "language": "english"})");

  const Settings opened = open_settings_store(path);

  EXPECT_EQ(opened.cleanup_mode, CleanupMode::Raw);
  EXPECT_EQ(opened.language, Language::English);
  EXPECT_EQ(is_encrypted_store_file(path), true);
  // The first open replaced the file with its encrypted form, so this second one takes the
  // decrypting path and must give the same settings.
  EXPECT_EQ(open_settings_store(path), opened);
}

TEST_F(SettingsStore, LegacyValuesAreUsedEvenWhenSealingFails) {
  const std::string legacy = R"({"cleanup_mode": "raw", "cleanup_level": "high"})";
  write_bytes(path, legacy);
  lock_store("settings");  // refuses the sealing write

  // The lock stops only the write. The values already read are still returned, and the plain file
  // stays byte for byte as it was, so a later open can try again.
  EXPECT_EQ(open_settings_store(path).cleanup_level, CleanupLevel::High);
  EXPECT_EQ(read_bytes(path), legacy);
}

// The content may be a newer version's or damaged: the defaults run in memory, and the store is
// locked so that no change overwrites the file until the user resets it.
TEST_F(SettingsStore, UnreadableSettingsGiveTheDefaultsAndLockTheFile) {
  // The content is encrypted properly but lacks the required cleanup_level, so decryption succeeds
  // and the failure comes from parsing.
  const std::string missing_level = R"({"cleanup_mode": "raw"})";
  ASSERT_TRUE(save_store_encrypted(path, "settings", as_byte_view(missing_level)));
  const std::string sealed = read_bytes(path);

  EXPECT_EQ(open_settings_store(path), default_settings());

  EXPECT_TRUE(is_store_locked("settings"));
  EXPECT_THAT(settings_notices(),
              ElementsAre("could not parse stored data: cleanup_level: missing required field"));
  // Even a save of the defaults is refused while the lock holds. Without that, the first change
  // made after a failed open would destroy the sealed content.
  const auto saved = save_settings_store(default_settings(), path);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().text, "settings is locked pending storage-key resolution");
  EXPECT_EQ(read_bytes(path), sealed);
}

TEST_F(SettingsStore, ATruncatedEnvelopeLocksWithItsText) {
  // Three bytes are too few for an envelope. They are reported as truncated ciphertext and not
  // treated as plain JSON that failed to parse.
  write_bytes(path, "NVE");
  EXPECT_EQ(open_settings_store(path), default_settings());
  EXPECT_TRUE(is_store_locked("settings"));
  EXPECT_THAT(settings_notices(), ElementsAre("ciphertext truncated"));
}

TEST(SettingsStoreRoundTrip, KeepsEveryField) {
  // Every value differs from its default, so a lost field cannot pass unnoticed. The two history
  // periods also differ from each other, which would reveal a mix-up between them.
  test::expect_store_round_trip(settings_store,
                                Settings{.cleanup_mode = CleanupMode::Raw,
                                         .cleanup_level = CleanupLevel::High,
                                         .asr_model = AsrModel::Base,
                                         .display_name = "Ana",
                                         .email_greeting = "Hola,",
                                         .email_sign_off = "Saludos",
                                         .email_signature = "Ana Ruiz\nNuvra",
                                         .accent_color = "blue",
                                         .background_mode = "light",
                                         .overlay_corner = OverlayCorner::TopRight,
                                         .language = Language::English,
                                         .hotkey = Hotkey::LeftControl,
                                         .history_retention = HistoryRetention::OneYear,
                                         .cloud_history_retention = HistoryRetention::ThreeMonths,
                                         .recording_retention = RecordingRetention::OneWeek,
                                         .crash_reporting_enabled = false,
                                         .usage_insights_enabled = false,
                                         .cloud_provider = CloudProvider::Anthropic,
                                         .cloud_model = "a-model",
                                         .language_chosen = true,
                                         .onboarding_completed = true,
                                         .recording_transcription_enabled = false});
}

}  // namespace
}  // namespace nuvra
