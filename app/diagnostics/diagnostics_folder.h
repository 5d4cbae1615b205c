#pragma once

#include <filesystem>

namespace nuvra {

// Diagnostics live in the data folder's "diagnostics" folder: the install identifier in the file
// "install_id" and the reports that wait for their upload in "pending".
std::filesystem::path diagnostics_dir(const std::filesystem::path& data_folder);
std::filesystem::path pending_reports_dir(const std::filesystem::path& data_folder);

// The same inside user_data_dir().
std::filesystem::path pending_reports_dir();

}  // namespace nuvra
