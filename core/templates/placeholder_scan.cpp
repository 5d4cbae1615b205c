/*
 * Finds `{{name}}` marks and either lists their names or fills them in. Both loops restart at the
 * end of the last span, so spans never overlap and a value put in is not searched for more marks.
 */
#include "core/templates/placeholder_scan.h"

#include <unordered_set>

#include "core/text/white_space_text.h"

namespace nuvra {

std::optional<PlaceholderSpan> find_placeholder(std::string_view text, std::size_t from) {
  const std::size_t open = text.find("{{", from);
  if (open == std::string_view::npos) return std::nullopt;
  // Searching from open + 2 lets "{{}}" match with an empty inner text, which is then skipped when
  // names are collected.
  const std::size_t close = text.find("}}", open + 2);
  if (close == std::string_view::npos) return std::nullopt;
  return PlaceholderSpan{open, close + 2, text.substr(open + 2, close - open - 2)};
}

std::string_view placeholder_name(std::string_view inner) { return trim_white_space(inner); }

std::vector<std::string> collect_placeholder_names(std::string_view text) {
  std::vector<std::string> names;
  // The views point into `text`, which outlives the set, so duplicates are found without copying.
  std::unordered_set<std::string_view> seen;
  for (auto span = find_placeholder(text, 0); span; span = find_placeholder(text, span->end)) {
    if (span->inner.find(paragraph_separator) != std::string_view::npos) continue;
    const std::string_view name = placeholder_name(span->inner);
    if (name.empty() || !seen.insert(name).second) continue;
    names.emplace_back(name);
  }
  return names;
}

std::string substitute_placeholders(std::string_view text, const TemplateValues& values) {
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (auto span = find_placeholder(text, 0); span; span = find_placeholder(text, span->end)) {
    out.append(text.substr(copied, span->start - copied));
    const auto value = values.find(std::string(placeholder_name(span->inner)));
    if (value != values.end()) {
      out.append(value->second);
    } else {
      out.append(text.substr(span->start, span->end - span->start));
    }
    // Everything before `copied` is already in `out`. In "Hi {{a}}!" the span is 3 to 8: "Hi " and
    // the value go out, then "!" from 8.
    copied = span->end;
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace nuvra
