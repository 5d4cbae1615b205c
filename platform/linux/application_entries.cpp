/*
 * Walks folders of desktop entries and keeps the file whose names best match a spoken name. Both
 * lookups build one EntrySearch and hand it to the recursive search_below, which offers it
 * candidate files. For each of them entry_match ranks the names that application_entry_names
 * parses out of the file, and the search remembers the best rank so far. The walk ends early once
 * a localised Name matches, since no rank is higher. The roots to search are worked out separately
 * by application_entry_roots, from the variables passed to it.
 */
#include "platform/linux/application_entries.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "core/text/ascii_case.h"
#include "core/text/case_mapping.h"
#include "core/text/utf8.h"

namespace nuvra {
namespace {

constexpr std::size_t entry_read_limit = 64 * 1024;

// Copies the text, because a later change of the environment may invalidate what getenv points to.
// A variable set to nothing gives an empty string, not nullopt.
std::optional<std::string> environment_value(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// The folder a variable names, when it is usable: set, not empty, absolute.
std::optional<std::filesystem::path> absolute_folder(std::string_view value) {
  if (value.empty()) return std::nullopt;
  std::filesystem::path folder(value);
  if (!folder.is_absolute()) return std::nullopt;
  return folder;
}

// Also cuts the carriage return a CRLF file leaves at the end of a line: "\tName = A \r" gives
// "Name = A".
std::string_view trim_spaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::string unescape_entry_value(std::string_view value) {
  std::string text;
  text.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash that ends the value has nothing to escape and is kept.
    if (value[i] != '\\' || i + 1 == value.size()) {
      text += value[i];
      continue;
    }
    switch (value[i + 1]) {
      case 's': text += ' '; break;
      case 'n': text += '\n'; break;
      case 't': text += '\t'; break;
      case 'r': text += '\r'; break;
      case '\\': text += '\\'; break;
      default: text += value.substr(i, 2); break;  // not an escape of the format: kept as written
    }
    // Skips the escaped character too, so the second backslash of a pair cannot start an escape:
    // two backslashes and an n give one backslash and an n, not a line feed.
    ++i;
  }
  return text;
}

// A file called just ".desktop" is no entry, since the standard library sees a leading dot as part
// of the stem and gives no extension.
bool is_application_entry_file(const std::filesystem::path& path) {
  return equals_ignoring_ascii_case(path.extension().native(), ".desktop");
}

// The language of a locale ("es" of "es_ES.UTF-8@euro").
std::string_view locale_language(std::string_view locale) {
  return locale.substr(0, locale.find_first_of("_.@"));
}

// Whether `key` is `base` ("Name"), plain or localised as "Name[<locale>]" with a locale of `language`;
// a key of another language is none of them.
struct KeyKind {
  bool is_key = false;
  bool localized = false;
};
KeyKind key_kind(std::string_view key, std::string_view base, std::string_view language) {
  if (!key.starts_with(base)) return {};
  key.remove_prefix(base.size());
  if (key.empty()) return {true, false};
  // A lone "[" fails the second test, so the size minus two below cannot wrap around.
  if (key.front() != '[' || key.back() != ']') return {};
  const std::string_view locale = key.substr(1, key.size() - 2);
  if (!language.empty() && locale_language(locale) == language) return {true, true};
  return {};
}

// The best way `lower_name` matches the entry at `path`, or none.
std::optional<ApplicationEntryMatch> entry_match(const std::filesystem::path& path,
                                                 const std::string& lower_name, std::string_view language) {
  // The stem loses only the last extension: "org.example.Editor.desktop" is matched as
  // "org.example.Editor", never as "Editor".
  const bool file_matches = lower_case(path.stem().native()) == lower_name;
  const std::optional<ApplicationEntryNames> names = application_entry_names(path, language);
  if (!names) return file_matches ? std::optional(ApplicationEntryMatch::FileOrName) : std::nullopt;
  const auto any_equal = [&](const std::vector<std::string>& values) {
    for (const std::string& value : values)
      if (lower_case(value) == lower_name) return true;
    return false;
  };
  // The tests run from best to worst, so an entry that matches in several ways gets its best rank.
  // A file name match therefore waits until both localised lists have failed.
  if (any_equal(names->localized_names)) return ApplicationEntryMatch::LocalizedName;
  if (any_equal(names->localized_generic_names)) return ApplicationEntryMatch::LocalizedGenericName;
  if (file_matches || (names->name && lower_case(*names->name) == lower_name))
    return ApplicationEntryMatch::FileOrName;
  if (names->generic_name && lower_case(*names->generic_name) == lower_name)
    return ApplicationEntryMatch::GenericName;
  return std::nullopt;
}

struct EntrySearch {
  EntrySearch(std::string_view name, std::string_view language)
      : lower_name(lower_case(name)), language(language) {}

  std::string lower_name;
  // Only a view: the caller's text has to outlive the search.
  std::string_view language;
  // The best match so far; a later one replaces it only when it is better.
  std::optional<std::filesystem::path> found;
  // Has no meaning until `found` is set; both readers check that first, so even a GenericName
  // match is accepted as the first one.
  ApplicationEntryMatch match = ApplicationEntryMatch::GenericName;

  // Nothing can beat what was found.
  bool settled() const { return found && match == ApplicationEntryMatch::LocalizedName; }
  void offer(const std::filesystem::path& path) {
    const std::optional<ApplicationEntryMatch> offered = entry_match(path, lower_name, language);
    // A smaller enumerator is a better match, and "equal" is refused too, so the earliest of
    // equally good entries stays. After a FileOrName match, another FileOrName is dropped while a
    // LocalizedName replaces it.
    if (!offered || (found && *offered >= match)) return;
    found = path;
    match = *offered;
  }
};

// The depth limit also ends the recursion when a link to a folder leads back to one above it,
// because is_directory follows links.
void search_below(const std::filesystem::path& folder, EntrySearch& search, int depth) {
  if (depth > application_entry_max_depth) return;
  std::error_code error;
  std::filesystem::directory_iterator listing(folder, error);
  if (error) return;
  // Held back until the files of this folder have been offered, so that among equal matches a file
  // here wins over one further down.
  std::vector<std::filesystem::path> subfolders;
  // A listing that fails half-way is taken as far as it went.
  for (; listing != std::filesystem::directory_iterator(); listing.increment(error)) {
    if (error) break;
    const std::filesystem::directory_entry& entry = *listing;
    std::error_code kind_error;
    if (entry.is_directory(kind_error)) {
      subfolders.push_back(entry.path());
      continue;
    }
    // Only files (or links to one) are entries: opening a pipe named like one would wait for a writer
    // forever, and a dangling link names nothing that could start.
    if (!entry.is_regular_file(kind_error)) continue;
    if (!is_well_formed_utf8(entry.path().filename().native()) || !is_application_entry_file(entry.path()))
      continue;
    search.offer(entry.path());
    if (search.settled()) return;
  }
  for (const std::filesystem::path& subfolder : subfolders) {
    search_below(subfolder, search, depth + 1);
    if (search.settled()) return;
  }
}

}  // namespace

XdgDataVariables xdg_data_variables_from_environment() {
  return {environment_value("XDG_DATA_HOME"), environment_value("XDG_DATA_DIRS"), environment_value("HOME")};
}

std::vector<std::filesystem::path> application_entry_roots(const XdgDataVariables& variables) {
  std::vector<std::filesystem::path> roots;
  std::optional<std::filesystem::path> data_home;
  // A relative XDG_DATA_HOME gives no user folder at all: HOME is consulted only when the variable
  // is unset or empty.
  if (variables.data_home && !variables.data_home->empty()) {
    data_home = absolute_folder(*variables.data_home);
  } else if (variables.home) {
    if (auto home = absolute_folder(*variables.home)) data_home = *home / ".local" / "share";
  }
  if (data_home) roots.push_back(*data_home / "applications");

  const std::string data_dirs = variables.data_dirs && !variables.data_dirs->empty()
                                    ? *variables.data_dirs
                                    : std::string("/usr/local/share/:/usr/share/");
  // A view into `data_dirs`, which must stay alive and unchanged during the loop. "/a::b:/c" is
  // cut into "/a", "", "b" and "/c", of which only "/a" and "/c" become roots.
  std::string_view rest = data_dirs;
  while (true) {
    const std::size_t colon = rest.find(':');
    if (auto folder = absolute_folder(rest.substr(0, colon))) roots.push_back(*folder / "applications");
    // Has to come before the remove_prefix: npos plus one wraps to zero, and the last piece would
    // repeat for ever.
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return roots;
}

std::optional<std::filesystem::path> find_application_entry(const std::filesystem::path& folder,
                                                            std::string_view name, std::string_view language,
                                                            int depth) {
  if (name.empty()) return std::nullopt;
  EntrySearch search(name, language);
  // `depth` is the level `folder` itself counts as: with 4 only its own files are searched, with 5
  // nothing is.
  search_below(folder, search, depth);
  return search.found;
}

std::optional<std::filesystem::path> find_application_entry(const std::vector<std::filesystem::path>& roots,
                                                            std::string_view name,
                                                            std::string_view language) {
  if (name.empty()) return std::nullopt;
  // One search serves all roots, so a better match in a later root can still replace one from an
  // earlier root.
  EntrySearch search(name, language);
  for (const std::filesystem::path& root : roots) {
    search_below(root, search, 0);
    if (search.settled()) break;
  }
  return search.found;
}

std::optional<ApplicationEntryNames> application_entry_names(const std::filesystem::path& entry,
                                                             std::string_view language) {
  std::ifstream file(entry, std::ios::binary);
  if (!file) return std::nullopt;
  std::string content(entry_read_limit, '\0');
  file.read(content.data(), static_cast<std::streamsize>(content.size()));
  // A file shorter than the limit ends the read early; cutting to gcount drops the unread zero
  // bytes.
  content.resize(static_cast<std::size_t>(file.gcount()));

  ApplicationEntryNames names;
  bool in_main_group = false;
  std::string_view rest = content;
  while (!rest.empty()) {
    const std::size_t line_end = rest.find('\n');
    const std::string_view line = trim_spaces(rest.substr(0, line_end));
    rest = line_end == std::string_view::npos ? std::string_view() : rest.substr(line_end + 1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // Any other group header switches this off again, so the Name of a "[Desktop Action ...]"
      // group is not taken for the application's.
      in_main_group = line == "[Desktop Entry]";
      continue;
    }
    if (!in_main_group) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = trim_spaces(line.substr(0, equals));
    // Trimmed before the escapes are resolved, so a space written as \s at either end survives.
    std::string value = unescape_entry_value(trim_spaces(line.substr(equals + 1)));
    if (value.empty()) continue;
    // The first of a key counts, as for any key the format repeats.
    if (const KeyKind kind = key_kind(key, "Name", language); kind.is_key) {
      if (kind.localized) {
        names.localized_names.push_back(std::move(value));
      } else if (!names.name) {
        names.name = std::move(value);
      }
    } else if (const KeyKind generic = key_kind(key, "GenericName", language); generic.is_key) {
      if (generic.localized) {
        names.localized_generic_names.push_back(std::move(value));
      } else if (!names.generic_name) {
        names.generic_name = std::move(value);
      }
    }
  }
  return names;
}

}  // namespace nuvra
