/*
 * Two shared sets remember which finished recordings still have plain files, and each operation on
 * them locks on its own.
 */
#include "core/documents/recording_key.h"

namespace nuvra {

void RecordingKeySet::insert(const RecordingKey& key) {
  const std::scoped_lock lock(mutex_);
  keys_.insert(key);
}

void RecordingKeySet::erase(const RecordingKey& key) {
  const std::scoped_lock lock(mutex_);
  keys_.erase(key);
}

bool RecordingKeySet::contains(const RecordingKey& key) const {
  const std::scoped_lock lock(mutex_);
  // The answer can be outdated once the lock is released; a caller that needs it to hold must keep
  // a lock that the changing side also takes.
  return keys_.contains(key);
}

void RecordingKeySet::clear() {
  const std::scoped_lock lock(mutex_);
  keys_.clear();
}

RecordingKeySet& unsaved_recordings() {
  // The set is deliberately left allocated, so a thread still running at process exit never meets
  // a destroyed one.
  static RecordingKeySet* const set = new RecordingKeySet;
  return *set;
}

RecordingKeySet& deferred_encryption_recordings() {
  static RecordingKeySet* const set = new RecordingKeySet;
  return *set;
}

}  // namespace nuvra
