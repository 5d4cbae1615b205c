/*
 * Tests two microphone helpers against fakes: one decides from the default input's name and bus
 * whether it is Bluetooth, the other asks the shell to open the sound settings. Neither reports a
 * failure to its caller: the first answers false and the second writes a line to stderr.
 */
#include "app/commands/microphone_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_audio_input.h"
#include "platform/fake/fake_shell.h"

namespace nuvra {
namespace {

using nuvra::test::FakeAudioInput;
using nuvra::test::FakeShell;

TEST(MicrophoneChecks, ABluetoothMicrophoneIsKnownByItsBusOrItsBlueZName) {
  // Either sign is enough: a BlueZ name with an empty bus counts, and so does a USB name on a
  // Bluetooth bus. The bus must match as a whole, so bluetoothx does not.
  const struct {
    const char* name;
    const char* bus;
    bool bluetooth;
  } cases[] = {
      {"bluez_input.00_1B_66_AA_BB_CC.0", "", true},
      {"bluez_source.00_1B_66_AA_BB_CC.handsfree_head_unit", "bluetooth", true},
      {"alsa_input.usb-Headset", " Bluetooth ", true},  // trimmed, any letter case
      {" BLUEZ_input.x", "", true},
      {"alsa_input.pci-0000_00_1f.3.analog-stereo", "pci", false},
      {"alsa_input.usb-Blue_Yeti", "usb", false},
      {"vsink.monitor", "", false},
      {"bluez", "", false},  // not BlueZ's form of name
      {"alsa_input.x", "bluetoothx", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    FakeAudioInput::Script script;
    script.properties = {c.name, c.bus};
    FakeAudioInput input(script);
    EXPECT_EQ(default_mic_is_bluetooth(input), c.bluetooth) << "'" << c.name << "' on '" << c.bus << "'";
  }
}

TEST(MicrophoneChecks, NoMicrophoneOrNoSoundServerIsNotBluetooth) {
  FakeAudioInput::Script none;
  none.has_device = false;
  // These would count as Bluetooth, so the false answer can only come from the missing device.
  none.properties = {"bluez_input.x", "bluetooth"};
  FakeAudioInput no_device(none);
  EXPECT_FALSE(default_mic_is_bluetooth(no_device));

  FakeAudioInput::Script unreachable;
  // Here the device query itself fails, and that too must give false.
  unreachable.device_error = "Connection refused";
  unreachable.properties = {"bluez_input.x", "bluetooth"};
  FakeAudioInput no_server(unreachable);
  EXPECT_FALSE(default_mic_is_bluetooth(no_server));
}

TEST(MicrophoneChecks, RequestingTheMicrophoneOpensTheSoundSettingsAndOnlyLogsAFailure) {
  FakeShell shell;
  ::testing::internal::CaptureStderr();
  request_microphone(shell);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(shell.sound_settings_requests(), 1u);

  // Reading the captured text ended the capture, so a new one starts before the failing request.
  shell.fail_sound_settings("no sound settings program is installed");
  ::testing::internal::CaptureStderr();
  request_microphone(shell);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[kovi:win] couldn't open microphone settings: no sound settings program is installed\n");
  // The failed request is counted too.
  EXPECT_EQ(shell.sound_settings_requests(), 2u);
}

}  // namespace
}  // namespace nuvra
