#include "core/crypto/data_key.h"

#include <openssl/crypto.h>

#include <atomic>

#include "core/runtime/fatal.h"

namespace nuvra {
namespace {

// The once-cell: `claimed` lets exactly one caller write `installed_key`, `installed` publishes it.
// After that the key never changes, so readers copy it without a lock.
std::atomic_flag claimed;
std::atomic<bool> installed{false};
std::optional<DataKey> installed_key;

}  // namespace

DataKey::~DataKey() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }

DataKey new_data_key(RandomSource& random) {
  DataKey::Bytes bytes{};
  if (!random.fill(bytes)) fatal("system RNG unavailable");
  DataKey key(bytes);
  OPENSSL_cleanse(bytes.data(), bytes.size());
  return key;
}

void set_data_key(const DataKey& key) {
  if (claimed.test_and_set(std::memory_order_acq_rel)) fatal("data key initialized twice");
  installed_key.emplace(key);
  installed.store(true, std::memory_order_release);
}

std::optional<DataKey> current_data_key() {
  if (!installed.load(std::memory_order_acquire)) return std::nullopt;
  return installed_key;
}

}  // namespace nuvra
