/*
 * Builds paths by joining a given folder with the fixed names. Nothing here touches the disk, so a
 * returned path need not exist.
 */
#include "core/storage/file_names.h"

namespace nuvra {

std::filesystem::path models_folder(const std::filesystem::path& data_folder) {
  return data_folder / models_folder_name;
}

std::filesystem::path partial_model_path(const std::filesystem::path& installed_path) {
  auto partial = installed_path;
  // Appends to the file name itself, where "/" would add a child: "models/a.bin" becomes
  // "models/a.bin.part".
  partial += partial_download_suffix;
  return partial;
}

std::filesystem::path diagnostics_dir(const std::filesystem::path& data_folder) {
  return data_folder / diagnostics_folder_name;
}

std::filesystem::path pending_reports_dir(const std::filesystem::path& data_folder) {
  return diagnostics_dir(data_folder) / pending_reports_folder_name;
}

std::filesystem::path worker_log_path(const std::filesystem::path& data_folder) {
  return data_folder / worker_log_file_name;
}

}  // namespace nuvra
