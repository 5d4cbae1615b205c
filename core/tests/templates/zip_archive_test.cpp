/*
 * Writes archives with ZipWriter, reads them with ZipReader and checks both against the
 * independent test zip helpers. For the writer, the entries go in one by one and finish() gives
 * the bytes, which must be the same for the same entries. For the reader, opening checks the
 * archive as a whole and the entry count, while checksums and sizes come into play when an entry
 * is read.
 */
#include "core/templates/zip_archive.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/tests/templates/docx_package.h"

namespace nuvra {
namespace {

using test::PackageEntry;

// Each read adds to the reader's running total, so this helper suits archives that stay within the
// limits as a whole.
std::vector<std::pair<std::string, std::string>> read_with_reader(ZipReader& reader) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (std::size_t index = 0; index < reader.entry_count(); ++index) {
    entries.emplace_back(reader.entry_name(index), reader.read_entry(index).value());
  }
  return entries;
}

TEST(ZipWriter, EntriesAreDeflatedDatedTheFirstDayOf1980AndOwnerWritableInTheOrderAdded) {
  // The entries include an empty one, a non-ASCII name and content with a NUL byte, which needs
  // its explicit length of 3. The name is split because the d after \xA9 would be read as another
  // hex digit.
  const std::vector<std::pair<std::string, std::string>> entries{
      {"[Content_Types].xml", "<Types/>"},
      {"word/document.xml", std::string(5000, 'x') + "end"},
      {"word/media/empty.bin", ""},
      {"word/m\xC3\xA9"
       "dia.xml",
       std::string("\x00\x01\x02", 3)},
  };
  const auto write = [&] {
    auto writer = ZipWriter::create().value();
    for (const auto& [name, content] : entries) EXPECT_TRUE(writer.add_entry(name, content).has_value());
    return writer.finish().value();
  };
  const Bytes bytes = write();
  EXPECT_EQ(test::read_zip(bytes), entries);
  EXPECT_EQ(write(), bytes) << "the same entries give the same bytes";

  const auto directory = test::central_directory(bytes);
  ASSERT_EQ(directory.size(), entries.size());
  for (const auto& entry : directory) {
    EXPECT_EQ(entry.method, ZIP_CM_DEFLATE) << entry.name;
    // For deflate, bits 1 and 2 of the flags record the compression level, and zero stands for
    // normal.
    EXPECT_EQ(entry.flags & 0b110, 0) << entry.name << ": deflated at the normal level, not libzip's 9";
    EXPECT_EQ(entry.dos_date, 0x0021) << entry.name;
    EXPECT_EQ(entry.dos_time, 0) << entry.name;
    EXPECT_EQ(entry.made_by_system, ZIP_OPSYS_UNIX) << entry.name;
    EXPECT_EQ(entry.external_attributes, 0100644u << 16) << entry.name;
    // Extra fields can carry further timestamps, which would make the bytes differ from one run to
    // the next.
    EXPECT_EQ(entry.extra_field_size, 0) << entry.name;
    EXPECT_EQ(entry.comment_size, 0) << entry.name;
  }
  EXPECT_LT(bytes.size(), 1000u) << "the repeated text is compressed";
}

TEST(ZipWriter, AnArchiveWithoutEntriesIsEmptyAndANameGivenTwiceFails) {
  auto empty = ZipWriter::create().value();
  // Finishing without entries is no error, and the result can be opened again.
  const Bytes bytes = empty.finish().value();
  auto reader = ZipReader::open(bytes);
  ASSERT_TRUE(reader.has_value());
  EXPECT_EQ(reader->entry_count(), 0u);

  auto writer = ZipWriter::create().value();
  EXPECT_TRUE(writer.add_entry("a.xml", "1").has_value());
  // The second use of a name is refused when it is added, before finish() is called.
  EXPECT_EQ(writer.add_entry("a.xml", "2"), std::unexpected(ZipError::WriteFailed));
}

TEST(ZipReader, ReadsEntriesInCentralDirectoryOrderWhateverTheirCompression) {
  // The first entry is stored and the second deflated. Their names are out of alphabetical order,
  // so a reader that sorted them would fail.
  const Bytes bytes =
      test::make_zip({{"b.xml", "<b/>", true}, {"a.xml", std::string(3000, 'a')}, {"c/", ""}});
  auto reader = ZipReader::open(bytes).value();
  EXPECT_EQ(read_with_reader(reader), (std::vector<std::pair<std::string, std::string>>{
                                          {"b.xml", "<b/>"}, {"a.xml", std::string(3000, 'a')}, {"c/", ""}}));
  // Index 3 is one past the last entry and must give an error instead of a read out of range.
  EXPECT_EQ(reader.read_entry(3), std::unexpected(ZipError::Unreadable));
}

TEST(ZipReader, BytesThatAreNoArchiveOrDamagedEntriesFailCleanly) {
  EXPECT_EQ(ZipReader::open({}).value().entry_count(), 0u) << "libzip reads no bytes as an empty archive";
  // The first sample starts like a local file header, and the last is the bare four-byte signature
  // of the end record. Both have to fail on opening, not on the first read.
  for (const std::string_view bytes :
       {std::string_view("PK\x03\x04 not really"), std::string_view("<w:document/>"),
        std::string_view("PK\x05\x06", 4)}) {
    EXPECT_EQ(ZipReader::open(as_byte_view(bytes)).error(), ZipError::NotAnArchive);
  }

  Bytes damaged = test::make_zip({{"a.txt", "hello, world", true}});
  const std::string_view text(reinterpret_cast<const char*>(damaged.data()), damaged.size());
  damaged[text.find("hello")] = 'j';
  // The directory is intact, so opening works and the damage shows when the entry is read.
  auto reader = ZipReader::open(damaged).value();
  EXPECT_EQ(reader.read_entry(0), std::unexpected(ZipError::Unreadable)) << "the checksum no longer matches";
}

TEST(ZipReader, LimitsCountTheBytesInflatedNotTheSizesDeclared) {
  // Small limits let each one be passed with little data: 3 entries, 100 bytes in one entry and
  // 250 in all.
  const ZipLimits limits{.max_entries = 3, .max_entry_size = 100, .max_total_size = 250};

  const Bytes four = test::make_zip({{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}});
  EXPECT_EQ(ZipReader::open(four, limits).error(), ZipError::TooManyEntries);

  // 100 bytes are exactly at the entry limit and pass; 101 do not.
  const Bytes sizes = test::make_zip({{"100", std::string(100, 'a')}, {"101", std::string(101, 'b')}});
  auto reader = ZipReader::open(sizes, limits).value();
  EXPECT_EQ(reader.read_entry(0).value().size(), 100u);
  EXPECT_EQ(reader.read_entry(1), std::unexpected(ZipError::TooLarge));

  const Bytes three = test::make_zip(
      {{"a", std::string(100, 'a')}, {"b", std::string(100, 'b')}, {"c", std::string(100, 'c')}});
  // A new reader starts its total from zero. Two reads make 200 bytes, within 250, and the third
  // would make 300 although each entry is within its own limit.
  reader = ZipReader::open(three, limits).value();
  EXPECT_TRUE(reader.read_entry(0).has_value());
  EXPECT_TRUE(reader.read_entry(1).has_value());
  EXPECT_EQ(reader.read_entry(2), std::unexpected(ZipError::TooLarge)) << "300 bytes in all";

  Bytes lying = test::make_zip({{"bomb", std::string(100'000, 'z')}});
  // The declared 10 bytes are under every limit, so the refusal has to come from counting while
  // the 100,000 bytes are inflated.
  test::declare_uncompressed_size(lying, 10);
  reader = ZipReader::open(lying, limits).value();
  EXPECT_EQ(reader.read_entry(0), std::unexpected(ZipError::TooLarge));
}

}  // namespace
}  // namespace nuvra
