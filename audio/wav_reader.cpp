/*
 * Finds the sample rate and the start of the samples in a RIFF/WAVE stream, then hands the samples
 * out in pieces. Opening walks the chunks in file order and stops right after the "data" chunk's
 * head, so the stream already stands at the first sample when the reader is built. Each later read
 * goes on from there, and the count of remaining data bytes is what carries over between calls. A
 * "fmt " chunk has to come before "data"; other chunks are skipped.
 */
#include "audio/wav_reader.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

namespace nuvra {
namespace {

constexpr std::size_t read_buffer_bytes = 8 * 1024;
constexpr std::uint16_t format_ieee_float = 3;
constexpr std::uint16_t format_extensible = 0xFFFE;

std::uint16_t u16_at(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}
std::uint32_t u32_at(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

bool read_exactly(std::FILE* file, void* into, std::size_t size) {
  return std::fread(into, 1, size, file) == size;
}

// Skips a chunk's body and its pad byte.
bool skip(std::FILE* file, std::uint64_t size) {
  std::array<char, 512> scratch{};
  // The 64-bit size matters here: a chunk of 0xFFFFFFFF bytes becomes 0x100000000 with its pad
  // byte instead of wrapping to 0.
  size += size % 2;
  while (size > 0) {
    const std::size_t step = size < scratch.size() ? static_cast<std::size_t>(size) : scratch.size();
    // Reading rather than seeking notices a chunk that the file cuts short, since a seek past the
    // end succeeds.
    if (!read_exactly(file, scratch.data(), step)) return false;
    size -= step;
  }
  return true;
}

// The "fmt " chunk: mono, 32 bits, IEEE float (plainly or as the extensible format's sub-format).
std::expected<std::uint32_t, std::string> read_format(std::FILE* file, std::uint32_t size) {
  // The bits per sample end at byte 16, so a shorter chunk lacks a needed field. The upper bound
  // is the size of the array read into below.
  if (size < 16 || size > 1024) return std::unexpected(std::string("bad fmt chunk"));
  std::array<std::uint8_t, 1024> bytes{};
  char pad = 0;
  // The pad byte after an odd size is consumed as well; otherwise the next chunk head would be
  // read one byte early.
  if (!read_exactly(file, bytes.data(), size) || (size % 2 == 1 && !read_exactly(file, &pad, 1))) {
    return std::unexpected(std::string("truncated fmt chunk"));
  }
  std::uint16_t format = u16_at(&bytes[0]);
  // The sub-format begins at byte 24, so 26 bytes are needed to hold its code. A shorter
  // extensible chunk keeps its outer code and is refused below.
  if (format == format_extensible && size >= 26) format = u16_at(&bytes[24]);
  const std::uint16_t channels = u16_at(&bytes[2]);
  const std::uint32_t sample_rate = u32_at(&bytes[4]);
  const std::uint16_t bits = u16_at(&bytes[14]);
  if (format != format_ieee_float || bits != 32 || channels != 1) {
    return std::unexpected(std::string("not a mono 32-bit float WAV file"));
  }
  return sample_rate;
}

}  // namespace

WavFileReader::WavFileReader(std::unique_ptr<char[]> buffer, std::unique_ptr<std::FILE, CloseFile> file,
                             std::uint32_t sample_rate, std::uint64_t data_bytes)
    : buffer_(std::move(buffer)),
      file_(std::move(file)),
      sample_rate_(sample_rate),
      remaining_bytes_(data_bytes) {}

std::expected<WavFileReader, std::string> WavFileReader::open(const std::filesystem::path& path) {
  // The buffer outlives the file on every path: fclose may still touch it.
  auto buffer = std::make_unique<char[]>(read_buffer_bytes);
  std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rbe"));
  if (!file) return std::unexpected(std::system_category().message(errno));
  // The buffer has to be set before the first read from the stream.
  std::setvbuf(file.get(), buffer.get(), _IOFBF, read_buffer_bytes);

  std::array<std::uint8_t, 12> riff{};
  if (!read_exactly(file.get(), riff.data(), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
      std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
    return std::unexpected(std::string("not a RIFF/WAVE file"));
  }
  std::optional<std::uint32_t> sample_rate;
  for (;;) {
    std::array<std::uint8_t, 8> chunk{};
    if (!read_exactly(file.get(), chunk.data(), chunk.size())) {
      return std::unexpected(std::string("no data chunk"));
    }
    const std::uint32_t size = u32_at(&chunk[4]);
    if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
      auto rate = read_format(file.get(), size);
      if (!rate) return std::unexpected(std::move(rate.error()));
      sample_rate = *rate;
    } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
      if (!sample_rate) return std::unexpected(std::string("data chunk before fmt chunk"));
      // The size is what the header claims. If the file is shorter, read_samples finds out when a
      // read fails.
      return WavFileReader(std::move(buffer), std::move(file), *sample_rate, size);
    } else if (!skip(file.get(), size)) {
      return std::unexpected(std::string("truncated chunk"));
    }
  }
}

std::size_t WavFileReader::read_samples(std::size_t count, std::vector<float>& samples) {
  std::size_t read = 0;
  std::array<std::uint8_t, 4> bytes{};
  // The count is tested first, so no byte beyond the request is consumed. A data size of 10 gives
  // two samples and leaves 2 bytes that are never read.
  while (read < count && remaining_bytes_ >= bytes.size() &&
         read_exactly(file_.get(), bytes.data(), bytes.size())) {
    remaining_bytes_ -= bytes.size();
    float sample = 0;
    // Putting the bits together from single bytes keeps the result right on a host of either byte
    // order.
    const std::uint32_t bits = u32_at(bytes.data());
    std::memcpy(&sample, &bits, sizeof sample);
    samples.push_back(sample);
    ++read;
  }
  return read;
}

}  // namespace nuvra
