#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// The files an open dialog offers: a name the dialog shows ("Documents") and the extensions, without
// their dots, matched ignoring case.
struct FileDialogFilter {
  std::string name;
  std::vector<std::string> extensions;
};

// The desktop's own file dialogs. Each call shows a dialog and waits until the user closes it, so it is
// made from a thread of the blocking pool, never from the main thread, whose loop runs the dialog. None
// when the user closed the dialog without choosing.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;

  // An existing file; with a filter only the files it names are offered.
  virtual std::optional<std::filesystem::path> choose_file_to_open(
      std::optional<FileDialogFilter> filter) = 0;
  // Where to write a new file, the dialog starting with `default_name`; the desktop asks before an
  // existing file is chosen.
  virtual std::optional<std::filesystem::path> choose_file_to_save(std::string_view default_name) = 0;
  // An existing folder.
  virtual std::optional<std::filesystem::path> choose_folder() = 0;
};

}  // namespace nuvra
