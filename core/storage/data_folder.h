#pragma once

#include <filesystem>
#include <string_view>

namespace nuvra {

// The application identifier: the data folder's name inside the per-user application-data folder.
inline constexpr std::string_view application_identifier = "com.nuvra.nuvra";

// The per-user folder every file of the program lives in, resolved afresh at each call:
// 1. $LOCALAPPDATA/com.nuvra.nuvra, when LOCALAPPDATA is set, UTF-8 and not empty;
// 2. else $XDG_DATA_HOME/com.nuvra.nuvra (XDG_DATA_HOME absolute), or $HOME/.local/share/com.nuvra.nuvra;
// 3. else the temporary folder joined with "Nuvra", with a warning on standard error at each call
//    that nothing there will persist. That folder is shared with every user of the machine, so it
//    is created owner-only; one that is a link or belongs to someone else is refused, and a private
//    folder of this process's own is used in its place.
// The first resolution by LOCALAPPDATA copies the data folder of earlier versions ($LOCALAPPDATA/Nuvra)
// into the result, once per process (legacy_data_migration.h); callers arriving meanwhile wait for it.
// Never fails, and never creates the folder of 1 or 2: the atomic write creates what it writes, each
// folder owner-only (file_operations.h).
std::filesystem::path user_data_dir();

}  // namespace nuvra
