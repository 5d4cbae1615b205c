#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nuvra {

// The model file: the first argument (further ones are ignored), else the value of KOVI_LLM_MODEL
// (`environment_value`, null when unset), which counts as absent when it is not valid UTF-8. An
// empty path is still a path: loading it fails and says so.
std::optional<std::string> find_model_path(int argc, const char* const* argv, const char* environment_value);

// Whether the path names a Qwen3 model ("qwen3" in any letter case anywhere in it, folder names
// included): such a model reasons before it answers unless its prompt opens an empty reasoning block.
bool names_qwen3_model(std::string_view path);

}  // namespace nuvra
