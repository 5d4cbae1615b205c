#include "worker/model_path.h"

#include <algorithm>

#include "core/text/utf8.h"

namespace nuvra {

std::optional<std::string> find_model_path(int argc, const char* const* argv, const char* environment_value) {
  if (argc > 1) return std::string(argv[1]);
  if (environment_value != nullptr && is_well_formed_utf8(environment_value))
    return std::string(environment_value);
  return std::nullopt;
}

bool names_qwen3_model(std::string_view path) {
  // ASCII folding finds exactly what full Unicode lower-casing would: no other character lower-cases
  // to q, w, e, n or 3.
  std::string lowered(path);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lowered.find("qwen3") != std::string::npos;
}

}  // namespace nuvra
