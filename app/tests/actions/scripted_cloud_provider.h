/*
 * Stands in for a cloud provider: complete() stores the request and returns the next queued
 * result, in the order answer() and fail() added them. One mutex guards the queue and the stored
 * requests; the hook is outside it, so set it before another thread calls complete().
 */
#pragma once

#include <deque>
#include <expected>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cloud/cloud_provider_api.h"

namespace nuvra::test {

// A provider that answers from the test's queue and keeps every request it was sent.
class ScriptedProvider final : public CloudProviderApi {
 public:
  std::string_view provider_id() const override { return "scripted"; }
  std::string_view default_model() const override { return "default-model"; }
  ProviderLimits limits() const override { return {1u << 30, 1u << 30, 8}; }
  [[nodiscard]] std::expected<CloudReply, CloudError> complete(std::string_view,
                                                               const CloudRequest& request) const override {
    // Runs before the lock is taken, so the hook may itself call answer(), fail() or requests()
    // without a deadlock.
    if (while_answering_) while_answering_();
    const std::scoped_lock lock(mutex_);
    requests_.push_back(request);
    // A call with no queued answer fails with error 400 instead of waiting, and its request is
    // still kept.
    if (answers_.empty()) return std::unexpected(CloudError::provider_error(400));
    auto answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
  }

  void answer(std::string text, bool truncated = false) {
    const std::scoped_lock lock(mutex_);
    answers_.push_back(CloudReply{std::move(text), "model-7", 11, 22, truncated});
  }
  void fail(CloudError error) {
    const std::scoped_lock lock(mutex_);
    answers_.push_back(std::unexpected(error));
  }
  // Runs inside every later call, before it answers: what the user does while a request is out.
  void while_answering(std::function<void()> action) { while_answering_ = std::move(action); }
  // Returns a copy, which the test can read while further calls come in.
  std::vector<CloudRequest> requests() const {
    const std::scoped_lock lock(mutex_);
    return requests_;
  }

 private:
  // Mutable, as are the containers, because complete() is const in the interface yet has to record
  // and consume.
  mutable std::mutex mutex_;
  mutable std::deque<std::expected<CloudReply, CloudError>> answers_;
  mutable std::vector<CloudRequest> requests_;
  std::function<void()> while_answering_;
};

}  // namespace nuvra::test
