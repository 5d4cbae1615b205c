#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process_launcher.h"
#include "platform/screen_snip.h"

namespace nuvra {

// How this desktop captures a region: the first installed of GNOME's and KDE's screenshot tools, each
// told to copy the region to the clipboard, else ImageMagick's `import`, whose file xclip then puts on
// the clipboard (import writes files only).
struct SnipCommand {
  std::filesystem::path executable;
  std::vector<std::string> arguments;                      // for import, before the file it writes
  std::optional<std::filesystem::path> clipboard_handoff;  // xclip, for import only
};

// The program of that name in a folder of PATH, when there is one; tests hand in their own.
using ProgramFinder = std::function<std::optional<std::filesystem::path>(std::string_view name)>;
std::optional<std::filesystem::path> find_program_on_path(std::string_view name);
// The same search in `folders`, a list in PATH's form; only absolute folders are searched.
std::optional<std::filesystem::path> find_program_in_folders(std::string_view folders, std::string_view name);

// None when no usable tool is installed.
std::optional<SnipCommand> choose_snip_command(const ProgramFinder& find_program);

// Starts the chosen tool through `launcher` with an argument vector, never a shell. The tool counts as
// open while its process runs (for import, until xclip holds the file); a tool still open when its
// SnipTool goes is ended.
std::unique_ptr<ScreenSnip> open_desktop_screen_snip(ProcessLauncher& launcher,
                                                     ProgramFinder find_program = find_program_on_path);

}  // namespace nuvra
