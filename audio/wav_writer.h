#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "core/crypto/bytes.h"

namespace nuvra {

// Where a WAV writer puts its bytes: a file, or a double in tests. Each call answers the error text
// of a failure.
class WavOutput {
 public:
  virtual ~WavOutput() = default;
  // Appends all of `bytes` at the end, or fails.
  [[nodiscard]] virtual std::expected<void, std::string> append(ByteView bytes) = 0;
  // Replaces bytes already appended, starting at `offset`: the header's sizes at the end.
  [[nodiscard]] virtual std::expected<void, std::string> overwrite(std::uint64_t offset, ByteView bytes) = 0;
  // Writes out whatever is buffered and releases the file.
  [[nodiscard]] virtual std::expected<void, std::string> close() = 0;
};

// Creates (or empties) the file at `path` for writing, owner-only and close-on-exec; a link at the path
// is refused, never followed. The error text is the system's.
[[nodiscard]] std::expected<std::unique_ptr<WavOutput>, std::string> create_wav_output_file(
    const std::filesystem::path& path);

// The header of a mono IEEE-float file: RIFF, a WAVE_FORMAT_IEEE_FLOAT "fmt " chunk, "fact" and the
// "data" chunk header.
inline constexpr std::uint64_t wav_header_bytes = 58;
// Where the header keeps its sizes, each 32-bit little-endian: the RIFF chunk's, the "fact" chunk's
// count of sample frames, and the "data" chunk's.
inline constexpr std::uint64_t wav_riff_size_offset = 4;
inline constexpr std::uint64_t wav_fact_frames_offset = 46;
inline constexpr std::uint64_t wav_data_size_offset = 54;
// One size the header states, and where.
struct WavHeaderSize {
  std::uint64_t offset = 0;
  std::uint32_t value = 0;
};
// The sizes of a file that holds `data_bytes` of samples (at most wav_max_data_bytes).
std::array<WavHeaderSize, 3> wav_header_sizes(std::uint64_t data_bytes);
// The header as a new file starts, its sizes empty.
Bytes wav_file_header(std::uint32_t sample_rate);
// RIFF sizes are 32-bit: the RIFF chunk (everything after its first 8 bytes) must stay within
// 0xFFFFFFFF bytes, so the samples may take this many bytes, a whole number of samples.
inline constexpr std::uint64_t wav_max_data_bytes = (0xFFFF'FFFFull - (wav_header_bytes - 8)) / 4 * 4;

// Writes one channel of 32-bit float samples as a standard RIFF/WAVE file. The header is written at
// once with empty sizes and completed by `finish`, so a file that is never finished reads as empty
// rather than broken.
//
// Failures never interrupt the caller (the audio callback): the first one is remembered, nothing
// more is written after it, and `finish` reports it. At the RIFF size limit the writer stops taking
// samples and logs it once; the file then ends with a correct header instead of one whose sizes
// have wrapped around.
//
// Not thread-safe: the capture guards its writer with its own lock.
class WavWriter {
 public:
  // `max_data_bytes` lowers the size limit, for tests; it is rounded down to whole samples.
  WavWriter(std::unique_ptr<WavOutput> output, std::uint32_t sample_rate,
            std::uint64_t max_data_bytes = wav_max_data_bytes);
  WavWriter(WavWriter&& other) noexcept = default;
  WavWriter& operator=(WavWriter&& other) = delete;
  // Finishes a writer that was not finished, ignoring its failure.
  ~WavWriter();

  void write_samples(std::span<const float> samples);

  // Completes the header and closes the output. Answers the first failure of the writer's life
  // (creating the header, writing samples, completing the header, closing), if any. Later calls
  // do nothing and answer success.
  [[nodiscard]] std::expected<void, std::string> finish();

  std::uint64_t samples_written() const { return data_bytes_ / 4; }
  bool size_limit_reached() const { return size_limit_reached_; }

 private:
  void remember(const std::expected<void, std::string>& result, std::string_view what);

  std::unique_ptr<WavOutput> output_;  // null once finished
  std::uint64_t max_data_bytes_;
  std::uint64_t data_bytes_ = 0;
  bool header_written_ = false;  // without it there are no sizes to complete
  bool size_limit_reached_ = false;
  std::string first_error_;  // empty while nothing has failed
};

// Creates the file at `path` and writes its header. Fails with "failed to create {path}: {error}".
[[nodiscard]] std::expected<WavWriter, std::string> create_wav_file(const std::filesystem::path& path,
                                                                    std::uint32_t sample_rate);

}  // namespace nuvra
