/*
 * Ties the settings_store description to the shared JSON store functions: opening, saving and
 * resetting are passed straight on, and nothing is cached or checked here.
 */
#include "core/records/settings_store.h"

namespace nuvra {

Settings open_settings_store(const std::filesystem::path& path) {
  return open_json_store(settings_store, path);
}

std::expected<void, StoreError> save_settings_store(const Settings& settings,
                                                    const std::filesystem::path& path) {
  return save_json_store(settings_store, settings, path);
}

StoreResetResult reset_settings_store(StoreHandle<Settings>& handle) { return reset_locked_store(handle); }

}  // namespace nuvra
