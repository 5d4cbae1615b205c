/*
 * Reads and writes ZIP packages held in memory, leaving the format itself to libzip. The reader
 * copies all entry names on opening and inflates an entry only when asked, counting each one read
 * in full towards a shared total. The writer stores contents and settings as entries are added;
 * libzip compresses them when finish() closes the archive, and the result is then read back from
 * the buffer. Each class keeps its libzip handles in a State whose destructor releases what is
 * still held, so early returns after that need no clean-up.
 */
#include "core/templates/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <deque>

namespace nuvra {
namespace {

// 1980-01-01 00:00:00, the earliest time a ZIP entry can carry.
constexpr zip_uint16_t dos_date_1980_01_01 = 0x0021;
constexpr zip_uint16_t dos_time_midnight = 0;
// Octal: 0100000 marks a regular file and 0644 is its permissions. ZIP keeps a Unix mode in the
// upper 16 bits of the external attributes, hence the shift where this is used.
constexpr zip_uint32_t regular_file_rw_r_r = 0100644;
constexpr zip_uint32_t deflate_level = 6;

constexpr std::size_t read_chunk = 64 * 1024;

}  // namespace

struct ZipReader::State {
  zip_t* archive = nullptr;
  std::vector<std::string> names;
  ZipLimits limits;
  std::uint64_t total_read = 0;

  ~State() {
    // Discarding closes the archive without writing anything.
    if (archive != nullptr) zip_discard(archive);
  }
};

ZipReader::ZipReader(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defaulted here and not in the header, because unique_ptr can destroy a State only where that
// type is complete.
ZipReader::ZipReader(ZipReader&&) noexcept = default;
ZipReader& ZipReader::operator=(ZipReader&&) noexcept = default;
ZipReader::~ZipReader() = default;

std::expected<ZipReader, ZipError> ZipReader::open(ByteView bytes, const ZipLimits& limits) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the bytes. It reads them in place, which is why they must
  // outlive the reader.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    zip_error_fini(&error);
    return std::unexpected(ZipError::NotAnArchive);
  }
  auto state = std::make_unique<State>();
  state->limits = limits;
  state->archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (state->archive == nullptr) {
    // A failed open leaves the source with us; after a successful one the archive owns it and it
    // must not be freed here.
    zip_source_free(source);
    return std::unexpected(ZipError::NotAnArchive);
  }
  const zip_int64_t count = zip_get_num_entries(state->archive, 0);
  if (count < 0) return std::unexpected(ZipError::NotAnArchive);
  // Checked before any name is copied, so a huge count costs no memory for names.
  if (static_cast<std::uint64_t>(count) > limits.max_entries)
    return std::unexpected(ZipError::TooManyEntries);
  state->names.reserve(static_cast<std::size_t>(count));
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    const char* name = zip_get_name(state->archive, index, ZIP_FL_ENC_GUESS);
    if (name == nullptr) return std::unexpected(ZipError::NotAnArchive);
    // The pointer belongs to the archive, so the name is copied.
    state->names.emplace_back(name);
  }
  return ZipReader(std::move(state));
}

std::size_t ZipReader::entry_count() const { return state_->names.size(); }

const std::string& ZipReader::entry_name(std::size_t index) const { return state_->names.at(index); }

std::expected<std::string, ZipError> ZipReader::read_entry(std::size_t index) {
  if (index >= state_->names.size()) return std::unexpected(ZipError::Unreadable);
  // The subtraction cannot wrap, since total_read grows only by sizes that were within `allowed`.
  // With the default limits and 250 MiB already read, the next entry may have 6 MiB, not 64.
  const std::uint64_t allowed =
      std::min(state_->limits.max_entry_size, state_->limits.max_total_size - state_->total_read);
  zip_file_t* file = zip_fopen_index(state_->archive, index, 0);
  if (file == nullptr) return std::unexpected(ZipError::Unreadable);
  // The declared size proves nothing: read in chunks and count, stopping within a chunk of the limit.
  // It only sizes the first allocation, which is trimmed afterwards should the entry have claimed more.
  std::string content;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(state_->archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0) {
    // The claimed size is capped by `allowed`, so a false one cannot force a larger allocation.
    // The extra chunk leaves room for the last read, which finds the end, without growing the
    // string again.
    content.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(stat.size, allowed) + read_chunk));
  }
  std::expected<std::string, ZipError> answer;
  while (true) {
    const std::size_t before = content.size();
    // Grows by a full chunk to read into, then is cut back to what actually arrived.
    content.resize(before + read_chunk);
    const zip_int64_t read = zip_fread(file, content.data() + before, read_chunk);
    if (read < 0) {
      answer = std::unexpected(ZipError::Unreadable);
      break;
    }
    content.resize(before + static_cast<std::size_t>(read));
    // An entry of exactly `allowed` bytes passes; one byte more fails.
    if (content.size() > allowed) {
      answer = std::unexpected(ZipError::TooLarge);
      break;
    }
    // Zero marks the end of the entry. Only here is it counted and handed out, so a failed read
    // returns no partial content and leaves the total unchanged.
    if (read == 0) {
      state_->total_read += content.size();
      if (content.capacity() - content.size() > read_chunk) content.shrink_to_fit();
      answer = std::move(content);
      break;
    }
  }
  // The loop is left only by break, so the file is closed on success and failure alike.
  zip_fclose(file);
  return answer;
}

struct ZipWriter::State {
  zip_source_t* buffer = nullptr;  // where the archive is written; one reference of ours
  zip_t* archive = nullptr;
  // libzip reads each entry's content when the archive is closed. A deque never moves its elements.
  std::deque<std::string> contents;

  ~State() {
    // The archive goes first and drops its own reference to the buffer; ours is released after it.
    if (archive != nullptr) zip_discard(archive);
    if (buffer != nullptr) zip_source_free(buffer);
  }
};

ZipWriter::ZipWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}
ZipWriter::ZipWriter(ZipWriter&&) noexcept = default;
ZipWriter& ZipWriter::operator=(ZipWriter&&) noexcept = default;
ZipWriter::~ZipWriter() = default;

std::expected<ZipWriter, ZipError> ZipWriter::create() {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer == nullptr) {
    zip_error_fini(&error);
    return std::unexpected(ZipError::WriteFailed);
  }
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  zip_error_fini(&error);
  if (archive == nullptr) {
    zip_source_free(buffer);
    return std::unexpected(ZipError::WriteFailed);
  }
  // The archive holds one reference to the buffer and frees it when closed; keep one for reading the
  // result afterwards.
  zip_source_keep(buffer);
  auto state = std::make_unique<State>();
  state->buffer = buffer;
  state->archive = archive;
  return ZipWriter(std::move(state));
}

std::expected<void, ZipError> ZipWriter::add_entry(std::string_view name, std::string content) {
  // The name is passed on as a C string, which an embedded NUL would cut short. The archive is
  // null once finish() has run.
  if (state_->archive == nullptr || name.find('\0') != std::string_view::npos) {
    return std::unexpected(ZipError::WriteFailed);
  }
  // Stored before the source is made, because the source points at these bytes without copying
  // them. Short strings keep their bytes inside the object, so a container that moves its elements
  // would leave that pointer dangling.
  const std::string& kept = state_->contents.emplace_back(std::move(content));
  zip_source_t* source = zip_source_buffer(state_->archive, kept.data(), kept.size(), 0);
  if (source == nullptr) return std::unexpected(ZipError::WriteFailed);
  const zip_int64_t index =
      zip_file_add(state_->archive, std::string(name).c_str(), source, ZIP_FL_ENC_GUESS);
  // libzip takes over the source only on success. A name already present fails here, as no
  // overwrite flag is given.
  if (index < 0) {
    zip_source_free(source);
    return std::unexpected(ZipError::WriteFailed);
  }
  const auto entry = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(state_->archive, entry, ZIP_CM_DEFLATE, deflate_level) != 0 ||
      zip_file_set_dostime(state_->archive, entry, dos_time_midnight, dos_date_1980_01_01, 0) != 0 ||
      zip_file_set_external_attributes(state_->archive, entry, 0, ZIP_OPSYS_UNIX,
                                       regular_file_rw_r_r << 16) != 0) {
    return std::unexpected(ZipError::WriteFailed);
  }
  return {};
}

std::expected<Bytes, ZipError> ZipWriter::finish() {
  if (state_->archive == nullptr) return std::unexpected(ZipError::WriteFailed);
  // Clearing the member first makes later calls fail and keeps the destructor from discarding the
  // archive a second time. zip_close() frees the archive only when it succeeds, hence the discard
  // below.
  zip_t* archive = std::exchange(state_->archive, nullptr);
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    return std::unexpected(ZipError::WriteFailed);
  }
  // Not before the close, which reads these contents.
  state_->contents.clear();
  zip_source_t* buffer = state_->buffer;
  // libzip writes nothing at all for an archive without entries; the empty archive is its end record.
  if (zip_source_is_deleted(buffer)) {
    // An end of central directory record without a comment is 22 bytes: the signature "PK", 5, 6,
    // then counts, sizes and offsets, all zero here.
    Bytes empty(22, 0);
    empty[0] = 'P';
    empty[1] = 'K';
    empty[2] = 5;
    empty[3] = 6;
    return empty;
  }
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(buffer, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
      zip_source_open(buffer) != 0) {
    return std::unexpected(ZipError::WriteFailed);
  }
  Bytes bytes(static_cast<std::size_t>(stat.size));
  const zip_int64_t read = zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  // A short read counts as failure, so a truncated package is never returned. The buffer is
  // already closed by then, and State releases it later.
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) return std::unexpected(ZipError::WriteFailed);
  return bytes;
}

}  // namespace nuvra
