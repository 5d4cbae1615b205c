#pragma once

#include <expected>
#include <string>

#include "app/hooks/app_hooks.h"
#include "app/records/long_recordings.h"
#include "core/documents/recording_store.h"
#include "core/documents/recording_view.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/stores/store_handle.h"
#include "platform/file_dialogs.h"

namespace nuvra {

// The hub's recordings commands. Each answers the JSON text of its
// reply; a missing or mistyped `id` is the argument error, with nothing changed.

// {"id","created_ts","duration_secs","file_name","expires_ts","transcript"}, absent values null.
std::string serialize_recording_view(const RecordingView& view);

// Every stored recording in list order, with its expiry by the current retention; [] while the store
// was never opened.
std::string get_recordings_command(StoreHandle<RecordingStore>& recordings, const AppHooks& hooks);
// begin_recording, as true or false.
std::string start_recording_command(LongRecordings& long_recordings);
// finish_recording: the new recording, or null.
std::string stop_recording_command(LongRecordings& long_recordings);
// {"active","started_ts"}.
std::string get_recording_status_command(LongRecordings& long_recordings);
// `id`: whether the recording was removed (recording_removal.h).
[[nodiscard]] std::expected<std::string, JsonError> remove_recording_command(
    StoreHandle<RecordingStore>& recordings, const JsonNode& arguments);
// `id`: the recording's audio written to the file the user chose in the save dialog, proposed under
// the recording's own file name. False when there is no such recording, its audio cannot be read,
// the dialog was cancelled or the file could not be written; nothing is shown. Runs on the blocking
// pool: the dialog waits for the user.
[[nodiscard]] std::expected<std::string, JsonError> export_recording_command(
    StoreHandle<RecordingStore>& recordings, FileDialogs& dialogs, const JsonNode& arguments);

}  // namespace nuvra
