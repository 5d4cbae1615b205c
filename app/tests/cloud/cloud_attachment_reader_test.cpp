#include "app/cloud/cloud_attachment_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <variant>

#include "app/tests/support/captured_log.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::TemporaryFolder;

std::filesystem::path write_attachment_file(const TemporaryFolder& folder, const std::string& name,
                                            const std::string& bytes) {
  const std::filesystem::path path = folder / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

Bytes bytes_from(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(CloudAttachmentReader, TellsTheKindByContentNotByName) {
  TemporaryFolder folder;
  test::CapturedLog log;
  const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "rest";
  const std::string pdf = "%PDF-1.7\n\xff\xfe binary";

  EXPECT_EQ(read_cloud_attachment(write_attachment_file(folder, "notes.txt", png), log.file()),
            CloudAttachment(CloudImageAttachment{ImageFormat::Png, bytes_from(png)}));
  EXPECT_EQ(read_cloud_attachment(write_attachment_file(folder, "scan.png", pdf), log.file()),
            CloudAttachment(CloudPdfAttachment{"scan.png", bytes_from(pdf)}));
  // Shorter than "%PDF-": a text.
  EXPECT_EQ(read_cloud_attachment(write_attachment_file(folder, "short.pdf", "%PDF"), log.file()),
            CloudAttachment(CloudTextAttachment{"short.pdf", "%PDF"}));
  EXPECT_EQ(read_cloud_attachment(write_attachment_file(folder, "bad\xff.pdf", pdf), log.file()),
            CloudAttachment(CloudPdfAttachment{"document", bytes_from(pdf)}));
  EXPECT_EQ(log.text(), "");
}

TEST(CloudAttachmentReader, BinaryOrUnreadableFilesAreUnsupported) {
  TemporaryFolder folder;
  test::CapturedLog log;
  const CloudError unsupported(CloudErrorKind::UnsupportedAttachment);
  EXPECT_EQ(read_cloud_attachment(write_attachment_file(folder, "blob.bin", "\x01\xff\xfe\x80"), log.file()),
            std::unexpected(unsupported));
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(read_cloud_attachment(folder / "missing.pdf", log.file()), std::unexpected(unsupported));
  EXPECT_EQ(log.text(), "[kovi] cloud attachment unreadable: No such file or directory\n");
}

}  // namespace
}  // namespace nuvra
