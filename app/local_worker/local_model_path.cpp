/*
 * Joins the models folder and the catalogue's file name into the clean-up model's path and tests
 * whether that file is there.
 */
#include "app/local_worker/local_model_path.h"

#include <system_error>

#include "core/local_model/model_catalogue.h"
#include "core/storage/data_folder.h"
#include "core/storage/file_names.h"

namespace nuvra {

std::filesystem::path local_llm_model_path(const std::filesystem::path& data_folder) {
  return models_folder(data_folder) / model_catalogue_entry(ModelKind::CleanupHalf).file_name;
}

std::filesystem::path local_llm_model_path() { return local_llm_model_path(user_data_dir()); }

bool cleanup_model_installed(const std::filesystem::path& model_path) {
  std::error_code error;
  // With an error_code, a path that cannot be examined gives false instead of an exception.
  return std::filesystem::exists(model_path, error);
}

bool cleanup_model_installed() { return cleanup_model_installed(local_llm_model_path()); }

}  // namespace nuvra
