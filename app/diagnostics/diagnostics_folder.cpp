/*
 * Joins the diagnostics paths onto a data folder, each built on the one before, so a changed
 * folder name carries through to the pending reports.
 */
#include "app/diagnostics/diagnostics_folder.h"

#include "core/storage/data_folder.h"

namespace nuvra {

std::filesystem::path diagnostics_dir(const std::filesystem::path& data_folder) {
  return data_folder / "diagnostics";
}

std::filesystem::path pending_reports_dir(const std::filesystem::path& data_folder) {
  return diagnostics_dir(data_folder) / "pending";
}

std::filesystem::path pending_reports_dir() { return pending_reports_dir(user_data_dir()); }

}  // namespace nuvra
