#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// The key that groups diagnostic reports of the same failure: SipHash-1-3 under the zero key of
// `first` (nothing when absent) and each item, every one followed by the byte 0xFF, written as 16
// lower-case hexadecimal digits. A crash passes "file:line" and its own backtrace frames; a worker
// exit passes "worker_exit:" and the transform's detail with no items.
std::string report_fingerprint(std::optional<std::string_view> first, std::span<const std::string> items);

// The frame names of a backtrace printed one frame a line ("  12: name" followed by its source
// location on the next line): from every line that, trimmed, begins with an ASCII digit and holds a
// ':', the text after the first ':', trimmed.
std::vector<std::string> backtrace_frame_names(std::string_view backtrace);

// The names, in order, that belong to the program's own code (beginning "nuvra_core::", "nuvra-app",
// "nuvra_asr::" or, for the demangled names of this program's namespace, "nuvra::"), at most the
// first 12 of them.
inline constexpr std::size_t max_report_frames = 12;
std::vector<std::string> filter_backtrace_frames(std::span<const std::string> names);

}  // namespace nuvra
