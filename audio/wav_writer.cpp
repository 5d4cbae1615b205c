/*
 * Turns float samples into a RIFF/WAVE file through an output that can append, overwrite and
 * close. The writer appends a header for an empty file when it is built, then one block of bytes
 * for each accepted call, and at the end goes back to fill in three sizes from the number of data
 * bytes it counted. The first error text doubles as the flag that stops further samples, while
 * finishing still completes the sizes and closes. Owning the output marks a writer as unfinished.
 */
#include "audio/wav_writer.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "core/runtime/log_line.h"

namespace nuvra {
namespace {

constexpr std::uint64_t bytes_per_sample = 4;

void put_u16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_u32(Bytes& out, std::uint32_t value) {
  // Lowest byte first: 48000 is 0xBB80 and becomes 80 BB 00 00.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_tag(Bytes& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }

Bytes u32_bytes(std::uint32_t value) {
  Bytes out;
  put_u32(out, value);
  return out;
}

std::string system_error_text(int error) { return std::generic_category().message(error); }

// Owns a C stream. The pointer is null once closed, so the destructor does not close it a second
// time.
class FileOutput final : public WavOutput {
 public:
  explicit FileOutput(std::FILE* file) : file_(file) {}
  ~FileOutput() override {
    if (file_) std::fclose(file_);
  }

  [[nodiscard]] std::expected<void, std::string> append(ByteView bytes) override {
    // Seeking flushes the stream's buffer, so appends seek only after an overwrite moved away.
    if (!at_end_) {
      if (std::fseek(file_, 0, SEEK_END) != 0) return std::unexpected(system_error_text(errno));
      at_end_ = true;
    }
    return write(bytes);
  }

  [[nodiscard]] std::expected<void, std::string> overwrite(std::uint64_t offset, ByteView bytes) override {
    // Cleared before the seek, so the next append returns to the end even if this call fails
    // halfway.
    at_end_ = false;
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0)
      return std::unexpected(system_error_text(errno));
    return write(bytes);
  }

  [[nodiscard]] std::expected<void, std::string> close() override {
    // fclose gives up the stream even when it fails, so the pointer is dropped beforehand.
    std::FILE* file = std::exchange(file_, nullptr);
    // The C library may report a failure without setting errno. Zeroing it avoids quoting an older
    // error, and EIO stands in when it stays zero. Closing also flushes, so a full disk may show
    // up only here.
    errno = 0;
    if (std::fclose(file) != 0) return std::unexpected(system_error_text(errno ? errno : EIO));
    return {};
  }

 private:
  [[nodiscard]] std::expected<void, std::string> write(ByteView bytes) {
    errno = 0;
    // A full count may only mean that the bytes reached the stream's buffer.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
      return std::unexpected(system_error_text(errno ? errno : EIO));
    return {};
  }

  std::FILE* file_;
  bool at_end_ = true;
};

}  // namespace

// The order and widths fix the offsets that finish writes to: the RIFF size at 4, the "fact" count
// at 46 and the "data" size at 54, 58 bytes in all. A field added or widened here has to be
// matched in those constants.
Bytes wav_file_header(std::uint32_t sample_rate) {
  constexpr std::uint16_t ieee_float_format = 3;
  Bytes header;
  put_tag(header, "RIFF");
  put_u32(header, wav_header_bytes - 8);  // completed by finish
  put_tag(header, "WAVE");
  put_tag(header, "fmt ");
  put_u32(header, 18);
  put_u16(header, ieee_float_format);
  put_u16(header, 1);  // channels
  put_u32(header, sample_rate);
  // Bytes per second: 48000 gives 192000. The product is made in 64 bits and capped, since a rate
  // above 1073741823 would not fit the field.
  put_u32(header, static_cast<std::uint32_t>(
                      std::min<std::uint64_t>(std::uint64_t{sample_rate} * bytes_per_sample, 0xFFFF'FFFFu)));
  put_u16(header, bytes_per_sample);  // block alignment
  put_u16(header, 32);                // bits per sample
  put_u16(header, 0);                 // no extension
  put_tag(header, "fact");
  put_u32(header, 4);
  put_u32(header, 0);  // sample frames, completed by finish
  put_tag(header, "data");
  put_u32(header, 0);  // completed by finish
  return header;
}

std::expected<std::unique_ptr<WavOutput>, std::string> create_wav_output_file(
    const std::filesystem::path& path) {
  // The user's voice: readable by the owner only, and not inherited by programs we start. A link at
  // the path is refused rather than followed: emptying whatever it leads to would destroy that file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return std::unexpected(system_error_text(errno));
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    // Saved because the close that follows may change errno. The descriptor is still ours to
    // close, as no stream took it over.
    const int error = errno;
    ::close(fd);
    return std::unexpected(system_error_text(error));
  }
  return std::make_unique<FileOutput>(file);
}

WavWriter::WavWriter(std::unique_ptr<WavOutput> output, std::uint32_t sample_rate,
                     std::uint64_t max_data_bytes)
    : output_(std::move(output)),
      max_data_bytes_(std::min(max_data_bytes, wav_max_data_bytes) / bytes_per_sample * bytes_per_sample) {
  // A failure here does not stop construction; it is kept, and later samples are turned away.
  const auto header = output_->append(wav_file_header(sample_rate));
  remember(header, "failed to write the WAV header");
  header_written_ = header.has_value();
}

WavWriter::~WavWriter() {
  // A writer that was moved from has no output left, so its destructor does nothing.
  if (output_) (void)finish();
}

void WavWriter::remember(const std::expected<void, std::string>& result, std::string_view what) {
  if (!result && first_error_.empty()) first_error_ = fmt::format("{}: {}", what, result.error());
}

void WavWriter::write_samples(std::span<const float> samples) {
  if (!output_ || !first_error_.empty() || size_limit_reached_ || samples.empty()) return;
  // Both numbers are multiples of 4 and the data never passes the limit, so the division is exact
  // and cannot go below zero.
  const std::uint64_t room = (max_data_bytes_ - data_bytes_) / bytes_per_sample;
  // With a limit of 20 bytes and 12 written, room is 2: a block of four is cut to two and the log
  // says 3 + 2 = 5. A block that fits exactly does not set the flag; the next one does, with room
  // 0.
  if (samples.size() > room) {
    samples = samples.first(room);
    size_limit_reached_ = true;
    write_log_line(stderr, fmt::format("[nuvra-audio] recording reached the WAV size limit after {} samples; "
                                       "later audio is not written to the file",
                                       data_bytes_ / bytes_per_sample + room));
  }
  if (samples.empty()) return;
  Bytes bytes;
  bytes.reserve(samples.size() * bytes_per_sample);
  for (float sample : samples) put_u32(bytes, std::bit_cast<std::uint32_t>(sample));
  const auto appended = output_->append(bytes);
  remember(appended, "failed to write WAV samples");
  // Only a block that was appended in full is counted, so the final sizes never include part of a
  // failed one.
  if (appended) data_bytes_ += bytes.size();
}

std::array<WavHeaderSize, 3> wav_header_sizes(std::uint64_t data_bytes) {
  const auto data = static_cast<std::uint32_t>(data_bytes);  // within wav_max_data_bytes, so it fits
  // For 12 bytes of samples the values are 50 + 12 = 62, then 3 frames, then 12.
  return {{{wav_riff_size_offset, static_cast<std::uint32_t>(wav_header_bytes - 8) + data},
           {wav_fact_frames_offset, static_cast<std::uint32_t>(data_bytes / bytes_per_sample)},
           {wav_data_size_offset, data}}};
}

std::expected<void, std::string> WavWriter::finish() {
  if (!output_) return {};
  // Taking the output out first makes a second call, or the destructor, return at once. The output
  // itself is destroyed when this call ends.
  const std::unique_ptr<WavOutput> output = std::move(output_);
  // The sizes are completed even after a failed sample write, so the blocks before it stay
  // readable.
  if (header_written_) {
    for (const WavHeaderSize& size : wav_header_sizes(data_bytes_))
      remember(output->overwrite(size.offset, u32_bytes(size.value)), "failed to complete the WAV header");
  }
  // Closing happens whatever failed earlier; its own error counts only if it is the first.
  remember(output->close(), "failed to close the WAV file");
  if (first_error_.empty()) return {};
  return std::unexpected(first_error_);
}

std::expected<WavWriter, std::string> create_wav_file(const std::filesystem::path& path,
                                                      std::uint32_t sample_rate) {
  auto output = create_wav_output_file(path);
  if (!output) return std::unexpected(fmt::format("failed to create {}: {}", path.string(), output.error()));
  // A header that could not be written does not fail this call; finish reports it.
  return WavWriter(std::move(*output), sample_rate);
}

}  // namespace nuvra
