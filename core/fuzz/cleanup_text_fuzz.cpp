// Arbitrary bytes as a dictation, a model's rewrite of it, or a model answer to show: marking and
// applying layout never fail and never leave a marker or a stray line break behind, the edit gate
// judges any pair of texts at every level, and a marker repair through a model that loses every
// other marker ends with all of the input's markers.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/fuzz/fuzz_checks.h"
#include "core/local_model/edit_gate.h"
#include "core/text_rules/layout_markers.h"

using nuvra::fuzzing::check;

namespace {

// A model that keeps every other marker of what it is given and blanks the others.
nuvra::LayoutRepairResult lose_every_other_marker(std::string_view text) {
  std::string answer;
  std::size_t cursor = 0;
  std::size_t index = 0;
  for (const nuvra::LayoutMarkerSpan& span : nuvra::find_layout_markers(text)) {
    answer.append(text.substr(cursor, span.start - cursor));
    answer.append(index++ % 2 == 0 ? text.substr(span.start, span.end - span.start) : " ");
    cursor = span.end;
  }
  return answer.append(text.substr(cursor));
}

void check_applied(std::string_view text) {
  const std::string applied = nuvra::apply_layout_markers(text);
  check(nuvra::count_layout_markers(applied) == 0);
  check(!applied.starts_with('\n') && !applied.ends_with('\n'));
  check(applied.find("\n\n\n") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view raw = input.substr(0, split);
  const std::string_view edited =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  const std::string marked = nuvra::mark_spoken_layout(raw);
  check_applied(raw);
  check_applied(marked);
  check_applied(edited);

  for (const nuvra::CleanupLevel level : {nuvra::CleanupLevel::None, nuvra::CleanupLevel::Light,
                                          nuvra::CleanupLevel::Medium, nuvra::CleanupLevel::High}) {
    const nuvra::CleanupGateVerdict verdict = nuvra::gate_model_edit(raw, edited, level);
    check(level != nuvra::CleanupLevel::None || std::holds_alternative<nuvra::cleanup_gate::Accept>(verdict));
  }

  const nuvra::LayoutRepairResult repaired =
      nuvra::repair_layout_marker_mismatch(marked, edited, lose_every_other_marker);
  check(repaired.has_value());
  const std::size_t expected = nuvra::count_layout_markers(marked);
  check(expected == 0 || nuvra::count_layout_markers(*repaired) == expected);
  return 0;
}
