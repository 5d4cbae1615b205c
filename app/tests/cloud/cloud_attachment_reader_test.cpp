#include "app/cloud/cloud_attachment_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

constexpr std::uint64_t any_size = 1u << 20;

TEST(CloudAttachmentReader, TellsTheKindByContentNotByName) {
  TemporaryFolder folder;
  test::CapturedLog log;
  const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "rest";
  const std::string pdf = "%PDF-1.7\n\xff\xfe binary";

  EXPECT_EQ(read_cloud_attachment(write_attachment_file(folder, "notes.txt", png), any_size, log.file()),
            CloudAttachment(CloudImageAttachment{ImageFormat::Png, bytes_from(png)}));
  EXPECT_EQ(read_cloud_attachment(write_attachment_file(folder, "scan.png", pdf), any_size, log.file()),
            CloudAttachment(CloudPdfAttachment{"scan.png", bytes_from(pdf)}));
  // Shorter than "%PDF-": a text.
  EXPECT_EQ(read_cloud_attachment(write_attachment_file(folder, "short.pdf", "%PDF"), any_size, log.file()),
            CloudAttachment(CloudTextAttachment{"short.pdf", "%PDF"}));
  EXPECT_EQ(read_cloud_attachment(write_attachment_file(folder, "bad\xff.pdf", pdf), any_size, log.file()),
            CloudAttachment(CloudPdfAttachment{"document", bytes_from(pdf)}));
  EXPECT_EQ(log.text(), "");
}

TEST(CloudAttachmentReader, BinaryOrUnreadableFilesAreUnsupported) {
  TemporaryFolder folder;
  test::CapturedLog log;
  const CloudError unsupported(CloudErrorKind::UnsupportedAttachment);
  EXPECT_EQ(read_cloud_attachment(write_attachment_file(folder, "blob.bin", "\x01\xff\xfe\x80"), any_size,
                                  log.file()),
            std::unexpected(unsupported));
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(read_cloud_attachment(folder / "missing.pdf", any_size, log.file()),
            std::unexpected(unsupported));
  EXPECT_EQ(log.text(), "[kovi] cloud attachment unreadable: No such file or directory\n");
}

// Checked before it is read: a file over the provider's limit is too_large with that limit, a FIFO
// (which would block the reader for ever) is unsupported. A file of the limit exactly is read.
TEST(CloudAttachmentReader, AFileOverTheLimitOrNotARegularFileIsRefusedUnread) {
  TemporaryFolder folder;
  test::CapturedLog log;
  const std::filesystem::path notes = write_attachment_file(folder, "notes.txt", std::string(2048, 'a'));
  EXPECT_EQ(read_cloud_attachment(notes, 2048, log.file()),
            CloudAttachment(CloudTextAttachment{"notes.txt", std::string(2048, 'a')}));
  EXPECT_EQ(read_cloud_attachment(notes, 2047, log.file()), std::unexpected(CloudError::too_large(1)));
  EXPECT_EQ(log.text(), "[kovi] cloud attachment over the provider's limit of 2047 bytes\n");

  ASSERT_EQ(::mkfifo((folder / "pipe.pdf").c_str(), 0600), 0);
  EXPECT_EQ(read_cloud_attachment(folder / "pipe.pdf", any_size, log.file()),
            std::unexpected(CloudError(CloudErrorKind::UnsupportedAttachment)));
}

}  // namespace
}  // namespace nuvra
