/*
 * Recording file names are checked against one strict pattern before they become paths, and are
 * turned into identities that select a mutex per file. The path function relies on the name check
 * alone, so loosening that check widens what can be reached on disk.
 */
#include "core/documents/recording_files.h"

#include <algorithm>
#include <map>

namespace nuvra {
namespace {

constexpr std::string_view recording_prefix = "recording-";
constexpr std::string_view recording_suffix = ".wav";

}  // namespace

bool is_recording_file_name(std::string_view name) {
  if (!name.starts_with(recording_prefix) || !name.ends_with(recording_suffix)) return false;
  // The prefix has 10 characters and the suffix 4, so "recording-.wav", at 14, is refused here;
  // all_of would accept its empty run of digits.
  if (name.size() <= recording_prefix.size() + recording_suffix.size()) return false;
  const std::string_view digits =
      name.substr(recording_prefix.size(), name.size() - recording_prefix.size() - recording_suffix.size());
  return std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
}

std::string recording_identity(std::string_view file_name) {
  while (file_name.ends_with(recording_suffix)) file_name.remove_suffix(recording_suffix.size());
  // For example, "recording-12.wav.wav" and "recording-12.wav" both give "recording/recording-12"
  // and so share a mutex.
  return "recording/" + std::string(file_name);
}

std::optional<std::filesystem::path> stored_recording_path(const std::filesystem::path& recordings_folder,
                                                           std::string_view file_name) {
  if (!is_recording_file_name(file_name)) return std::nullopt;
  return recordings_folder / file_name;
}

std::mutex& recording_file_mutex(std::string_view identity) {
  static std::mutex map_mutex;
  // Entries are never removed and a map never moves its entries, so a reference handed out stays
  // valid after the map's mutex is released.
  static std::map<std::string, std::mutex, std::less<>> mutexes;
  // Held for the lookup and insertion only; the caller locks the returned mutex after this one is
  // released.
  const std::scoped_lock lock(map_mutex);
  auto entry = mutexes.find(identity);
  // try_emplace builds the mutex inside the map, as a mutex can be neither copied nor moved. The
  // string is allocated only for a new identity, because std::less<> lets find take the view
  // directly.
  if (entry == mutexes.end()) entry = mutexes.try_emplace(std::string(identity)).first;
  return entry->second;
}

}  // namespace nuvra
