/*
 * Keeps a set of locked names and a list of notices in process memory, each behind its own mutex.
 * Locking and recording a notice are independent steps, so a caller that wants both makes both
 * calls. has_pending_write_failure alone consults both collections, one after the other.
 */
#include "core/stores/store_status.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "core/storage/write_failure.h"

namespace nuvra {
namespace {

// Lock order: none. Each function takes exactly one of these mutexes.
std::mutex locked_mutex;
std::set<std::string, std::less<>> locked_names;

std::mutex notices_mutex;
std::vector<StoreNotice> notices;  // insertion order is the order the hub lists them in

// "write failed: storage full" matches; "reset failed: ..." does not.
bool is_write_failure(const StoreNotice& notice) { return notice.message.starts_with(write_failure_prefix); }

}  // namespace

void lock_store(std::string_view name) {
  const std::scoped_lock lock(locked_mutex);
  locked_names.emplace(name);
}

void unlock_store(std::string_view name) {
  const std::scoped_lock lock(locked_mutex);
  // Locks are not counted: one unlock undoes any number of earlier locks, and unlocking a name
  // that is absent does nothing.
  if (const auto found = locked_names.find(name); found != locked_names.end()) locked_names.erase(found);
}

bool is_store_locked(std::string_view name) {
  const std::scoped_lock lock(locked_mutex);
  return locked_names.contains(name);
}

void add_store_notice(std::string_view store, std::string_view message) {
  const std::scoped_lock lock(notices_mutex);
  // A repeated pair is dropped and keeps its first position, so retrying the same failing save
  // does not lengthen the list.
  const bool present = std::ranges::any_of(
      notices, [&](const StoreNotice& notice) { return notice.store == store && notice.message == message; });
  if (!present) notices.push_back({std::string(store), std::string(message)});
}

std::vector<StoreNotice> list_store_notices() {
  const std::scoped_lock lock(notices_mutex);
  return notices;
}

void clear_store_notices(std::string_view store) {
  const std::scoped_lock lock(notices_mutex);
  std::erase_if(notices, [&](const StoreNotice& notice) { return notice.store == store; });
}

void clear_write_failure_notices(std::string_view store) {
  const std::scoped_lock lock(notices_mutex);
  std::erase_if(notices,
                [&](const StoreNotice& notice) { return notice.store == store && is_write_failure(notice); });
}

bool has_pending_write_failure(std::string_view store) {
  // This call releases locked_mutex before notices_mutex is taken, so the two are never held
  // together. The answer is a snapshot: the store may be locked right after the check.
  if (is_store_locked(store)) return false;
  const std::scoped_lock lock(notices_mutex);
  return std::ranges::any_of(
      notices, [&](const StoreNotice& notice) { return notice.store == store && is_write_failure(notice); });
}

}  // namespace nuvra
