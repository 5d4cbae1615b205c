#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/synthetic_input.h"

namespace nuvra::test {

// Records every batch of keys sent, in order. A test can react to a batch while it is "delivered"
// (the focused application copying its selection on Ctrl+C, time passing during the send) through
// on_send, which runs on the sender's thread before send_keys returns.
class FakeSyntheticInput final : public SyntheticInput {
 public:
  void send_keys(std::span<const SyntheticKey> keys) override;

  std::vector<std::vector<SyntheticKey>> batches() const;
  void on_send(std::function<void(const std::vector<SyntheticKey>&)> reaction);

 private:
  mutable std::mutex mutex_;
  std::vector<std::vector<SyntheticKey>> batches_;
  std::function<void(const std::vector<SyntheticKey>&)> reaction_;
};

}  // namespace nuvra::test
