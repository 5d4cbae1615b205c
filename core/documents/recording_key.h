#pragma once

#include <compare>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

namespace nuvra {

// A finished recording as the work left over from its stop names it: its identifier and its file
// name. Identifiers come back (a new item takes the largest present + 1, so removing the newest one
// frees its identifier), file names do not, so work keyed by both never reaches a newer recording that
// took over the identifier of a removed one.
struct RecordingKey {
  std::uint64_t id = 0;
  std::string file_name;

  friend auto operator<=>(const RecordingKey&, const RecordingKey&) = default;
};

// A set of recordings behind its own mutex, held for one lookup or change only.
class RecordingKeySet {
 public:
  void insert(const RecordingKey& key);
  void erase(const RecordingKey& key);
  bool contains(const RecordingKey& key) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::set<RecordingKey> keys_;  // guarded by mutex_
};

// Process-wide, created on first use and never destroyed.
//
// The finished recordings whose new item could not be saved: their files stay plain (an encrypted
// file without a saved item would be unreadable after a restart) and are exported as they are. Every
// successful save of the recordings store empties it (save_recordings_file).
RecordingKeySet& unsaved_recordings();
// The recordings stopped after their capture buffer overflowed: their files stay plain until the
// finalisation has read them again and encrypted them, and are exported as they are meanwhile.
RecordingKeySet& deferred_encryption_recordings();

}  // namespace nuvra
