#pragma once

#include <filesystem>
#include <string_view>

namespace nuvra {

// Every file and folder name inside the data folder (data_folder.h), spelled here and nowhere else,
// with the paths built from them. Earlier versions wrote the same names: changing one loses the
// user's data.

// The JSON stores' files (json_store.h), by store name.
inline constexpr std::string_view settings_file_name = "settings.json";
inline constexpr std::string_view tasks_file_name = "todos.json";
inline constexpr std::string_view notes_file_name = "canvas.json";
inline constexpr std::string_view dictionary_file_name = "dictionary.json";
inline constexpr std::string_view snippets_file_name = "snippets.json";
inline constexpr std::string_view contacts_file_name = "contacts.json";
inline constexpr std::string_view stats_file_name = "stats.json";
inline constexpr std::string_view cloud_history_file_name = "cloud_history.json";
inline constexpr std::string_view usage_insights_file_name = "usage_insights.json";
inline constexpr std::string_view documents_file_name = "documents.json";
inline constexpr std::string_view templates_file_name = "templates.json";
inline constexpr std::string_view recordings_file_name = "recordings.json";
// The single plain-text scratch pad of versions before the notes store; start-up imports it as a note
// while no notes file exists.
inline constexpr std::string_view legacy_scratchpad_file_name = "scratchpad.json";

// The folders of stored files: documents, templates and long recordings.
inline constexpr std::string_view documents_folder_name = "documents";
inline constexpr std::string_view templates_folder_name = "templates";
inline constexpr std::string_view recordings_folder_name = "recordings";

// The installed models, each under its catalogue row's file name; a download in progress lies next
// to its installed file under that name and ".part".
inline constexpr std::string_view models_folder_name = "models";
inline constexpr std::string_view partial_download_suffix = ".part";
std::filesystem::path models_folder(const std::filesystem::path& data_folder);
std::filesystem::path partial_model_path(const std::filesystem::path& installed_path);

// Diagnostics: the install identifier's file and the folder of reports that wait for their upload.
inline constexpr std::string_view diagnostics_folder_name = "diagnostics";
inline constexpr std::string_view install_id_file_name = "install_id";
inline constexpr std::string_view pending_reports_folder_name = "pending";
std::filesystem::path diagnostics_dir(const std::filesystem::path& data_folder);
std::filesystem::path pending_reports_dir(const std::filesystem::path& data_folder);

// Locked by the running copy of the program for its whole life, so that one data folder has one.
inline constexpr std::string_view instance_lock_file_name = "instance.lock";
// Where the running copy listens for a later launch, which asks it to show its hub instead.
inline constexpr std::string_view instance_socket_file_name = "instance.sock";

// The local worker's standard error, appended across runs.
inline constexpr std::string_view worker_log_file_name = "llm-worker.log";
std::filesystem::path worker_log_path(const std::filesystem::path& data_folder);

}  // namespace nuvra
