#pragma once

#include <expected>
#include <string>

#include "app/models/model_downloader.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"

namespace nuvra {

// The hub's four model commands. Each answers the JSON text of its reply; the two that take a model
// read it from the "kind" key of their arguments object, and a missing or unknown kind is the
// argument error, with nothing started.

// A JSON array of the three models' statuses.
std::string get_download_status_command(const ModelDownloader& downloader);
// Starts the download of the model unless it is installed or already downloading; answers null.
[[nodiscard]] std::expected<std::string, JsonError> download_model_command(ModelDownloader& downloader,
                                                                           const JsonNode& arguments);
// Downloads the model again, keeping the installed file until the new one is in place; answers null.
[[nodiscard]] std::expected<std::string, JsonError> force_redownload_model_command(
    ModelDownloader& downloader, const JsonNode& arguments);
// Starts the downloads of the small speech model, the clean-up model and the base speech model, in
// that order, skipping installed ones; answers null.
std::string start_onboarding_downloads_command(ModelDownloader& downloader);

}  // namespace nuvra
