#pragma once

#include <filesystem>

namespace nuvra {

// The clean-up model's installed path in the models folder of the data folder.
std::filesystem::path local_llm_model_path(const std::filesystem::path& data_folder);
// The same in user_data_dir().
std::filesystem::path local_llm_model_path();

// Whether the model file exists (its metadata can be read). Transforms and typed commands answer
// "Error: cleanup model not found" without it.
bool cleanup_model_installed(const std::filesystem::path& model_path);
bool cleanup_model_installed();

}  // namespace nuvra
