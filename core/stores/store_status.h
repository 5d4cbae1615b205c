#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// What is wrong with the user's stored data, process-wide and never saved: the locked set names the
// stores and files that must not be written until their problem is resolved; the notice set holds the
// messages the hub lists as storage issues. Names are store names ("notes"), file identities
// ("document/7") or "keychain", compared byte for byte.
//
// Each set has its own mutex, held for one operation only and never together with the other, so
// both may be used from any thread, also while a store's own lock is held.

struct StoreNotice {
  std::string store;
  std::string message;
  friend bool operator==(const StoreNotice&, const StoreNotice&) = default;
};

void lock_store(std::string_view name);
void unlock_store(std::string_view name);
bool is_store_locked(std::string_view name);

// Adds the pair unless an equal one is present; one store may carry several different messages.
void add_store_notice(std::string_view store, std::string_view message);
// Copies of every notice, in the order they were first recorded.
std::vector<StoreNotice> list_store_notices();
void clear_store_notices(std::string_view store);
// Removes the store's notices that begin with "write failed:"; its load notices stay.
void clear_write_failure_notices(std::string_view store);
// Whether a retry of the store's save is worth offering: never while it is locked, else when one of
// its notices is a write failure.
bool has_pending_write_failure(std::string_view store);

}  // namespace nuvra
