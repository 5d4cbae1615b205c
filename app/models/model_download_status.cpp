/*
 * Turns model statuses into compact JSON and sends a single one to the hub window as a progress
 * event. The single and the array form share one object builder, so a status has the same shape in
 * an event and in a list.
 */
#include "app/models/model_download_status.h"

#include <nlohmann/json.hpp>

#include "core/dictation/flowbar_payloads.h"
#include "core/json/json_enum.h"
#include "core/json/json_writer.h"
#include "core/runtime/fatal.h"

namespace nuvra {
namespace {

nlohmann::ordered_json status_object(const ModelDownloadStatus& status) {
  // The ordered variant keeps insertion order, so the order of the assignments below is the key
  // order of the output.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["kind"] = json_enum_name(model_kind_json_names, status.kind);
  object["filename"] = status.filename;
  object["exists"] = status.exists;
  object["downloading"] = status.downloading;
  object["bytes_downloaded"] = status.bytes_downloaded;
  object["total_bytes"] = status.total_bytes;
  object["error"] = json_or_null(status.error);
  object["corrupted"] = status.corrupted;
  return object;
}

// The writer refuses only numbers that are not finite, which a status never holds.
std::string compact(const nlohmann::ordered_json& value) {
  auto text = write_json_compact(value);
  if (!text) fatal("a model status has no JSON form");
  return std::move(*text);
}

}  // namespace

std::string model_download_status_json(const ModelDownloadStatus& status) {
  return compact(status_object(status));
}

std::string model_download_statuses_json(std::span<const ModelDownloadStatus> statuses) {
  // Made an array explicitly, because a default value is null: an empty span must give [] instead.
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const ModelDownloadStatus& status : statuses) array.push_back(status_object(status));
  return compact(array);
}

void emit_download_progress(EventSink& events, const ModelDownloadStatus& status) {
  events.emit(hub_window_label, download_progress_event, model_download_status_json(status));
}

}  // namespace nuvra
