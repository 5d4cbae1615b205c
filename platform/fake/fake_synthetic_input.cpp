/*
 * Copies each span of keys into a batch of its own, stores it under the mutex and then passes that
 * same batch to the reaction.
 */
#include "platform/fake/fake_synthetic_input.h"

#include <utility>

namespace nuvra::test {

void FakeSyntheticInput::send_keys(std::span<const SyntheticKey> keys) {
  std::vector<SyntheticKey> batch(keys.begin(), keys.end());
  std::function<void(const std::vector<SyntheticKey>&)> reaction;
  {
    std::lock_guard lock(mutex_);
    batches_.push_back(batch);
    reaction = reaction_;
  }
  // Called with the mutex released, so the reaction may itself call batches() or on_send().
  if (reaction) reaction(batch);
}

std::vector<std::vector<SyntheticKey>> FakeSyntheticInput::batches() const {
  std::lock_guard lock(mutex_);
  return batches_;
}

void FakeSyntheticInput::on_send(std::function<void(const std::vector<SyntheticKey>&)> reaction) {
  std::lock_guard lock(mutex_);
  reaction_ = std::move(reaction);
}

}  // namespace nuvra::test
