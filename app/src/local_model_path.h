#pragma once

#include <filesystem>
#include <string_view>

namespace nuvra {

// The file name of the local clean-up model, the catalogue's language-model row.
inline constexpr std::string_view local_llm_model_file_name = "qwen3-0.6b-instruct-q4_k_m.gguf";

// "models" of the data folder, joined with the model's file name.
std::filesystem::path local_llm_model_path(const std::filesystem::path& data_folder);
// The same in user_data_dir().
std::filesystem::path local_llm_model_path();

// Whether the model file exists (its metadata can be read). Transforms and typed commands answer
// "Error: cleanup model not found" without it.
bool cleanup_model_installed(const std::filesystem::path& model_path);
bool cleanup_model_installed();

}  // namespace nuvra
