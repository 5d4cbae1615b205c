#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace nuvra {

// A long recording's WAV file as WavWriter left it when the program ended before `finish`: the
// header still says that the file holds nothing (or less than it does).

struct CompletedWav {
  std::uint32_t sample_rate = 0;
  std::uint64_t samples = 0;
};

struct WavRepairError {
  enum class Kind {
    Unreadable,  // gone, not a plain file, or the system refused: nothing was changed
    NotOurs,     // a header that WavWriter does not write: nothing was changed
    NoAudio,     // the header and not one whole sample
  };
  Kind kind = Kind::Unreadable;
  std::string text;
};

// Completes the header of the WavWriter file at `path` from the file's length, as `finish` would have:
// its sizes count every whole sample present, and a part of a sample at the end is cut off. A header
// that is complete already is not written. A link at the path is refused, never followed.
[[nodiscard]] std::expected<CompletedWav, WavRepairError> complete_unfinished_wav(
    const std::filesystem::path& path);

}  // namespace nuvra
