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

// The first entry in `folder` or its subfolders that the user calls `name`: the files of a folder in
// the order the file system lists them, then its subfolders one after the other in that order, each
// searched the same way with `depth` plus one; nothing deeper than application_entry_max_depth. An
// entry is a regular file (or a link to one) whose extension is "desktop" in any ASCII letter case;
// pipes, devices and dangling links are passed over. It matches when its file name without the
// extension, or the Name of its [Desktop Entry] group, equals `name` after both are lower-cased (full
// Unicode lower-casing). File names that are not UTF-8 are skipped, and so are
// folders that cannot be listed and files that cannot be read. Nothing for an empty name.
std::optional<std::filesystem::path> find_application_entry(const std::filesystem::path& folder,
                                                            std::string_view name, int depth = 0);

// The first match in the roots, tried in order: an entry of the user's own folder wins over one of
// the same name in the system's.
std::optional<std::filesystem::path> find_application_entry(const std::vector<std::filesystem::path>& roots,
                                                            std::string_view name);

// The Name key of an entry's [Desktop Entry] group, with the entry format's escapes (\s \n \t \r \\)
// resolved; nothing when the file cannot be read or holds no such key. Only the file's first 64 KiB
// are read: real entries are a few KiB.
std::optional<std::string> application_entry_name(const std::filesystem::path& entry);

}  // namespace nuvra
