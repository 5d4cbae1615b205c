/*
 * Cleans a session tag to a slice of itself and folds that slice to the key by which tags are
 * compared.
 */
#include "core/records/session_tag_folding.h"

#include "core/text/case_mapping.h"
#include "core/text/white_space_text.h"

namespace nuvra {

std::string_view clean_session_tag(std::string_view tag) {
  constexpr std::string_view punctuation = "!,.;:?";
  std::string_view trimmed = trim_white_space(tag);
  const std::size_t first = trimmed.find_first_not_of(punctuation);
  // Nothing but punctuation: an empty slice that still points into `tag`.
  if (first == std::string_view::npos) return trimmed.substr(trimmed.size());
  trimmed = trimmed.substr(first);
  return trimmed.substr(0, trimmed.find_last_not_of(punctuation) + 1);
}

std::string fold_session_tag(std::string_view tag) {
  std::string folded = lower_case(clean_session_tag(tag));
  // Done after lower-casing, so "WORKS" gives "work".
  if (folded.ends_with('s')) folded.pop_back();
  return folded;
}

}  // namespace nuvra
