#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/actions/transforms/transform_action_services.h"

namespace nuvra {

// What a transform says when the model run fails with an error: its log line's start (the error
// follows) and its status in both languages.
struct RewriteFailureTexts {
  std::string_view log_prefix;
  std::string_view status_english;
  std::string_view status_spanish;
};

// One model run of a transform: the model's raw text, or nothing once the bar says why. No worker
// available: "Error: model still loading". A failure: the log line with the error and the failure
// status.
std::optional<std::string> rewrite_with_local_model(const TransformActionServices& services,
                                                    TransformKind kind, std::string_view text,
                                                    const RewriteFailureTexts& failure);

}  // namespace nuvra
