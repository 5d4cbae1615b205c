#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/file_dialogs.h"

namespace nuvra {

// GTK's file choosers, with GTK's own translated buttons. A call from another thread hands the dialog
// to the main loop and waits for the user's answer there; a call from the thread that runs the main
// loop shows it in a loop of its own. The dialogs belong to no window.
class GtkFileDialogs final : public FileDialogs {
 public:
  std::optional<std::filesystem::path> choose_file_to_open(std::optional<FileDialogFilter> filter) override;
  std::optional<std::filesystem::path> choose_file_to_save(std::string_view default_name) override;
  std::optional<std::filesystem::path> choose_folder() override;
};

}  // namespace nuvra
