#include "app/commands/recording_commands.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/commands/json_answers.h"
#include "app/records/recording_removal.h"
#include "core/documents/recording_export.h"
#include "core/documents/recording_persistence.h"
#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/storage/atomic_file_write.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

Json recording_view_json(const RecordingView& view) {
  Json json = Json::object();
  json["id"] = view.id;
  json["created_ts"] = view.created_ts;
  json["duration_secs"] = view.duration_secs;
  json["file_name"] = view.file_name;
  json["expires_ts"] = json_or_null(view.expires_ts);
  json["transcript"] = json_or_null(view.transcript);
  return json;
}

[[nodiscard]] std::expected<std::uint64_t, JsonError> read_recording_id(const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  return fields.finish(id);
}

}  // namespace

std::string serialize_recording_view(const RecordingView& view) {
  return compact_json_answer(recording_view_json(view));
}

std::string get_recordings_command(StoreHandle<RecordingStore>& recordings, const AppHooks& hooks) {
  // Read before the store's mutex is taken: the hook takes the settings lock.
  const std::optional<std::uint64_t> period = hooks.recording_retention_period.run();
  Json array = Json::array();
  (void)recordings.read([&](const RecordingStore& store) {
    for (const RecordingItem& item : store.items)
      array.push_back(recording_view_json(recording_view(item, period)));
  });
  return compact_json_answer(array);
}

std::string start_recording_command(LongRecordings& long_recordings) {
  return bool_json_answer(long_recordings.begin_recording());
}

std::string stop_recording_command(LongRecordings& long_recordings) {
  const std::optional<RecordingView> view = long_recordings.finish_recording();
  return view ? serialize_recording_view(*view) : null_json_answer();
}

std::string get_recording_status_command(LongRecordings& long_recordings) {
  return serialize_recording_preview(long_recordings.current_recording_state());
}

std::expected<std::string, JsonError> remove_recording_command(StoreHandle<RecordingStore>& recordings,
                                                               const JsonNode& arguments) {
  const auto id = read_recording_id(arguments);
  if (!id) return std::unexpected(id.error());
  return bool_json_answer(remove_recording(recordings, *id));
}

std::expected<std::string, JsonError> export_recording_command(StoreHandle<RecordingStore>& recordings,
                                                               FileDialogs& dialogs,
                                                               const JsonNode& arguments) {
  const auto id = read_recording_id(arguments);
  if (!id) return std::unexpected(id.error());
  const std::optional<std::filesystem::path> stored = recording_file_path(recordings, *id);
  if (!stored) return bool_json_answer(false);
  // A stored path always ends in a recording file's ASCII name (stored_recording_path).
  const std::string default_file_name = stored->filename().string();

  const std::optional<Bytes> content = export_recording_file(recordings, *id);
  if (!content) return bool_json_answer(false);
  const std::optional<std::filesystem::path> chosen = dialogs.choose_file_to_save(default_file_name);
  if (!chosen) return bool_json_answer(false);
  return bool_json_answer(write_file_atomic(*chosen, *content).has_value());
}

}  // namespace nuvra
