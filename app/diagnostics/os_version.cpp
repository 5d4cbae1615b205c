/*
 * Turns an os-release file into one line of text that names the system. The first file that can be
 * read is split into lines, and its assignments are collected, unquoted, in a map. The name is
 * picked only after the whole text has been seen, so that a later assignment can still replace an
 * earlier one.
 */
#include "app/diagnostics/os_version.h"

#include <algorithm>
#include <map>

#include "core/crypto/bytes.h"
#include "core/storage/file_operations.h"
#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

bool is_key_character(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// Removes one matching pair of outer quotes and resolves backslashes. Single-quoted text is
// returned as it stands. Bare text loses the backslash before any character, so \n becomes n there
// but stays \n inside double quotes, while \$ becomes $ in both.
std::string unquote_value(std::string_view value) {
  std::string result;
  // The size check keeps a lone quote from counting as its own opening and closing mark.
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
    return std::string(value.substr(1, value.size() - 2));
  }
  const bool double_quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
  if (double_quoted) value = value.substr(1, value.size() - 2);
  for (std::size_t index = 0; index < value.size(); ++index) {
    const char c = value[index];
    // A backslash at the very end has nothing to escape and is kept.
    if (c == '\\' && index + 1 < value.size()) {
      const char next = value[index + 1];
      // Inside double quotes the shell keeps the backslash before any other character.
      if (!double_quoted || next == '"' || next == '\\' || next == '$' || next == '`') {
        result += next;
        ++index;
        continue;
      }
    }
    result += c;
  }
  return result;
}

}  // namespace

std::optional<std::string> os_release_version_text(std::string_view os_release) {
  std::map<std::string, std::string, std::less<>> values;
  while (!os_release.empty()) {
    const std::size_t end = os_release.find('\n');
    std::string_view line = trim_white_space(os_release.substr(0, end));
    // Text without a final newline ends with this line. The view must then be emptied by hand:
    // npos + 1 wraps to 0, and the loop would read the same line for ever.
    os_release = end == std::string_view::npos ? std::string_view() : os_release.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    // An equals sign in front would leave an empty key, which all_of below would accept.
    if (equals == 0 || equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    if (!std::ranges::all_of(key, is_key_character)) continue;
    values.insert_or_assign(std::string(key), unquote_value(line.substr(equals + 1)));
  }
  // The views point into `values`, so the results are copied into strings before the map goes
  // away.
  const auto value_of = [&](std::string_view key) -> std::string_view {
    const auto found = values.find(key);
    return found == values.end() ? std::string_view() : trim_white_space(found->second);
  };
  // A PRETTY_NAME that is empty or only white space counts as absent: NAME="Linux" with
  // VERSION_ID="12" then gives "Linux 12".
  if (const std::string_view pretty = value_of("PRETTY_NAME"); !pretty.empty()) return std::string(pretty);
  const std::string_view name = value_of("NAME");
  if (name.empty()) return std::nullopt;
  const std::string_view version = value_of("VERSION_ID");
  return version.empty() ? std::string(name) : std::string(name) + " " + std::string(version);
}

std::optional<std::string> os_release_version(std::initializer_list<std::filesystem::path> os_release_files) {
  for (const std::filesystem::path& file : os_release_files) {
    if (const auto content = system_file_operations().read_file(file)) {
      return os_release_version_text(as_text_view(*content));
    }
  }
  return std::nullopt;
}

std::optional<std::string> windows_version_string() {
  return os_release_version({"/etc/os-release", "/usr/lib/os-release"});
}

}  // namespace nuvra
