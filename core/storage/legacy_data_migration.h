#pragma once

#include <filesystem>

namespace nuvra {

// Copies the data folder of earlier versions, `base`/Nuvra, into `data_dir` when `data_dir` is not in
// use yet (holds no "settings.json") and the old folder is (holds one). Program files and downloaded
// models are left behind, nothing already in `data_dir` is overwritten, links are not followed, the
// folders and files it creates are owner-only, and the old folder is never changed. "settings.json" is copied
// last and only when everything else was: it marks the folder as in use, so an incomplete copy is taken up
// again at the next start. Reports on standard error only; user_data_dir() runs it once per process.
void legacy_data_migration(const std::filesystem::path& base, const std::filesystem::path& data_dir);

// Copies a folder tree onto `target`, replacing files already there and skipping links; folders and
// files it creates are owner-only. Goes on after
// a failed entry; true only when every entry was copied.
bool copy_dir_recursive(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace nuvra
