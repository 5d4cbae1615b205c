/*
 * Cuts frame names out of a printed backtrace, keeps those of the program's own code, and hashes a
 * list of strings into a fixed-width key. Each function works on its arguments alone, and the list
 * one returns can be passed to the next.
 */
#include "core/runtime/report_fingerprint.h"

#include <fmt/format.h>

#include <array>

#include "core/crypto/sip_hash.h"
#include "core/text/white_space_text.h"

namespace nuvra {

std::string report_fingerprint(std::optional<std::string_view> first, std::span<const std::string> items) {
  // This byte never occurs in well-formed UTF-8, so the items "ab", "c" and "a", "bc" hash
  // differently. An absent first and an empty one give the same bytes.
  constexpr char terminator = '\xFF';
  std::string bytes;
  if (first) bytes += *first;
  bytes += terminator;
  for (const std::string& item : items) {
    bytes += item;
    bytes += terminator;
  }
  return fmt::format("{:016x}", sip_hash_1_3(bytes));
}

std::vector<std::string> backtrace_frame_names(std::string_view backtrace) {
  std::vector<std::string> names;
  while (!backtrace.empty()) {
    const std::size_t end = backtrace.find('\n');
    const std::string_view line = trim_white_space(backtrace.substr(0, end));
    // On a last line without a line feed, end + 1 would wrap to 0 and the loop would never finish.
    backtrace = end == std::string_view::npos ? std::string_view() : backtrace.substr(end + 1);
    if (line.empty() || line.front() < '0' || line.front() > '9') continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    // Later colons stay in the name: "12: nuvra::fatal" gives "nuvra::fatal".
    names.emplace_back(trim_white_space(line.substr(colon + 1)));
  }
  return names;
}

std::vector<std::string> filter_backtrace_frames(std::span<const std::string> names) {
  // The first three are the module paths the report service already groups by; every library of
  // this program lives in the namespace nuvra, so its demangled frames begin "nuvra::".
  constexpr std::array<std::string_view, 4> own_prefixes = {"nuvra_core::", "nuvra-app",
                                                            "nuvra_asr::", "nuvra::"};
  std::vector<std::string> kept;
  for (const std::string& name : names) {
    if (kept.size() == max_report_frames) break;
    for (std::string_view prefix : own_prefixes) {
      if (name.starts_with(prefix)) {
        kept.push_back(name);
        break;
      }
    }
  }
  return kept;
}

}  // namespace nuvra
