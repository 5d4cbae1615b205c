#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// Finding an installed application by the name the user says, in the desktop's application entries
// (the ".desktop" files of the freedesktop.org menu). Only files are read here; starting the
// application is the shell's.

// The environment variables that say where the entries lie; none for an unset variable.
struct XdgDataVariables {
  std::optional<std::string> data_home;  // XDG_DATA_HOME
  std::optional<std::string> data_dirs;  // XDG_DATA_DIRS
  std::optional<std::string> home;       // HOME
};

XdgDataVariables xdg_data_variables_from_environment();

// The folders that hold the entries, in the order they are searched: the user's own first
// ($XDG_DATA_HOME/applications, by default ~/.local/share/applications), then the system's, one per
// folder of $XDG_DATA_DIRS in its order (by default /usr/local/share and /usr/share), each followed
// by "applications". As the XDG base-directory rules say, an unset or empty variable takes its
// default and a relative folder is skipped.
std::vector<std::filesystem::path> application_entry_roots(const XdgDataVariables& variables);

// Folders are searched down to this many levels of subfolders below a root (the root is level 0).
inline constexpr int application_entry_max_depth = 4;

// How well an entry's names match a spoken name, best first. The names of the user's language come
// before the plain ones, which are often English only: a Spanish user saying "Calculadora" means the
// entry whose Name[es] says so, even when another entry's plain Name says the same.
enum class ApplicationEntryMatch {
  LocalizedName,         // a Name of the language ("Calculadora")
  LocalizedGenericName,  // a GenericName of the language ("Navegador web")
  FileOrName,            // the file name without ".desktop", or the plain Name
  GenericName,           // the plain GenericName
};

// The entry in `folder` or its subfolders that the user calls `name` in `language` (an ISO 639 code
// such as "es"), searched in this order: the files of a folder in the order the file system lists
// them, then its subfolders one after the other in that order, each searched the same way with
// `depth` plus one; nothing deeper than application_entry_max_depth. An entry is a regular file (or a
// link to one) whose extension is "desktop" in any ASCII letter case; pipes, devices and dangling links
// are passed over. A name matches when it equals `name` after both are lower-cased (full Unicode
// lower-casing). The best match wins (ApplicationEntryMatch), the first found among equally good
// ones. File names that are not UTF-8 are skipped, and so are folders that cannot be listed and files
// that cannot be read. Nothing for an empty name.
std::optional<std::filesystem::path> find_application_entry(const std::filesystem::path& folder,
                                                            std::string_view name, std::string_view language,
                                                            int depth = 0);

// The same over the roots, tried in order: the best match of all of them, and among equally good ones
// the first, so that an entry of the user's own folder wins over one of the same name in the system's.
std::optional<std::filesystem::path> find_application_entry(const std::vector<std::filesystem::path>& roots,
                                                            std::string_view name, std::string_view language);

// The names an entry's [Desktop Entry] group gives its application, with the entry format's escapes
// (\s \n \t \r \\) resolved and empty values left out. The localised ones are those of every key
// Name[<locale>] or GenericName[<locale>] whose locale is of `language` ("es", "es_ES", "es_MX.UTF-8",
// "es@valencia"), in the order of the file. Nothing when the file cannot be read. Only the file's first
// 64 KiB are read: real entries are a few KiB.
struct ApplicationEntryNames {
  std::vector<std::string> localized_names;
  std::vector<std::string> localized_generic_names;
  std::optional<std::string> name;
  std::optional<std::string> generic_name;
};
std::optional<ApplicationEntryNames> application_entry_names(const std::filesystem::path& entry,
                                                             std::string_view language);

}  // namespace nuvra
