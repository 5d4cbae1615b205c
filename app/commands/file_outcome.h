#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "core/documents/file_failure_kind.h"

namespace nuvra {

// The answer of the commands that import or generate a document or template:
// {"outcome":"Success","value":...}, {"outcome":"Cancelled"} or {"outcome":"Failed","value":kind}.
std::string file_outcome_success(const nlohmann::ordered_json& value);
std::string file_outcome_cancelled();
std::string file_outcome_failed(FileFailureKind kind);

}  // namespace nuvra
