// A snipped screenshot through the session's clipboard: another program (xclip) puts a PNG on the
// CLIPBOARD selection while the snip waits, and the wait hands exactly that file back as the
// attachment, whether the tool is a stand-in of the test or the desktop's own tool chosen by name.
// And the tool a fresh set-up installs, ImageMagick's import, driven by a drag of the session's
// pointer, all the way to the request of a spoken cloud instruction.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "app/actions/cloud_instruction.h"
#include "app/actions/snip_screenshot.h"
#include "app/cloud/cloud_api_keys.h"
#include "app/tests/actions/scripted_cloud_provider.h"
#include "app/tests/commands/command_rig.h"
#include "app/tests/support/captured_log.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/fake/fake_screen_snip.h"
#include "platform/linux/desktop_screen_snip.h"
#include "platform/linux/posix_process_launcher.h"
#include "platform/linux/system_clock.h"
#include "platform/linux/x11_desktop.h"
// Last: Xlib's macros would change what the headers above mean.
#include "app/tests/support/session_pointer.h"

namespace nuvra {
namespace {

// Two RGBA pixels, green and translucent blue.
const std::vector<std::uint8_t> two_pixels_png = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4,
    0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03, 0x7e, 0x77, 0xe9, 0x7f, 0x97, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

class SessionSnipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = open_x11_clipboard();
    ASSERT_TRUE(opened.has_value()) << opened.error();
    clipboard = std::move(*opened);
    xclip = find_program_on_path("xclip");
    ASSERT_TRUE(xclip.has_value()) << "the session needs xclip";
    std::ofstream(png_file, std::ios::binary)
        .write(reinterpret_cast<const char*>(two_pixels_png.data()),
               static_cast<std::streamsize>(two_pixels_png.size()));
  }

  void TearDown() override {
    // Taking the selection over ends the xclip that still hands the picture out.
    if (clipboard) (void)clipboard->write_text("done");
  }

  std::expected<std::optional<CloudImageAttachment>, CloudError> snip(ScreenSnip& tool) {
    return snip_screenshot_png({tool, *clipboard, clock, log.file()});
  }

  test::TemporaryFolder folder;
  std::filesystem::path png_file = folder.path() / "region.png";
  std::unique_ptr<Clipboard> clipboard;
  std::optional<std::filesystem::path> xclip;
  PosixProcessLauncher launcher;
  SystemClock clock;
  test::CapturedLog log;
};

TEST_F(SessionSnipTest, APngThatAnotherProgramPutsOnTheClipboardComesBackAsTheAttachment) {
  std::unique_ptr<ChildProcess> copier;
  test::FakeScreenSnip tool([&] {
    if (!copier) {
      auto started = launcher.launch(
          {.executable = *xclip,
           .arguments = {"-selection", "clipboard", "-t", "image/png", "-i", png_file.string()},
           .error_log = folder.path() / "xclip.log"});
      EXPECT_TRUE(started.has_value());
      if (started) copier = std::move(started->process);
    }
    return true;
  });
  const auto result = snip(tool);
  ASSERT_TRUE(result.has_value()) << log.text();
  ASSERT_TRUE(result->has_value()) << "the snip was given up";
  EXPECT_EQ(**result, (CloudImageAttachment{ImageFormat::Png, two_pixels_png}));
}

TEST_F(SessionSnipTest, TheDesktopsToolIsStartedByItsArgumentsAndItsPictureIsRead) {
  // A stand-in for GNOME's tool that checks it was asked for a region to the clipboard and then
  // copies the picture the way the real one does, through the selection.
  const std::filesystem::path stand_in = folder.path() / "gnome-screenshot";
  {
    std::ofstream script(stand_in);
    script << "#!/bin/sh\n"
           << "[ \"$1\" = -a ] && [ \"$2\" = -c ] && [ $# -eq 2 ] || exit 2\n"
           << "exec '" << xclip->string() << "' -selection clipboard -t image/png -i '" << png_file.string()
           << "'\n";
  }
  std::filesystem::permissions(stand_in, std::filesystem::perms::owner_all);
  const std::unique_ptr<ScreenSnip> tool =
      open_desktop_screen_snip(launcher, [&](std::string_view name) -> std::optional<std::filesystem::path> {
        if (name == "gnome-screenshot") return stand_in;
        return std::nullopt;
      });
  const auto result = snip(*tool);
  ASSERT_TRUE(result.has_value()) << log.text();
  ASSERT_TRUE(result->has_value()) << "the snip was given up";
  EXPECT_EQ((*result)->bytes, two_pixels_png);
}

TEST_F(SessionSnipTest, TextCopiedInsteadOfAPictureIsNoAttachment) {
  test::FakeScreenSnip tool([&] {
    (void)clipboard->write_text("not a picture");
    return true;
  });
  EXPECT_EQ(snip(tool), std::unexpected(CloudError(CloudErrorKind::UnsupportedAttachment)));
  EXPECT_NE(log.text().find("no image on the clipboard after the snip: the clipboard holds no image"),
            std::string::npos)
      << log.text();
}

// The width and height that a PNG's header (its IHDR chunk, first after the signature) states.
std::pair<std::uint32_t, std::uint32_t> png_size(const Bytes& png) {
  const auto big_endian = [&](std::size_t at) {
    return std::uint32_t{png.at(at)} << 24 | std::uint32_t{png.at(at + 1)} << 16 |
           std::uint32_t{png.at(at + 2)} << 8 | std::uint32_t{png.at(at + 3)};
  };
  return {big_endian(16), big_endian(20)};
}

TEST_F(SessionSnipTest, TheRegionDraggedInImportReachesTheCloudInstructionsRequest) {
  using namespace std::chrono_literals;
  test::SessionPointer pointer;
  ASSERT_TRUE(pointer.usable()) << "no X display (run under scripts/ci-session)";
  ASSERT_TRUE(find_program_on_path("import")) << "ImageMagick is not installed (scripts/debian-packages)";
  // Only import, whatever else this machine has: the tool of a fresh set-up.
  const std::unique_ptr<ScreenSnip> tool =
      open_desktop_screen_snip(launcher, [](std::string_view name) -> std::optional<std::filesystem::path> {
        if (name == "import" || name == "xclip") return find_program_on_path(name);
        return std::nullopt;
      });

  test::CommandRig rig;
  test::ScriptedProvider provider;
  provider.answer("A dark rectangle.");
  rig.credentials.put(cloud_key_address(rig.state.live_settings.settings_snapshot().cloud_provider), "sk-1");
  const CloudActionServices& wired = rig.cloud_actions;
  const CloudActionServices services{
      .requests = {wired.requests.credentials, wired.requests.retries,
                   [&](CloudProvider) -> const CloudProviderApi& { return provider; }, log.file()},
      .settings_snapshot = wired.settings_snapshot,
      .history = wired.history,
      .clock = wired.clock,
      .tz_offset_minutes = wired.tz_offset_minutes,
      .windows = wired.windows,
      .foreground_app = wired.foreground_app,
      .keyboard = wired.keyboard,
      .file_dialogs = wired.file_dialogs,
      // The session's own tool, clipboard and time.
      .screenshots = {*tool, *clipboard, clock, log.file()},
      .quick_entry_attachment = wired.quick_entry_attachment,
      .spanish = false,
      .log = log.file(),
  };

  const unsigned long cursor_before = pointer.cursor_serial();
  std::thread instruction(
      [&] { execute_cloud_instruction(services, "describe this", CloudContextMode::Screenshot); });
  // import shows its cross once it holds the pointer; only then is a drag its region.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (pointer.cursor_serial() == cursor_before && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  EXPECT_NE(pointer.cursor_serial(), cursor_before) << "import never took the pointer";
  pointer.drag(100, 120, 300, 270);
  instruction.join();

  const std::vector<CloudRequest> requests = provider.requests();
  ASSERT_EQ(requests.size(), 1u) << log.text();
  ASSERT_EQ(requests[0].attachments.size(), 1u);
  const auto* image = std::get_if<CloudImageAttachment>(&requests[0].attachments[0]);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->format, ImageFormat::Png);
  EXPECT_EQ(png_size(image->bytes), (std::pair<std::uint32_t, std::uint32_t>{200, 150}));
}

}  // namespace
}  // namespace nuvra
