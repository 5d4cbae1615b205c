/*
 * Works out from a file's length how many samples it holds and writes that into its header. The
 * file is opened once, and all checks and changes go through that one descriptor, so they concern
 * the same file even if the path changes meanwhile. The type, length and header are checked before
 * anything is modified; then a partial sample is cut off and the sizes are written. Running it
 * again on a completed file changes nothing.
 */
#include "audio/wav_repair.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "audio/wav_writer.h"
#include "core/runtime/file_descriptor.h"

namespace nuvra {
namespace {

constexpr std::uint64_t bytes_per_sample = 4;
// The "fmt " body starts at 20, after the 12-byte RIFF head and the 8-byte chunk head; the format
// and channel fields take 4 more.
constexpr std::uint64_t sample_rate_offset = 24;

using Header = std::array<std::uint8_t, wav_header_bytes>;

std::uint32_t u32_at(const Header& header, std::uint64_t offset) {
  return static_cast<std::uint32_t>(header[offset]) | (static_cast<std::uint32_t>(header[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(header[offset + 2]) << 16) |
         (static_cast<std::uint32_t>(header[offset + 3]) << 24);
}

void put_u32_at(Header& header, std::uint64_t offset, std::uint32_t value) {
  for (std::uint64_t i = 0; i < 4; ++i) header[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The failure of the system call just made.
WavRepairError system_failure(std::string_view what) {
  // errno is copied first, because building the text could change it.
  const int error = errno;
  return {WavRepairError::Kind::Unreadable,
          std::string(what) + ": " + std::generic_category().message(error)};
}

// The header with the sizes of a file holding `data_bytes` of samples.
Header with_sizes(Header header, std::uint64_t data_bytes) {
  for (const WavHeaderSize& size : wav_header_sizes(data_bytes)) put_u32_at(header, size.offset, size.value);
  return header;
}

// Whether the header is WavWriter's at its own rate, whatever its sizes say.
bool is_writers_header(const Header& header) {
  // A fresh header is built with the rate found in the file, and the sizes in both are set to
  // those of an empty file. What is left to compare is every other byte.
  const Bytes fresh = wav_file_header(u32_at(header, sample_rate_offset));
  if (fresh.size() != header.size()) return false;
  Header fresh_header{};
  std::copy(fresh.begin(), fresh.end(), fresh_header.begin());
  return with_sizes(fresh_header, 0) == with_sizes(header, 0);
}

}  // namespace

std::expected<CompletedWav, WavRepairError> complete_unfinished_wav(const std::filesystem::path& path) {
  // O_NOFOLLOW makes a link at the path fail. O_NONBLOCK keeps open from waiting on a special
  // file, which the type check below then refuses.
  const FileDescriptor file(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (file.get() < 0) return std::unexpected(system_failure("cannot open the file"));
  struct stat status {};
  if (::fstat(file.get(), &status) != 0)
    return std::unexpected(system_failure("cannot read the file's size"));
  if (!S_ISREG(status.st_mode))
    return std::unexpected(WavRepairError{WavRepairError::Kind::Unreadable, "not a plain file"});
  const auto size = static_cast<std::uint64_t>(status.st_size);
  if (size < wav_header_bytes) {
    return std::unexpected(WavRepairError{WavRepairError::Kind::NoAudio, "shorter than its header"});
  }

  Header header{};
  if (::pread(file.get(), header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
    return std::unexpected(system_failure("cannot read the header"));
  if (!is_writers_header(header)) {
    return std::unexpected(WavRepairError{WavRepairError::Kind::NotOurs, "not a long recording's header"});
  }
  // A file of 68 bytes has 10 after its header, rounded down to 8, so two samples. The cap keeps
  // the sizes within 32 bits, and the length check above keeps the subtraction from going below
  // zero.
  const std::uint64_t data_bytes =
      std::min(size - wav_header_bytes, wav_max_data_bytes) / bytes_per_sample * bytes_per_sample;
  if (data_bytes == 0) return std::unexpected(WavRepairError{WavRepairError::Kind::NoAudio, "no sample"});

  // The cut comes before the header. If the program ends between the two, the old sizes are still
  // there and another run can finish the work.
  if (wav_header_bytes + data_bytes < size &&
      ::ftruncate(file.get(), static_cast<off_t>(wav_header_bytes + data_bytes)) != 0) {
    return std::unexpected(system_failure("cannot cut the file to whole samples"));
  }
  const Header completed = with_sizes(header, data_bytes);
  if (completed != header) {
    if (::pwrite(file.get(), completed.data(), completed.size(), 0) != static_cast<ssize_t>(completed.size()))
      return std::unexpected(system_failure("cannot write the header"));
    // Success is answered only after the system reports the new header as stored.
    if (::fsync(file.get()) != 0) return std::unexpected(system_failure("cannot write the header"));
  }
  return CompletedWav{u32_at(header, sample_rate_offset), data_bytes / bytes_per_sample};
}

}  // namespace nuvra
