#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace nuvra {

// The operating system's name and version for reports and usage insights. On this build it comes
// from the os-release file (/etc/os-release, else /usr/lib/os-release, as os-release(5) orders
// them); none when neither can be read or names no system.
std::optional<std::string> windows_version_string();

// The same from the first of `os_release_files` that can be read: a later one is only read when the
// earlier ones cannot be, never because an earlier one names no system.
std::optional<std::string> os_release_version(std::initializer_list<std::filesystem::path> os_release_files);

// The text an os-release file's content gives: PRETTY_NAME, else NAME followed by a space and
// VERSION_ID (NAME alone without a VERSION_ID), else none. Values may be bare, or in double quotes
// (with the shell's escapes \" \\ \$ \`) or single quotes; a later assignment of a key wins, as when
// the shell reads the file; comments and lines that are no assignment are skipped.
std::optional<std::string> os_release_version_text(std::string_view os_release);

}  // namespace nuvra
