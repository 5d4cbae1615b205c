#pragma once

// DOCX packages for the template tests, written by libzip directly so that they can carry what our own
// writer never writes (stored entries, other dates), and read back the same way.
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/crypto/bytes.h"

namespace nuvra::test {

struct PackageEntry {
  std::string name;
  std::string content;
  bool stored = false;  // kept uncompressed instead of deflated
};

// 2021-06-15 12:34:56 as DOS date and time.
inline constexpr std::uint16_t fixture_dos_date = (41 << 9) | (6 << 5) | 15;
inline constexpr std::uint16_t fixture_dos_time = (12 << 11) | (34 << 5) | (56 / 2);

inline Bytes make_zip(const std::vector<PackageEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
  zip_error_fini(&error);
  if (archive == nullptr) std::abort();
  zip_source_keep(buffer);
  for (const PackageEntry& entry : entries) {
    zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) std::abort();
    const auto at = static_cast<zip_uint64_t>(index);
    zip_set_file_compression(archive, at, entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 1);
    zip_file_set_dostime(archive, at, fixture_dos_time, fixture_dos_date, 0);
    zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, 0100755u << 16);
  }
  if (zip_close(archive) != 0) std::abort();
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(buffer, &stat) != 0 || zip_source_open(buffer) != 0) std::abort();
  Bytes bytes(static_cast<std::size_t>(stat.size));
  if (zip_source_read(buffer, bytes.data(), bytes.size()) != static_cast<zip_int64_t>(bytes.size()))
    std::abort();
  zip_source_close(buffer);
  zip_source_free(buffer);
  return bytes;
}

// Every entry's name and content, in central-directory order.
inline std::vector<std::pair<std::string, std::string>> read_zip(ByteView bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  zip_error_fini(&error);
  if (archive == nullptr) std::abort();
  std::vector<std::pair<std::string, std::string>> entries;
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(zip_get_num_entries(archive, 0)); ++index) {
    zip_stat_t stat;
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (zip_stat_index(archive, index, 0, &stat) != 0 || file == nullptr) std::abort();
    std::string content(static_cast<std::size_t>(stat.size), '\0');
    if (zip_fread(file, content.data(), content.size()) != static_cast<zip_int64_t>(content.size()))
      std::abort();
    zip_fclose(file);
    entries.emplace_back(stat.name, std::move(content));
  }
  zip_discard(archive);
  return entries;
}

// One entry of a package's central directory, read from its bytes.
struct CentralDirectoryEntry {
  std::string name;
  std::uint8_t made_by_system = 0;
  std::uint16_t flags = 0;  // general purpose; for deflate, bits 1 and 2 tell the level (0: normal)
  std::uint16_t method = 0;
  std::uint16_t dos_time = 0;
  std::uint16_t dos_date = 0;
  std::uint32_t external_attributes = 0;
  std::uint16_t extra_field_size = 0;
  std::uint16_t comment_size = 0;
};

inline std::vector<CentralDirectoryEntry> central_directory(ByteView bytes) {
  const auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8); };
  const auto u32 = [&](std::size_t at) { return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16; };
  std::size_t end = bytes.size() - 22;
  while (u32(end) != 0x06054b50) --end;
  std::vector<CentralDirectoryEntry> entries;
  std::size_t at = u32(end + 16);
  for (std::uint16_t count = u16(end + 10); count > 0; --count) {
    if (u32(at) != 0x02014b50) std::abort();
    CentralDirectoryEntry entry;
    entry.made_by_system = bytes[at + 5];
    entry.flags = u16(at + 8);
    entry.method = u16(at + 10);
    entry.dos_time = u16(at + 12);
    entry.dos_date = u16(at + 14);
    const std::uint16_t name_size = u16(at + 28);
    entry.extra_field_size = u16(at + 30);
    entry.comment_size = u16(at + 32);
    entry.external_attributes = u32(at + 38);
    entry.name.assign(reinterpret_cast<const char*>(bytes.data()) + at + 46, name_size);
    entries.push_back(entry);
    at += 46 + name_size + entry.extra_field_size + entry.comment_size;
  }
  return entries;
}

// Overwrites the uncompressed size that every local and central header of the package declares.
inline void declare_uncompressed_size(Bytes& bytes, std::uint32_t size) {
  const auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                      static_cast<std::uint32_t>(bytes[at + 3]) << 24);
  };
  const auto put = [&](std::size_t at) { std::memcpy(bytes.data() + at, &size, sizeof size); };
  for (std::size_t at = 0; at + 46 <= bytes.size(); ++at) {
    if (u32(at) == 0x04034b50) put(at + 22);
    if (u32(at) == 0x02014b50) put(at + 24);
  }
}

inline constexpr std::string_view word_namespace =
    R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

// A body part around the given paragraphs.
inline std::string document_xml(std::string_view paragraphs) {
  return std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\r\n<w:document " +
         std::string(word_namespace) + "><w:body>" + std::string(paragraphs) + "</w:body></w:document>";
}

// A header or footer part around the given paragraphs.
inline std::string header_xml(std::string_view paragraphs) {
  return "<w:hdr " + std::string(word_namespace) + ">" + std::string(paragraphs) + "</w:hdr>";
}

// One paragraph of one plain run.
inline std::string paragraph(std::string_view text) {
  return "<w:p><w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p>";
}

// The package around a body and any further entries, in the order given after the fixed ones.
inline Bytes make_docx(std::string_view body, std::vector<PackageEntry> more = {}) {
  std::vector<PackageEntry> entries{
      {"[Content_Types].xml",
       R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
      {"_rels/.rels", R"(<?xml version="1.0"?><Relationships/>)"},
      {"word/document.xml", document_xml(body)},
  };
  for (PackageEntry& entry : more) entries.push_back(std::move(entry));
  return make_zip(entries);
}

}  // namespace nuvra::test
