#pragma once

#include "core/crypto/data_key.h"

namespace nuvra::test {

// The key every test that needs one shares: the process-wide cell takes one key only, and a test
// binary may run many such tests in one process.
inline DataKey install_test_data_key() {
  if (auto key = current_data_key()) return *key;
  DataKey::Bytes bytes;
  bytes.fill(0x42);
  set_data_key(DataKey(bytes));
  return *current_data_key();
}

}  // namespace nuvra::test
