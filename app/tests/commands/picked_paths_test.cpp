/*
 * Checks which paths the commands accept from a page: only text that PickedPaths was given before
 * through remember. An attachment may also be absent, and an output folder must still be a
 * directory at the moment it is checked.
 */
#include "app/commands/picked_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

TEST(PickedPaths, AnAttachmentIsNoneOrAFileTheCorePicked) {
  PickedPaths picked;
  picked.remember("/home/ana/Documents/report.pdf");
  EXPECT_TRUE(cloud_attachment_allowed(picked, std::nullopt));
  EXPECT_TRUE(cloud_attachment_allowed(picked, "/home/ana/Documents/report.pdf"));
  // The second path leads to the same file through "..", and the third only adds a space. Both are
  // refused, so paths are compared as given, without being normalised or trimmed.
  for (const char* path : {"/home/ana/.ssh/id_ed25519", "/home/ana/Documents/../Documents/report.pdf",
                           "/home/ana/Documents/report.pdf ", "", "report.pdf"}) {
    EXPECT_FALSE(cloud_attachment_allowed(picked, std::string(path))) << path;
  }
}

TEST(PickedPaths, AnOutputFolderIsOneThePickerAnsweredAndStillAFolder) {
  test::TemporaryFolder folder;
  const std::filesystem::path output = folder / "letters";
  const std::filesystem::path other = folder / "other";
  std::filesystem::create_directories(output);
  std::filesystem::create_directories(other);
  test::write_bytes(folder / "file", "not a folder");

  PickedPaths picked;
  // Three paths are remembered, but only the first is a folder: the second is a file and the third
  // was never created. The folder "other" exists but is not remembered.
  picked.remember(output.string());
  picked.remember((folder / "file").string());
  picked.remember((folder / "gone").string());
  EXPECT_TRUE(bulk_output_folder_allowed(picked, output.string()));
  EXPECT_FALSE(bulk_output_folder_allowed(picked, other.string()));
  EXPECT_FALSE(bulk_output_folder_allowed(picked, (folder / "file").string()));
  EXPECT_FALSE(bulk_output_folder_allowed(picked, (folder / "gone").string()));

  // The same remembered path was accepted a moment ago, so its existence is looked up on each
  // check and not kept from the time of picking.
  std::filesystem::remove(output);
  EXPECT_FALSE(bulk_output_folder_allowed(picked, output.string()));
}

}  // namespace
}  // namespace nuvra
