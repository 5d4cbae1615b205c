#pragma once

#include <mutex>
#include <optional>
#include <utility>

#include "app/cloud/cloud_types.h"

namespace nuvra {

// The one attachment the bar's quick entry holds until its next send: a picked file or a captured
// screenshot. The program has one, empty at start and never saved. The lock is held for a single take,
// replacement or clear, never across a dialog, a snip or a request.
class QuickEntryAttachmentSlot {
 public:
  // Puts the attachment in, dropping the one there was.
  void replace(CloudAttachment attachment) {
    const std::scoped_lock lock(mutex_);
    attachment_ = std::move(attachment);
  }
  // The attachment, leaving the slot empty.
  std::optional<CloudAttachment> take() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(attachment_, std::nullopt);
  }
  void clear() {
    const std::scoped_lock lock(mutex_);
    attachment_.reset();
  }
  // A copy of what the slot holds, for tests and for nothing else.
  std::optional<CloudAttachment> peek() const {
    const std::scoped_lock lock(mutex_);
    return attachment_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<CloudAttachment> attachment_;
};

}  // namespace nuvra
