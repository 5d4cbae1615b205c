#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/storage/file_names.h"

namespace nuvra {

// The names of long recordings' audio files in the recordings folder of the data folder, and what
// names them everywhere else.

// "recording-" + one or more ASCII digits + ".wav", nothing else: the files the program makes (the
// digits are the start time in Unix seconds). Such a name is always one plain path component.
bool is_recording_file_name(std::string_view name);

// The file's identity: its envelope's identity and its name in the locked and notice sets.
// "recording/" + the name with every trailing ".wav" removed: "recording/recording-1700000000".
std::string recording_identity(std::string_view file_name);

// Where a recording's file lies, for a `file_name` read from the recordings store. A stored name is
// untrusted: only one that is_recording_file_name accepts gives a path, so a damaged or crafted store
// can never lead a read, an encryption or a deletion out of the folder or to another file. Any other
// name gives none, and the recording counts as having no file.
std::optional<std::filesystem::path> stored_recording_path(const std::filesystem::path& recordings_folder,
                                                           std::string_view file_name);

// The mutex of one recording file, by identity, process-wide and never removed. Every read,
// encryption, replacement or deletion of the file holds it for that one file operation. It is never
// taken together with another recording file's mutex, and a caller holding it takes no store lock.
std::mutex& recording_file_mutex(std::string_view identity);

}  // namespace nuvra
