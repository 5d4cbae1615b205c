#pragma once

#include <expected>
#include <filesystem>

#include "core/records/settings.h"
#include "core/storage/file_names.h"
#include "core/stores/json_store.h"
#include "core/stores/store_error.h"
#include "core/stores/store_handle.h"
#include "core/stores/store_reset.h"

namespace nuvra {

// "settings.json", sealed under the store name "settings".
inline constexpr JsonStore<Settings> settings_store{"settings", settings_file_name, default_settings,
                                                    serialize_settings, deserialize_settings};

// Never fails: a missing, locked or unreadable file gives the defaults (json_store.h). `path` is the
// full path of "settings.json".
Settings open_settings_store(const std::filesystem::path& path);
[[nodiscard]] std::expected<void, StoreError> save_settings_store(const Settings& settings,
                                                                  const std::filesystem::path& path);

// Resets locked settings to the defaults (store_reset.h); "settings is not locked" when they are not.
[[nodiscard]] StoreResetResult reset_settings_store(StoreHandle<Settings>& handle);

}  // namespace nuvra
