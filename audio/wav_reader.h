#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace nuvra {

// Reads back a long recording's WAV file: one channel of 32-bit IEEE float samples, as WavWriter
// writes it, through an 8 KiB buffer. Any other layout is refused when the file is opened. Reading
// stops at the end of the "data" chunk or of the file, whichever comes first.
class WavFileReader {
 public:
  // Fails with the system's text when the file cannot be opened, or with what is wrong in its header.
  [[nodiscard]] static std::expected<WavFileReader, std::string> open(const std::filesystem::path& path);

  std::uint32_t sample_rate() const { return sample_rate_; }

  // Appends up to `count` samples to `samples`; answers how many were read (0 at the end).
  std::size_t read_samples(std::size_t count, std::vector<float>& samples);

 private:
  struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  WavFileReader(std::unique_ptr<char[]> buffer, std::unique_ptr<std::FILE, CloseFile> file,
                std::uint32_t sample_rate, std::uint64_t data_bytes);

  std::unique_ptr<char[]> buffer_;  // the file's 8 KiB buffer: declared first, so it outlives the file
  std::unique_ptr<std::FILE, CloseFile> file_;
  std::uint32_t sample_rate_ = 0;
  std::uint64_t remaining_bytes_ = 0;  // of the data chunk
};

}  // namespace nuvra
